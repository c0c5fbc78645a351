// The browser version's start-up against two floors, each loaded cold in
// headless Chromium, their runs alternating: the same page without its script
// (the same windows, style sheet and markup; no script, no WebAssembly, so no
// web font either where the system has the faces or their twins), and the
// true floor, a plain page of one file (the same windows' controls and texts,
// its style inline without web fonts, no script, no other request). Each is
// measured on loopback and on a phone's profile (20 ms round trip, 9 Mbit/s,
// a processor four times slower, through the DevTools Protocol). Measures the first contentful paint, the time until the
// setup window takes typing (its first field focused), and for the game the
// time until its buttons work (the program enables Start); the site's bytes,
// gzipped; and the bytes of a first visit through the site's own server
// (brotli), with its service worker's, against the page's own. Prints ROW and
// RATIO lines for bench/run.sh.
//   node bench/web/paint.mjs SITE_DIR [RUNS]

import {readdirSync, readFileSync, rmSync, statSync} from 'node:fs';
import {dirname, join, relative} from 'node:path';
import {fileURLToPath} from 'node:url';
import {gzipSync} from 'node:zlib';

const here = dirname(fileURLToPath(import.meta.url));
const root = join(here, '..', '..');
const {emulatePhone, launch, median, row, watchFirstField, withFloors} = await import(join(here, 'pageload.mjs'));
const {serve} = await import(join(root, 'scripts/serve.mjs'));

const [site, runsText] = process.argv.slice(2);
const runs = Number(runsText ?? 15);
// The floors lie beside the site, to share its icons and fonts.
const folder = withFloors(site);
const {server, url} = await serve(folder);
const browser = await launch();

const profiles = {loopback: false, phone: true};

// One cold load: a fresh context (no cache, no service worker).
async function load(address, profile) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport({width: 1280, height: 800});
    if (profile)
        await emulatePhone(page);
    await page.evaluateOnNewDocument(watchFirstField);
    await page.goto(address);
    await page.waitForFunction(() => window.rimoUsable !== undefined);
    const usable = await page.evaluate(() => window.rimoUsable);
    let ready = usable;
    if (!address.endsWith('.html')) {
        await page.waitForFunction(() => window.rimoReady !== undefined);
        ready = await page.evaluate(() => window.rimoReady);
    }
    await page.waitForFunction(() => performance.getEntriesByName('first-contentful-paint').length > 0);
    const paint = await page.evaluate(() => performance.getEntriesByName('first-contentful-paint')[0].startTime);
    // What the page drew, to hold against the floors: the setup window's
    // rules, field and button where and as the game draws them.
    const drawn = await page.evaluate(() => ['TForm1-Label1', 'TForm1-Edit1', 'TForm1-Button1'].map((id) => {
        const element = document.getElementById(id);
        const box = element.getBoundingClientRect();
        return [id, box.x, box.y, box.width, box.height, getComputedStyle(element).font].join(' ');
    }).join('\n'));
    await context.close();
    return {paint, usable, ready, drawn};
}

const pages = [['game', url], ['plain', url + 'plain.html'], ['onefile', url + 'onefile.html']];
const measured = {};
for (const profile of Object.keys(profiles))
    for (const [name] of pages)
        measured[`${profile}.${name}`] = {paint: [], usable: [], ready: []};
for (let i = 0; i < runs; ++i) {
    for (const [profile, conditions] of Object.entries(profiles)) {
        let game;
        for (const [name, address] of pages) {
            const {paint, usable, ready, drawn} = await load(address, conditions);
            // A floor is one only where it draws what the game draws (a
            // policy refusing its inline style, say, would leave it bare).
            game ??= drawn;
            if (drawn !== game)
                throw new Error(`${name}.html draws other than the game:\n${drawn}\nagainst\n${game}`);
            const into = measured[`${profile}.${name}`];
            into.paint.push(paint);
            into.usable.push(usable);
            into.ready.push(ready);
        }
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

// Loopback keeps the names it had; the phone's figures are named so.
for (const profile of Object.keys(profiles)) {
    const prefix = profile === 'loopback' ? 'web' : `web.${profile}`;
    const of = (name) => measured[`${profile}.${name}`];
    row(`${prefix}.paint.game`, of('game').paint);
    row(`${prefix}.paint.plain`, of('plain').paint);
    row(`${prefix}.paint.onefile`, of('onefile').paint);
    row(`${prefix}.usable.game`, of('game').usable);
    row(`${prefix}.usable.plain`, of('plain').usable);
    row(`${prefix}.usable.onefile`, of('onefile').usable);
    row(`${prefix}.ready.game`, of('game').ready);
}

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
for (const profile of Object.keys(profiles)) {
    const prefix = profile === 'loopback' ? 'web' : `web.${profile}`;
    const of = (name) => measured[`${profile}.${name}`];
    // Against the page without its script, and against the one-file floor.
    console.log(`RATIO ${prefix}.paint ${ratio(of('game').paint, of('plain').paint)} <=1.1`);
    console.log(`RATIO ${prefix}.usable ${ratio(of('game').usable, of('plain').usable)} <=1.3`);
    console.log(`RATIO ${prefix}.ready ${ratio(of('game').ready, of('plain').usable)} <=1.5`);
    console.log(`RATIO ${prefix}.usable/onefile ${ratio(of('game').usable, of('onefile').usable)} <=1.2`);
    console.log(`RATIO ${prefix}.ready/onefile ${ratio(of('game').ready, of('onefile').usable)} <=1.5`);
}
console.log(`RATIO web.firstvisit ${(firstVisit.all / firstVisit.page).toFixed(2)} <=1.2`);
