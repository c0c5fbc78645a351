// The browser version's start-up against a floor: the site's page against
// the same page without its script (the same windows, style sheet and
// markup; no script, no WebAssembly, so no web font either where the system
// has the faces or their twins), each loaded cold in headless Chromium, their
// runs alternating. Measures the first contentful paint, the time until the
// setup window takes typing (its first field focused), and for the game the
// time until its buttons work (the program enables Start); the site's bytes,
// gzipped; and the bytes of a first visit through the site's own server
// (brotli), with its service worker's, against the page's own. Prints ROW and
// RATIO lines for bench/run.sh.
//   node bench/web/paint.mjs SITE_DIR [RUNS]

import {cpSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync} from 'node:fs';
import {createRequire} from 'node:module';
import {tmpdir} from 'node:os';
import {dirname, join, relative} from 'node:path';
import {fileURLToPath} from 'node:url';
import {gzipSync} from 'node:zlib';

const here = dirname(fileURLToPath(import.meta.url));
const root = join(here, '..', '..');
const puppeteer = createRequire(join(root, 'tests/web/package.json'))('puppeteer-core');
const {serve} = await import(join(root, 'scripts/serve.mjs'));

const [site, runsText] = process.argv.slice(2);
const runs = Number(runsText ?? 15);
// The floor lies beside the site, to share its style sheet and fonts.
const folder = mkdtempSync(join(tmpdir(), 'rimo-paint-'));
cpSync(site, folder, {recursive: true});
writeFileSync(join(folder, 'plain.html'),
              readFileSync(join(site, 'index.html'), 'utf8').replace(/<script[^>]*rimo\.js[^>]*><\/script>\n?/, '')
                  .replace(/<link rel="preload"[^>]*>\n?/, ''));
const {server, url} = await serve(folder);
const browser = await puppeteer.launch({
    executablePath: process.env.RIMO_CHROMIUM ?? '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync', '--disable-extensions'],
});

// Set in every page before its own scripts: the first animation frame in
// which the setup window's first field has the focus (a frame runs only when
// the page's main thread is free, so a key typed then is taken at once); and
// the moment the program enables the setup window's button, from which a
// press runs Start.
function watchFirstField() {
    const look = () => {
        if (document.activeElement && document.activeElement.id === 'TForm1-Edit1')
            window.rimoUsable = performance.now();
        else
            requestAnimationFrame(look);
    };
    requestAnimationFrame(look);
    const watch = new MutationObserver(() => {
        const start = document.getElementById('TForm1-Button1');
        if (start && !start.disabled) {
            window.rimoReady = performance.now();
            watch.disconnect();
        }
    });
    watch.observe(document, {subtree: true, childList: true, attributes: true, attributeFilter: ['disabled']});
}

// One cold load: a fresh context (no cache, no service worker).
async function load(address) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport({width: 1280, height: 800});
    await page.evaluateOnNewDocument(watchFirstField);
    await page.goto(address);
    await page.waitForFunction(() => window.rimoUsable !== undefined);
    const usable = await page.evaluate(() => window.rimoUsable);
    let ready = usable;
    if (!address.endsWith('plain.html')) {
        await page.waitForFunction(() => window.rimoReady !== undefined);
        ready = await page.evaluate(() => window.rimoReady);
    }
    await page.waitForFunction(() => performance.getEntriesByName('first-contentful-paint').length > 0);
    const paint = await page.evaluate(() => performance.getEntriesByName('first-contentful-paint')[0].startTime);
    await context.close();
    return {paint, usable, ready};
}

const measured = {game: {paint: [], usable: [], ready: []}, plain: {paint: [], usable: [], ready: []}};
for (let i = 0; i < runs; ++i) {
    for (const [name, address] of [['game', url], ['plain', url + 'plain.html']]) {
        const {paint, usable, ready} = await load(address);
        measured[name].paint.push(paint);
        measured[name].usable.push(usable);
        measured[name].ready.push(ready);
    }
}
// A first visit, served as a host should serve it: every byte the page and
// its service worker fetch, against the page's own.
const visited = await (await import(join(root, 'tests/web/proxy.mjs'))).firstVisit(browser, url);
const firstVisit = {all: visited.all, page: visited.page};

await browser.close();
server.closeAllConnections();
server.close();
rmSync(folder, {recursive: true, force: true});

const sorted = (values) => [...values].sort((a, b) => a - b);
const median = (values) => sorted(values)[Math.floor(values.length / 2)];
const row = (name, values) => {
    const s = sorted(values);
    console.log(`ROW ${name} ms ${s[0].toFixed(1)} ${median(s).toFixed(1)} ${s[s.length - 1].toFixed(1)} ${values.length}`);
};
row('web.paint.game', measured.game.paint);
row('web.paint.plain', measured.plain.paint);
row('web.usable.game', measured.game.usable);
row('web.usable.plain', measured.plain.usable);
row('web.ready.game', measured.game.ready);

let program = 0;
let shell = 0;
let fonts = 0;
const walk = (dir) => {
    for (const name of readdirSync(dir)) {
        const path = join(dir, name);
        if (statSync(path).isDirectory()) {
            walk(path);
            continue;
        }
        const file = relative(site, path);
        // The build's compressed copies, and the WebAssembly as a script for
        // a page opened from a file, are the same bytes again.
        if (/\.(gz|br)$|^rimo\.wasm\.js$/.test(file))
            continue;
        const size = gzipSync(readFileSync(path), {level: 9}).length;
        if (file === 'rimo.js' || file === 'rimo.wasm')
            program += size;
        if (file.startsWith('fonts/'))
            fonts += size;
        else
            shell += size;
    }
};
walk(site);
console.log(`ROW web.bytes.program KiB ${(program / 1024).toFixed(1)} ${(program / 1024).toFixed(1)} ${(program / 1024).toFixed(1)} 1`);
console.log(`ROW web.bytes.site KiB ${(shell / 1024).toFixed(1)} ${(shell / 1024).toFixed(1)} ${(shell / 1024).toFixed(1)} 1`);
console.log(`ROW web.bytes.fonts KiB ${(fonts / 1024).toFixed(1)} ${(fonts / 1024).toFixed(1)} ${(fonts / 1024).toFixed(1)} 1`);
const kib = (bytes) => (bytes / 1024).toFixed(1);
console.log(`ROW web.firstvisit.all KiB ${kib(firstVisit.all)} ${kib(firstVisit.all)} ${kib(firstVisit.all)} 1`);
console.log(`ROW web.firstvisit.page KiB ${kib(firstVisit.page)} ${kib(firstVisit.page)} ${kib(firstVisit.page)} 1`);
const ratio = (a, b) => (median(a) / median(b)).toFixed(2);
console.log(`RATIO web.paint ${ratio(measured.game.paint, measured.plain.paint)} <=1.1`);
console.log(`RATIO web.usable ${ratio(measured.game.usable, measured.plain.usable)} <=1.3`);
console.log(`RATIO web.ready ${ratio(measured.game.ready, measured.plain.usable)} <=1.5`);
console.log(`RATIO web.firstvisit ${(firstVisit.all / firstVisit.page).toFixed(2)} <=1.2`);
