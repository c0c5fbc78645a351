// A proxy in front of one of the site's servers (`upstream`, or none: the
// network is gone) that answers requests whose path matches `slow` six
// seconds late and those matching `refused` with 404, and logs each request:
// its path and the bytes it was sent.

import {createServer, request} from 'node:http';

export async function proxy() {
    const proxy = {upstream: null, slow: null, refused: null, log: []};
    const server = createServer((asked, response) => {
        const path = asked.url;
        const forward = () => {
            if (!proxy.upstream) {
                asked.socket.destroy();
                return;
            }
            if (proxy.refused?.test(path)) {
                response.writeHead(404).end();
                return;
            }
            const headers = {...asked.headers};
            delete headers.host;
            const onward = request(new URL(path, proxy.upstream), {method: asked.method, headers}, (answer) => {
                let bytes = 0;
                answer.on('data', (chunk) => {
                    bytes += chunk.length;
                });
                answer.on('end', () => proxy.log.push({path, bytes}));
                response.writeHead(answer.statusCode, answer.headers);
                answer.pipe(response);
            });
            onward.on('error', () => response.destroy());
            asked.pipe(onward);
        };
        if (proxy.slow?.test(path))
            setTimeout(forward, 6000);
        else
            forward();
    });
    await new Promise((done) => server.listen(0, '127.0.0.1', done));
    proxy.url = `http://127.0.0.1:${server.address().port}/`;
    proxy.close = () => {
        server.closeAllConnections();
        server.close();
    };
    proxy.bytes = () => proxy.log.reduce((sum, entry) => sum + entry.bytes, 0);
    return proxy;
}

// The bytes of a first visit to `url` in a fresh context of `browser`, once
// its service worker has kept the site, and of the same visit with no
// service worker (its script refused): what the page itself needs.
export async function firstVisit(browser, url) {
    const visit = async (withWorker) => {
        const counting = await proxy();
        counting.upstream = url;
        counting.refused = withWorker ? null : /^\/sw\.js/;
        const context = await browser.createBrowserContext();
        try {
            const page = await context.newPage();
            await page.goto(counting.url);
            await page.waitForSelector('#TForm1-Button1:not([disabled])');
            if (withWorker)
                await keptOnce(page);
            else
                await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => setTimeout(done, 500))));
            return {bytes: counting.bytes(), log: counting.log};
        } finally {
            await context.close();
            counting.close();
        }
    };
    const page = await visit(false);
    const all = await visit(true);
    return {page: page.bytes, all: all.bytes, log: all.log};
}

// Once the page's service worker has kept the site: the addresses kept.
export async function keptOnce(page) {
    await page.evaluate(async () => {
        await navigator.serviceWorker.ready;
        if (!navigator.serviceWorker.controller)
            await new Promise((done) => navigator.serviceWorker.addEventListener('controllerchange', done));
    });
    return (await page.waitForFunction(async () => {
        const names = await caches.keys();
        const keys = (await (await caches.open(names[names.length - 1])).keys()).map((request) => request.url);
        return keys.length >= 6 && keys;
    })).jsonValue();
}
