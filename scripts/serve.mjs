// A small static server for the browser build's site folder, on the loopback
// address only, answering as a host should serve the site:
// - each file with its type (a .wasm as application/wasm), and a text file's
//   brotli or gzip copy (NAME.br, NAME.gz, made by the build) to a browser
//   that accepts it, with Vary: Accept-Encoding;
// - a file asked for by version (NAME?v=...) as never changing, anything
//   else to be checked again each time;
// - the page (index.html) with its Content-Security-Policy as a header too,
//   with frame-ancestors 'none', which the page's own <meta> cannot carry.
// It serves regular files inside the folder's real path and nothing else: no
// symbolic link out of it, no device, pipe or socket. Every error is answered
// (400, 404, 405, 500), never fatal, and a download the browser gives up on
// releases its file at once.
//   node scripts/serve.mjs SITE_DIR [PORT]     (PORT 0 or none: a free one)
// Prints the address it serves on.

import {constants} from 'node:fs';
import {open, readFile, realpath} from 'node:fs/promises';
import {createServer} from 'node:http';
import {extname, join, resolve, sep} from 'node:path';
import {pipeline} from 'node:stream';
import {fileURLToPath} from 'node:url';

const types = {
    '.html': 'text/html; charset=utf-8',
    '.css': 'text/css; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.mjs': 'text/javascript; charset=utf-8',
    '.wasm': 'application/wasm',
    '.webmanifest': 'application/manifest+json',
    '.json': 'application/json',
    '.png': 'image/png',
    '.woff2': 'font/woff2',
    '.txt': 'text/plain; charset=utf-8',
};

// Sent with every answer.
const always = {'X-Content-Type-Options': 'nosniff', 'Cache-Control': 'no-cache'};
const forever = 'public, max-age=31536000, immutable';

// The codings of a text file's copies, best first, as the build names them.
const codings = [['br', '.br'], ['gzip', '.gz']];
const compressible = new Set(['.html', '.css', '.js', '.mjs', '.wasm', '.webmanifest', '.json', '.svg', '.txt']);

// The codings an Accept-Encoding header accepts ("gzip, br;q=0.5", "*").
function accepted(header) {
    const weights = new Map();
    for (const part of (header ?? '').split(',')) {
        const [coding, ...parameters] = part.trim().toLowerCase().split(';');
        const q = parameters.map((p) => p.trim()).find((p) => p.startsWith('q='));
        if (coding)
            weights.set(coding, q === undefined ? 1 : Number(q.slice(2)));
    }
    const weight = (coding) => weights.get(coding) ?? weights.get('*') ?? 0;
    return new Set(codings.map(([coding]) => coding).filter((coding) => weight(coding) > 0));
}

// The page's policy, from its <meta>, as a header with what only a header
// can say.
async function policyOf(base) {
    const page = await readFile(join(base, 'index.html'), 'utf8').catch(() => '');
    const policy = /http-equiv="Content-Security-Policy" content="([^"]*)"/.exec(page)?.[1];
    return policy ? `${policy}; frame-ancestors 'none'` : null;
}

function refuse(response, status, headers = {}) {
    response.writeHead(status, {...always, ...headers}).end();
}

// The regular file a request's path names inside `base` (a real path), or
// null. Directories stand for their index.html.
async function fileFor(base, path) {
    let file = await realpath(join(base, path)).catch(() => null);
    for (let tries = 0; file !== null && tries < 2; ++tries) {
        if (file !== base && !file.startsWith(base + sep))
            return null;
        // Opened without following a link and without waiting on a pipe;
        // what it is, is asked of the open file itself.
        const handle = await open(file, constants.O_RDONLY | constants.O_NOFOLLOW | constants.O_NONBLOCK)
            .catch(() => null);
        if (handle === null)
            return null;
        const info = await handle.stat().catch(() => null);
        if (info?.isFile())
            return {handle, size: info.size, name: file};
        await handle.close();
        if (!info?.isDirectory())
            return null;
        file = await realpath(join(file, 'index.html')).catch(() => null);
    }
    return null;
}

async function answer(base, policy, request, response) {
    if (request.method !== 'GET' && request.method !== 'HEAD') {
        refuse(response, 405, {Allow: 'GET, HEAD'});
        return;
    }
    let path;
    let address;
    try {
        address = new URL(request.url, 'http://localhost');
        path = decodeURIComponent(address.pathname);
    } catch {
        refuse(response, 400);
        return;
    }
    if (path.includes('\0')) {
        refuse(response, 400);
        return;
    }
    const found = await fileFor(base, path);
    if (found === null) {
        refuse(response, 404);
        return;
    }
    const type = extname(found.name);
    const headers = {...always, 'Content-Type': types[type] ?? 'application/octet-stream'};
    if (address.searchParams.has('v'))
        headers['Cache-Control'] = forever;
    // The policy is the page's own: another page beside it has its own.
    if (found.name === join(base, 'index.html') && policy)
        headers['Content-Security-Policy'] = policy;
    let sent = found;
    if (compressible.has(type)) {
        headers.Vary = 'Accept-Encoding';
        const wanted = accepted(request.headers['accept-encoding']);
        for (const [coding, suffix] of codings) {
            if (!wanted.has(coding))
                continue;
            const copy = await fileFor(base, found.name.slice(base.length) + suffix);
            if (copy === null)
                continue;
            await found.handle.close();
            sent = copy;
            headers['Content-Encoding'] = coding;
            break;
        }
    }
    const {handle, size} = sent;
    response.writeHead(200, {...headers, 'Content-Length': size});
    if (request.method === 'HEAD') {
        await handle.close();
        response.end();
        return;
    }
    // The stream closes the file when it ends, fails or is cut off.
    pipeline(handle.createReadStream({autoClose: true}), response, () => {});
}

// Serves `root` on 127.0.0.1; resolves to {server, url} once listening.
export async function serve(root, port = 0) {
    const base = await realpath(resolve(root));
    const policy = await policyOf(base);
    const server = createServer((request, response) => {
        answer(base, policy, request, response).catch(() => {
            if (!response.headersSent)
                refuse(response, 500);
            else
                response.destroy();
        });
    });
    return new Promise((done, failed) => {
        server.once('error', failed);
        server.listen(port, '127.0.0.1', () => done({server, url: `http://127.0.0.1:${server.address().port}/`}));
    });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
    const [root, port] = process.argv.slice(2);
    if (!root) {
        console.error('usage: node scripts/serve.mjs SITE_DIR [PORT]');
        process.exit(2);
    }
    const {url} = await serve(root, Number(port ?? 0));
    console.log(`Serving ${resolve(root)} on ${url}`);
}
