// The browser version's start-up in the other engines players use, Firefox
// (over WebDriver BiDi) and WebKit (WebKitGTK's MiniBrowser, over WebDriver),
// against the one-file floor (bench/web/pageload.mjs), each load cold (a
// context or a browser of its own), their runs alternating, on loopback: the
// time until the setup window's first field takes typing, and for the game
// until its buttons work. Neither engine lets a test set the page's moments
// from outside before the page's own scripts, so the copies measured carry
// the same watcher (watchFirstField) as their first script, allowed by its
// hash where the page has a policy. Prints ROW and RATIO lines for
// bench/run.sh.
//   node bench/web/engines.mjs SITE_DIR [RUNS] [ENGINE...]

import {createHash} from 'node:crypto';
import {readFileSync, rmSync, writeFileSync} from 'node:fs';
import {dirname, join} from 'node:path';
import {fileURLToPath} from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const root = join(here, '..', '..');
const {median, row, watchFirstField, withFloors} = await import(join(here, 'pageload.mjs'));
const {serve} = await import(join(root, 'scripts/serve.mjs'));
const {launch} = await import(join(root, 'tests/web/engines.mjs'));

const [site, runsText, ...asked] = process.argv.slice(2);
const runs = Number(runsText ?? 15);
const engines = asked.length ? asked : ['firefox', 'webkit'];

const folder = withFloors(site);
const watcher = `(${watchFirstField})();`;
const hash = `'sha256-${createHash('sha256').update(watcher).digest('base64')}'`;
for (const name of ['index.html', 'onefile.html']) {
    const path = join(folder, name);
    const page = readFileSync(path, 'utf8')
        .replace('<head>', () => `<head>\n<script>${watcher}</script>`)
        .replace("script-src 'self'", () => `script-src 'self' ${hash}`);
    writeFileSync(path, page);
    // The server sends a text's compressed copy where there is one: none,
    // now that the page has changed.
    rmSync(`${path}.br`, {force: true});
    rmSync(`${path}.gz`, {force: true});
}
const {server, url} = await serve(folder);
const pages = [['game', url], ['onefile', `${url}onefile.html`]];


try {
    for (const name of engines) {
        const engine = await launch(name);
        const measured = {game: {usable: [], ready: []}, onefile: {usable: [], ready: []}};
        try {
            for (let i = 0; i < runs; ++i) {
                for (const [which, address] of pages) {
                    const page = await engine.newPage({width: 1280, height: 800});
                    try {
                        await page.goto(address);
                        const wanted = which === 'game' ? 'rimoReady' : 'rimoUsable';
                        const deadline = Date.now() + 30000;
                        while (await page.evaluate((key) => window[key] === undefined, wanted)) {
                            if (Date.now() > deadline)
                                throw new Error(`${name}: ${address} never set ${wanted}`);
                            await new Promise((done) => setTimeout(done, 20));
                        }
                        const {usable, ready} = await page.evaluate(() => ({usable: window.rimoUsable,
                                                                            ready: window.rimoReady}));
                        measured[which].usable.push(usable);
                        measured[which].ready.push(ready ?? usable);
                    } finally {
                        await page.close();
                    }
                }
            }
        } finally {
            await engine.close();
        }
        row(`web.${name}.usable.game`, measured.game.usable);
        row(`web.${name}.usable.onefile`, measured.onefile.usable);
        row(`web.${name}.ready.game`, measured.game.ready);
        const floor = median(measured.onefile.usable);
        console.log(`RATIO web.${name}.usable/onefile ${(median(measured.game.usable) / floor).toFixed(2)} <=1.5`);
        console.log(`RATIO web.${name}.ready/onefile ${(median(measured.game.ready) / floor).toFixed(2)} <=2`);
    }
} finally {
    server.closeAllConnections();
    server.close();
    rmSync(folder, {recursive: true, force: true});
}
