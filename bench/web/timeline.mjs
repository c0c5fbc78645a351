// Where the time goes on one cold load of the site, in headless Chromium,
// from a performance trace: each request (sent, first byte, done), the
// parsing, style and layout, the fonts, the script's evaluation, the
// WebAssembly's compile and instantiation (and on which thread), the
// program's start and its calls across the bridge, long tasks; and the first
// field and the buttons, as the page-load benchmark marks them. Prints one
// line an event, in milliseconds from navigation. Of the game's page, or of
// one of the floors the page-load benchmark measures it against (plain: the
// page without its script; onefile: the plain page of one file).
//   node bench/web/timeline.mjs SITE_DIR [loopback|phone] [game|plain|onefile]

import {rmSync} from 'node:fs';
import {dirname, join} from 'node:path';
import {fileURLToPath} from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const root = join(here, '..', '..');
const {emulatePhone, launch, watchFirstField, withFloors} = await import(join(here, 'pageload.mjs'));
const {serve} = await import(join(root, 'scripts/serve.mjs'));

const [site, profile = 'loopback', which = 'game'] = process.argv.slice(2);
const folder = withFloors(site);
const {server, url: served} = await serve(folder);
const url = which === 'game' ? served : `${served}${which}.html`;
const browser = await launch();
const context = await browser.createBrowserContext();
const page = await context.newPage();
await page.setViewport({width: 1280, height: 800});
if (profile === 'phone')
    await emulatePhone(page);
await page.evaluateOnNewDocument(watchFirstField);
await page.tracing.start({categories: ['devtools.timeline', 'v8', 'v8.wasm', 'blink.user_timing', 'loading',
                                       'disabled-by-default-devtools.timeline', 'blink', 'disabled-by-default-v8.compile']});
await page.goto(url);
await page.waitForFunction((mark) => performance.getEntriesByName(mark).length > 0, {},
                            which === 'game' ? 'rimo:buttons' : 'rimo:first-field');
await new Promise((resolve) => setTimeout(resolve, 200));
const trace = JSON.parse(new TextDecoder().decode(await page.tracing.stop()));
const calls = await page.evaluate(() => {
    // How many values the bridge's table gave out: every call that returns a value takes one.
    return typeof RimoValues === 'undefined' ? null : RimoValues.values.length;
});

// The program's calls into JavaScript until its buttons work, by what each
// calls (the bridge's, and the exception wrappers, invoke_*), counted in a
// load of their own: the counting slows each call.
let crossings = null;
if (which === 'game') {
    const counting = await (await browser.createBrowserContext()).newPage();
    await counting.evaluateOnNewDocument(watchFirstField);
    await counting.evaluateOnNewDocument(() => {
        const counted = {};
        window.rimoCrossings = counted;
        const count = (imports) => {
            for (const module of Object.values(imports ?? {})) {
                for (const [name, value] of Object.entries(module)) {
                    if (typeof value !== 'function')
                        continue;
                    const called = value.name || name;
                    module[name] = function (...args) {
                        if (window.rimoReady === undefined)
                            counted[called] = (counted[called] ?? 0) + 1;
                        return value.apply(this, args);
                    };
                }
            }
        };
        for (const name of ['instantiate', 'instantiateStreaming']) {
            const original = WebAssembly[name];
            WebAssembly[name] = function (source, imports, ...rest) {
                count(imports);
                return original.call(this, source, imports, ...rest);
            };
        }
    });
    await counting.goto(url);
    await counting.waitForFunction(() => window.rimoReady !== undefined);
    crossings = await counting.evaluate(() => window.rimoCrossings);
}
await browser.close();
server.closeAllConnections();
server.close();
rmSync(folder, {recursive: true, force: true});

// The page's own: its requests, and what ran in its renderer from its
// navigation on.
const all = trace.traceEvents;
const navigation = all.find((e) => e.name === 'navigationStart' && e.args?.data?.documentLoaderURL === url);
const start = navigation.ts;
const events = all.filter((e) => e.ts >= start && (e.pid === navigation.pid
    || (e.name.startsWith('Resource') && (e.args?.data?.url ?? '').startsWith(served)) || e.name === 'ResourceFinish'
    || e.name === 'ResourceReceiveResponse'));
const ms = (ts) => ((ts - start) / 1000).toFixed(1).padStart(8);
const threads = {};
for (const e of events)
    if (e.name === 'thread_name')
        threads[`${e.pid}:${e.tid}`] = e.args.name;
const lines = [];
const add = (ts, what, dur) => lines.push([ts, `${ms(ts)}  ${dur !== undefined ? (dur / 1000).toFixed(1).padStart(7) : '       '}  ${what}`]);
const requests = {};
for (const e of events) {
    const data = e.args?.data ?? {};
    switch (e.name) {
    case 'ResourceSendRequest':
        requests[data.requestId] = data.url.replace(served, '');
        add(e.ts, `request ${requests[data.requestId]}`);
        break;
    case 'ResourceReceiveResponse':
        if (requests[data.requestId] !== undefined)
            add(e.ts, `first byte ${requests[data.requestId]}`);
        break;
    case 'ResourceFinish':
        if (requests[data.requestId] !== undefined)
            add(e.ts, `done ${requests[data.requestId]}`);
        break;
    case 'ParseHTML':
    case 'UpdateLayoutTree':
    case 'Layout':
    case 'Paint':
    case 'EvaluateScript':
    case 'v8.compile':
    case 'wasm.SyncCompile':
    case 'wasm.AsyncCompile':
    case 'wasm.CompileLazy':
    case 'v8.wasm.compiledModule':
    case 'v8.wasm.streamFromResponseCallback':
    case 'v8.wasm.finishedStreaming':
    case 'v8.wasm.startStreaming':
    case 'FunctionCall':
    case 'RunTask':
        if (e.ph === 'X' && (e.name !== 'RunTask' || e.dur >= 50000) && (e.name !== 'FunctionCall' || e.dur >= 1000))
            add(e.ts, `${e.name === 'RunTask' ? 'long task' : e.name} ${data.url ? data.url.replace(served, '') : ''}`
                + ` [${threads[`${e.pid}:${e.tid}`] ?? e.tid}]`, e.dur);
        else if (e.ph !== 'X' && e.name.startsWith('v8.wasm'))
            add(e.ts, `${e.name} [${threads[`${e.pid}:${e.tid}`] ?? e.tid}]`);
        break;
    case 'firstContentfulPaint':
        add(e.ts, 'first contentful paint');
        break;
    case 'rimo:first-field':
    case 'rimo:buttons':
        add(e.ts, `== ${e.name}`);
        break;
    default:
        if (e.name.startsWith('v8.wasm') || e.name.startsWith('wasm.'))
            add(e.ts, `${e.name} [${threads[`${e.pid}:${e.tid}`] ?? e.tid}]`, e.dur);
    }
}
lines.sort((a, b) => a[0] - b[0]);
console.log(`  at (ms)  took   what (${profile})`);
// WebAssembly compiles each function lazily, on its first call: one line for
// the run of them.
let lazy = null;
for (const [ts, line] of lines) {
    if (line.includes('wasm.CompileLazy')) {
        const took = Number(line.slice(10, 17));
        lazy = lazy ? {...lazy, count: lazy.count + 1, took: lazy.took + took, last: ts} : {first: ts, count: 1, took};
        continue;
    }
    if (lazy) {
        console.log(`${ms(lazy.first)}  ${lazy.took.toFixed(1).padStart(7)}  wasm.CompileLazy x${lazy.count}`);
        lazy = null;
    }
    console.log(line);
}
if (calls !== null)
    console.log(`handles the bridge's table of values had given out by then: ${calls}`);
if (crossings !== null) {
    const all = Object.entries(crossings).sort((a, b) => b[1] - a[1]);
    const sum = (entries) => entries.reduce((total, [, n]) => total + n, 0);
    const wrappers = all.filter(([name]) => name.startsWith('invoke_'));
    console.log(`calls from the program into JavaScript until its buttons work: ${sum(all)}, of them ${sum(wrappers)}`
        + ` through exception wrappers (invoke_*); most: ${all.slice(0, 6).map(([name, n]) => `${name} ${n}`).join(', ')}`);
}
