// What the page-load benchmarks share: headless Chromium as they launch it,
// the phone profile, and how a load finds the moments a player cares about.

import {cpSync, mkdtempSync, readFileSync, writeFileSync} from 'node:fs';
import {createRequire} from 'node:module';
import {tmpdir} from 'node:os';
import {dirname, join} from 'node:path';
import {fileURLToPath} from 'node:url';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const puppeteer = createRequire(join(root, 'tests/web/package.json'))('puppeteer-core');

export function launch() {
    return puppeteer.launch({
        executablePath: process.env.RIMO_CHROMIUM ?? '/usr/bin/chromium',
        headless: true,
        args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
               '--disable-component-update', '--disable-sync', '--disable-extensions'],
    });
}

// A copy of the site with the two floors the game is measured against beside
// its page, sharing its files: plain.html, the same page without its script
// (the same windows, markup and style; no script, no WebAssembly, so no web
// font either where the system has the faces or their twins); and
// onefile.html, the true floor, a plain page of one file (the same windows'
// markup and texts, the style inline without its faces, no policy, no
// script, nothing else fetched). Returns the copy's folder, the caller's to
// remove.
export function withFloors(site) {
    const folder = mkdtempSync(join(tmpdir(), 'rimo-floors-'));
    cpSync(site, folder, {recursive: true});
    const page = readFileSync(join(site, 'index.html'), 'utf8');
    const scripts = /<script[^>]*>[^]*?<\/script>\n?/g;
    writeFileSync(join(folder, 'plain.html'), page.replace(scripts, ''));
    const style = [...page.matchAll(/<style[^>]*>([^]*?)<\/style>/g)].map((found) => found[1]).join('\n')
        .replace(/@font-face\s*\{[^}]*\}\n?/g, '');
    writeFileSync(join(folder, 'onefile.html'),
                  page.replace(/<meta http-equiv="Content-Security-Policy"[^>]*>\n?/, '')
                      .replace(/<link [^>]*>\n?/g, '').replace(scripts, '')
                      .replace(/<style[^>]*>[^]*?<\/style>\n?/g, '')
                      .replace('</head>', `<style>\n${style}</style>\n</head>`));
    return folder;
}

// A phone on a mobile network, as the DevTools Protocol emulates one: 20 ms
// round trip, 9 Mbit/s, a processor four times slower.
export async function emulatePhone(page) {
    const cdp = await page.createCDPSession();
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions',
                   {offline: false, latency: 20, downloadThroughput: 9e6 / 8, uploadThroughput: 9e6 / 8});
    await cdp.send('Emulation.setCPUThrottlingRate', {rate: 4});
}

// Set in every page before its own scripts (evaluateOnNewDocument): the first
// animation frame in which the setup window's first field has the focus (a
// frame runs only when the page's main thread is free, so a key typed then is
// taken at once), as window.rimoUsable and the mark "rimo:first-field"; and
// the moment the program enables the setup window's button, from which a
// press runs Start, as window.rimoReady and the mark "rimo:buttons".
export function watchFirstField() {
    const look = () => {
        if (document.activeElement && document.activeElement.id === 'TForm1-Edit1') {
            window.rimoUsable = performance.now();
            performance.mark('rimo:first-field');
        } else {
            requestAnimationFrame(look);
        }
    };
    requestAnimationFrame(look);
    const watch = new MutationObserver(() => {
        const start = document.getElementById('TForm1-Button1');
        if (start && !start.disabled) {
            window.rimoReady = performance.now();
            performance.mark('rimo:buttons');
            watch.disconnect();
        }
    });
    watch.observe(document, {subtree: true, childList: true, attributes: true, attributeFilter: ['disabled']});
}

// The figures as bench/run.sh reads them: a ROW of milliseconds (minimum,
// median, maximum, how many).
export const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
export function row(name, values) {
    const sorted = [...values].sort((a, b) => a - b);
    console.log(`ROW ${name} ms ${sorted[0].toFixed(1)} ${median(sorted).toFixed(1)} `
        + `${sorted[sorted.length - 1].toFixed(1)} ${values.length}`);
}
