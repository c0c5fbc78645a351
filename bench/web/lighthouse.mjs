// Lighthouse (pinned in tests/web/package-lock.json) against the site served
// by its own server, in Debian's Chromium: the desktop and the mobile
// profile (a slower processor and network), each several times, their
// scores' medians. Prints ROW and RATIO lines for bench/run.sh.
//   node bench/web/lighthouse.mjs SITE_DIR [RUNS]

import {execFile} from 'node:child_process';
import {mkdtempSync, readFileSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {dirname, join} from 'node:path';
import {fileURLToPath} from 'node:url';
import {promisify} from 'node:util';

const here = dirname(fileURLToPath(import.meta.url));
const root = join(here, '..', '..');
const {serve} = await import(join(root, 'scripts/serve.mjs'));
const lighthouse = join(root, 'tests/web/node_modules/lighthouse/cli/index.js');

const [site, runsText] = process.argv.slice(2);
const runs = Number(runsText ?? 5);
const {server, url} = await serve(site);
const folder = mkdtempSync(join(tmpdir(), 'rimo-lighthouse-'));
const chromeFlags = ['--headless=new', '--no-sandbox', '--disable-gpu', '--disable-background-networking',
                     '--disable-component-update', '--disable-sync', '--no-first-run'].join(' ');

const scores = {};
for (let run = 0; run < runs; ++run) {
    for (const profile of ['desktop', 'mobile']) {
        const report = join(folder, `${profile}-${run}.json`);
        // Lighthouse runs as a program of its own, with a Chromium of its own;
        // this one serves the site meanwhile.
        await promisify(execFile)(process.execPath, [lighthouse, url, '--quiet', '--output=json', `--output-path=${report}`,
                                        `--chrome-flags=${chromeFlags}`,
                                        ...(profile === 'desktop' ? ['--preset=desktop'] : [])],
                     {env: {...process.env, CHROME_PATH: process.env.RIMO_CHROMIUM ?? '/usr/bin/chromium'}});
        const result = JSON.parse(readFileSync(report, 'utf8'));
        const add = (name, value) => (scores[name] ??= []).push(value);
        for (const [category, {score}] of Object.entries(result.categories))
            add(`${profile}.${category}`, Math.round(score * 100));
        add(`${profile}.tbt`, result.audits['total-blocking-time'].numericValue);
        add(`${profile}.lcp`, result.audits['largest-contentful-paint'].numericValue);
    }
}
server.closeAllConnections();
server.close();
rmSync(folder, {recursive: true, force: true});

const sorted = (values) => [...values].sort((a, b) => a - b);
const median = (values) => sorted(values)[Math.floor(values.length / 2)];
for (const [name, values] of Object.entries(scores)) {
    const s = sorted(values);
    const unit = name.endsWith('.tbt') || name.endsWith('.lcp') ? 'ms' : 'score';
    console.log(`ROW lighthouse.${name} ${unit} ${s[0].toFixed(0)} ${median(s).toFixed(0)} ${s[s.length - 1].toFixed(0)} ${s.length}`);
}
console.log(`RATIO lighthouse.desktop.performance ${median(scores['desktop.performance'])} >=100`);
console.log(`RATIO lighthouse.mobile.performance ${median(scores['mobile.performance'])} >=95`);
