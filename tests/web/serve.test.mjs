// The site's small server (scripts/serve.mjs) against what a hostile or
// careless folder and client do: links out of the folder, pipes, files it
// may not read, other methods, and downloads cut off half-way.

import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {chmodSync, mkdirSync, mkdtempSync, readdirSync, rmSync, symlinkSync, writeFileSync} from 'node:fs';
import {request} from 'node:http';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {after, before, describe, test} from 'node:test';
import {brotliCompressSync, brotliDecompressSync, gunzipSync, gzipSync} from 'node:zlib';

import {serve} from '../../scripts/serve.mjs';

let folder;
let server;
let url;

before(async () => {
    folder = mkdtempSync(join(tmpdir(), 'rimo-serve-'));
    const site = join(folder, 'site');
    mkdirSync(join(site, 'icons'), {recursive: true});
    writeFileSync(join(site, 'index.html'), '<!doctype html><title>rimo</title>');
    writeFileSync(join(site, 'icons', 'index.html'), 'icons');
    writeFileSync(join(site, 'big.js'), 'x'.repeat(8 << 20));
    writeFileSync(join(folder, 'outside.txt'), 'secret');
    symlinkSync(join(folder, 'outside.txt'), join(site, 'leak.txt'));
    symlinkSync('/etc/passwd', join(site, 'passwd.txt'));
    symlinkSync('loop.txt', join(site, 'loop.txt'));
    symlinkSync('index.html', join(site, 'inside.html'));
    writeFileSync(join(site, 'closed.txt'), 'closed');
    chmodSync(join(site, 'closed.txt'), 0);
    execFileSync('mkfifo', [join(site, 'pipe.js')]);
    ({server, url} = await serve(site));
});

after(() => {
    server?.closeAllConnections();
    server?.close();
    rmSync(folder, {recursive: true, force: true});
});

// One request; resolves to its status, headers and body, or rejects.
function ask(path, {method = 'GET', timeout = 5000, headers = {}, from = url} = {}) {
    return new Promise((done, failed) => {
        const asked = request(new URL(path, from), {method, headers}, (response) => {
            const chunks = [];
            response.on('data', (chunk) => chunks.push(chunk));
            response.on('end', () => done({status: response.statusCode, headers: response.headers,
                                           bytes: Buffer.concat(chunks), body: Buffer.concat(chunks).toString()}));
        });
        asked.setTimeout(timeout, () => asked.destroy(new Error(`${path}: no answer in ${timeout} ms`)));
        asked.on('error', failed);
        asked.end();
    });
}

const openFiles = () => readdirSync('/proc/self/fd').length;

describe('the site server', () => {
    test('serves the folder\'s files, with their type and nosniff', async () => {
        const page = await ask('/');
        assert.equal(page.status, 200);
        assert.equal(page.headers['content-type'], 'text/html; charset=utf-8');
        assert.equal(page.headers['x-content-type-options'], 'nosniff');
        assert.equal(page.body, '<!doctype html><title>rimo</title>');
        assert.equal((await ask('/icons/')).body, 'icons');
        assert.equal((await ask('/inside.html')).status, 200, 'a link that stays inside');
        const head = await ask('/index.html', {method: 'HEAD'});
        assert.deepEqual([head.status, head.headers['content-length'], head.body], [200, '34', '']);
    });

    test('serves nothing outside the folder, nor what is no regular file', async () => {
        for (const path of ['/leak.txt', '/passwd.txt', '/../outside.txt', '/%2e%2e/outside.txt', '/loop.txt',
                            '/pipe.js', '/missing.js', '/index.html/x', '/%00']) {
            const answer = await ask(path);
            assert.ok([400, 403, 404].includes(answer.status), `${path}: ${answer.status}`);
            assert.equal(answer.headers['x-content-type-options'], 'nosniff', path);
            assert.ok(!answer.body.includes('secret') && !answer.body.includes('root:'), path);
        }
        // A pipe ties up no thread: the next request is answered at once.
        assert.equal((await ask('/index.html', {timeout: 2000})).status, 200);
    });

    test('answers a file it may not read, and goes on', async () => {
        const answer = await ask('/closed.txt');
        // Root reads it all the same.
        assert.ok(process.getuid?.() === 0 ? answer.status === 200 : [403, 404].includes(answer.status),
                  String(answer.status));
        assert.equal((await ask('/')).status, 200);
    });

    test('serves as a host should: compressed copies by Accept-Encoding, versions kept, the policy', async () => {
        const site = join(folder, 'hosted');
        mkdirSync(site, {recursive: true});
        const policy = "default-src 'self'; object-src 'none'";
        const page = `<!doctype html><meta http-equiv="Content-Security-Policy" content="${policy}"><title>rimo</title>`;
        const script = 'console.log("rimo");\n'.repeat(50);
        for (const [name, text] of [['index.html', page], ['rimo.js', script]]) {
            writeFileSync(join(site, name), text);
            writeFileSync(join(site, `${name}.gz`), gzipSync(text));
            writeFileSync(join(site, `${name}.br`), brotliCompressSync(text));
        }
        writeFileSync(join(site, 'icon.png'), 'png');
        writeFileSync(join(site, 'icon.png.gz'), gzipSync('png'));
        const hosted = await serve(site);
        try {
            const get = (path, encoding) => ask(path, {from: hosted.url,
                                                       headers: encoding === undefined ? {} : {'Accept-Encoding': encoding}});
            const cases = [
                ['gzip, deflate, br', 'br'], ['gzip', 'gzip'], ['br;q=0, gzip;q=0.5', 'gzip'], ['*', 'br'],
                ['identity', undefined], [undefined, undefined], ['br;q=0, gzip;q=0', undefined],
            ];
            for (const [accepts, coding] of cases) {
                const answer = await get('/rimo.js', accepts);
                assert.equal(answer.headers['content-encoding'], coding, String(accepts));
                assert.equal(answer.headers.vary, 'Accept-Encoding', String(accepts));
                assert.equal(Number(answer.headers['content-length']), answer.bytes.length, String(accepts));
                const plain = coding === 'br' ? brotliDecompressSync(answer.bytes)
                    : coding === 'gzip' ? gunzipSync(answer.bytes) : answer.bytes;
                assert.equal(plain.toString(), script, String(accepts));
            }
            // An image is sent as it is, whatever lies beside it.
            const icon = await get('/icon.png', 'gzip');
            assert.equal(icon.headers['content-encoding'], undefined);
            assert.equal(icon.body, 'png');
            // A file asked for by its version never changes; the rest is checked again.
            assert.equal((await get('/rimo.js?v=0123abcd')).headers['cache-control'], 'public, max-age=31536000, immutable');
            assert.equal((await get('/rimo.js')).headers['cache-control'], 'no-cache');
            // The page's policy as a header, with what a <meta> cannot say.
            const answer = await get('/', 'br');
            assert.equal(answer.headers['content-security-policy'], `${policy}; frame-ancestors 'none'`);
            assert.equal(brotliDecompressSync(answer.bytes).toString(), page);
            assert.equal((await get('/rimo.js')).headers['content-security-policy'], undefined);
        } finally {
            hosted.server.closeAllConnections();
            hosted.server.close();
        }
    });

    test('answers GET and HEAD only', async () => {
        for (const method of ['POST', 'PUT', 'DELETE', 'OPTIONS', 'PATCH']) {
            const answer = await ask('/index.html', {method});
            assert.equal(answer.status, 405, method);
            assert.equal(answer.headers.allow, 'GET, HEAD', method);
        }
    });

    test('keeps no file open for downloads cut off half-way', async () => {
        const before = openFiles();
        for (let i = 0; i < 200; ++i) {
            await new Promise((done) => {
                const asked = request(new URL('/big.js', url), (response) => {
                    response.once('data', () => {
                        asked.destroy();
                        done();
                    });
                });
                asked.on('error', done);
                asked.end();
            });
        }
        // The server sees each cut once its socket closes.
        let open = openFiles();
        for (let wait = 0; wait < 100 && open > before + 5; ++wait) {
            await new Promise((done) => setTimeout(done, 50));
            open = openFiles();
        }
        assert.ok(open <= before + 5, `${open - before} more files open than before`);
        assert.equal((await ask('/')).status, 200);
    });
});
