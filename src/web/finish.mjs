// A program of the build, run under node once every other file of the site
// is in its folder: writes its page and service worker, so that the site is
// one version, and makes it ready for any host.
//   node finish.mjs SITE_DIR PAGE STYLE START SERVICE_WORKER_TEMPLATE
// - The page holds its style and its start (START, which fetches and
//   compiles the program's WebAssembly from the page's head on), each allowed
//   by its hash in the page's policy: what the first paint needs comes with
//   the page, not one request later.
// - The page asks for its script by the site's version (rimo.js?v=VERSION),
//   a hash of the site's files, and for the WebAssembly by the same: a page
//   and the files it asks for are always of one build, whatever a cache
//   holds.
// - The service worker (sw.js, from its template) keeps that version's page,
//   script, WebAssembly, manifest and tab icons in a cache named after it.
// - The program's WebAssembly (rimo.wasm) is also written as a script
//   (rimo.wasm.js), for a page opened from a file, which cannot fetch it.
// - Every text file and the WebAssembly get a gzip and a brotli copy beside
//   them (NAME.gz, NAME.br), for a server to send by Accept-Encoding.
// - Files are 0644 and folders 0755, whatever the builder's umask.

import {createHash} from 'node:crypto';
import {chmodSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync} from 'node:fs';
import {join, relative} from 'node:path';
import {brotliCompressSync, constants, gzipSync} from 'node:zlib';

const [site, pageSource, styleSource, startSource, workerTemplate] = process.argv.slice(2);
if (!site || !pageSource || !styleSource || !startSource || !workerTemplate) {
    console.error('usage: node finish.mjs SITE_DIR PAGE STYLE START SERVICE_WORKER_TEMPLATE');
    process.exit(2);
}

const compressed = /\.(gz|br)$/;
const text = /\.(html|css|js|mjs|wasm|webmanifest|json|svg|txt)$/;

// Every file of the site, relative to it, in one order.
function allFiles(folder = site) {
    return readdirSync(folder, {withFileTypes: true}).flatMap((entry) => {
        const path = join(folder, entry.name);
        return entry.isDirectory() ? allFiles(path) : [relative(site, path).split('\\').join('/')];
    }).sort();
}
// Those this program does not write.
const built = (name) => !compressed.test(name) && !['sw.js', 'index.html', 'rimo.wasm.js'].includes(name);

// What an earlier run wrote goes first: a file since removed leaves no copy.
for (const name of allFiles().filter((name) => !built(name)))
    rmSync(join(site, name));

// The page names its script once, as the build wrote it, and holds a place
// for its style and for its start; the policy allows scripts from the site
// and the start by its hash, and no style but the page's own, by its hash.
let page = readFileSync(pageSource, 'utf8');
const once = (text, what) => {
    if (page.split(text).length !== 2)
        throw new Error(`index.html holds ${what} other than once (${text})`);
};
const script = 'src="rimo.js"';
const styleMarker = '<!-- style -->';
const startMarker = '<!-- start -->';
const scripts = "script-src 'self' 'wasm-unsafe-eval'";
const styles = "style-src 'self'";
once(script, 'its script');
once(styleMarker, 'a place for its style');
once(startMarker, 'a place for its start');
once(scripts, "the policy's scripts");
once(styles, "the policy's style");
// The texts as the page holds them: comments (the style's, and the start's
// lines that are only one) and the lines' indents are for the sources'
// readers.
const compact = (text) => text.split('\n').map((line) => line.trim())
    .filter((line) => line && !line.startsWith('//')).join('\n');
const style = compact(readFileSync(styleSource, 'utf8').replace(/\/\*[^]*?\*\//g, ''));
if (style.includes('</'))
    throw new Error(`${styleSource} holds "</", which would end the page's <style>`);
const start = compact(readFileSync(startSource, 'utf8'));
// The version: every other file, then the page with what it holds.
const hash = createHash('sha256');
for (const name of allFiles().filter(built))
    hash.update(`${name}\0`).update(readFileSync(join(site, name))).update('\0');
hash.update(page).update('\0').update(style).update('\0').update(start);
const version = hash.digest('hex').slice(0, 16);
const sha256 = (text) => `'sha256-${createHash('sha256').update(text, 'utf8').digest('base64')}'`;
const startNow = start.replace('@WASM@', `rimo.wasm?v=${version}`);
if (startNow.includes('@') || startNow.includes('</'))
    throw new Error(`${startSource}: a placeholder is left, or it holds "</"`);
page = page.replace(script, `src="rimo.js?v=${version}"`)
    .replace(startMarker, () => `<script>${startNow}</script>`)
    .replace(styleMarker, () => `<style>${style}</style>`)
    .replace(scripts, () => `${scripts} ${sha256(startNow)}`)
    .replace(styles, () => `style-src ${sha256(style)}`);
writeFileSync(join(site, 'index.html'), page);

// What the page uses at once, kept at install: the page and the files it
// names (its script, and its start the WebAssembly); the rest (the fonts a
// system lacks, the large icon) is kept when first used. A page opened from a
// file takes the WebAssembly from a script of its own.
const named = [`rimo.js?v=${version}`, `rimo.wasm?v=${version}`];
const kept = ['./', ...named, 'manifest.webmanifest', 'icons/rimo-16.png', 'icons/rimo-32.png'];
for (const file of kept.slice(1))
    statSync(join(site, file.replace(/\?.*/, '')));
const module = readFileSync(join(site, 'rimo.wasm'));
writeFileSync(join(site, 'rimo.wasm.js'), `self.rimoModule = '${module.toString('base64')}';\n`);
const quoted = (files) => files.map((file) => `'${file}'`).join(', ');
const worker = readFileSync(workerTemplate, 'utf8')
    .replace('@VERSION@', version)
    .replace("'@NAMED@'", quoted(named))
    .replace("'@KEPT@'", quoted(kept));
if (worker.includes('@'))
    throw new Error(`${workerTemplate}: a placeholder is left`);
writeFileSync(join(site, 'sw.js'), worker);

for (const name of allFiles().filter((name) => text.test(name))) {
    const path = join(site, name);
    const content = readFileSync(path);
    writeFileSync(`${path}.gz`, gzipSync(content, {level: 9}));
    writeFileSync(`${path}.br`, brotliCompressSync(content, {
        params: {[constants.BROTLI_PARAM_MODE]: constants.BROTLI_MODE_TEXT,
                 [constants.BROTLI_PARAM_QUALITY]: constants.BROTLI_MAX_QUALITY,
                 [constants.BROTLI_PARAM_SIZE_HINT]: content.length},
    }));
}

// Modes that do not depend on who built it.
(function fixModes(folder) {
    chmodSync(folder, 0o755);
    for (const entry of readdirSync(folder, {withFileTypes: true})) {
        const path = join(folder, entry.name);
        if (entry.isDirectory())
            fixModes(path);
        else
            chmodSync(path, 0o644);
    }
})(site);
