// A small static server for the browser build's site folder, on the loopback
// address only; it sends each file with its type (a .wasm as
// application/wasm). It serves regular files inside the folder's real path
// and nothing else: no symbolic link out of it, no device, pipe or socket.
// Every error is answered (404, 405, 500), never fatal, and a download the
// browser gives up on releases its file at once.
//   node scripts/serve.mjs SITE_DIR [PORT]     (PORT 0 or none: a free one)
// Prints the address it serves on.

import {constants} from 'node:fs';
import {open, realpath} from 'node:fs/promises';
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

async function answer(base, request, response) {
    if (request.method !== 'GET' && request.method !== 'HEAD') {
        refuse(response, 405, {Allow: 'GET, HEAD'});
        return;
    }
    let path;
    try {
        path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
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
    const {handle, size, name} = found;
    response.writeHead(200, {...always, 'Content-Type': types[extname(name)] ?? 'application/octet-stream',
                             'Content-Length': size});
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
    const server = createServer((request, response) => {
        answer(base, request, response).catch(() => {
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
