// The browser version played in headless Chromium as a player would: keys,
// clicks and taps on the real page, everything found by its role and
// accessible name (the labels, which have neither, by their place in the
// layout). The site is served by its own small server on 127.0.0.1, once
// opened from disk, and once again after the network went away.
//   RIMO_SITE      the site folder (build-web/site)
//   RIMO_PAGE_PARTS
//                  the page and its style as the build writes them, before
//                  they are finished into the site (build-web/src/web)
//   RIMO_CHROMIUM  the browser
//   RIMO_SHOTS     where screenshots go

import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {cpSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, renameSync, rmSync, statSync, writeFileSync}
    from 'node:fs';
import {tmpdir} from 'node:os';
import {dirname, join, relative} from 'node:path';
import {after, before, describe, test} from 'node:test';
import {fileURLToPath, pathToFileURL} from 'node:url';
import {gzipSync} from 'node:zlib';

import puppeteer from 'puppeteer-core';

import {serve} from '../../scripts/serve.mjs';
import {firstVisit, keptOnce, proxy as slowProxy} from './proxy.mjs';
// The game's texts, as the scenario table spells them.
import {errorText, texts} from '../support/scenarios.mjs';

const site = process.env.RIMO_SITE;
const sources = join(dirname(fileURLToPath(import.meta.url)), '..', '..', 'src', 'web');
const finish = join(sources, 'finish.mjs');
const workerTemplate = join(sources, 'shell', 'sw.js');
const startScript = join(sources, 'shell', 'start.js');
const pageParts = process.env.RIMO_PAGE_PARTS;
const shots = process.env.RIMO_SHOTS ?? 'screenshots';

// The core's stored layouts (tests/support/layouttable.cpp): a control a row.
function layoutTable() {
    return readFileSync(process.env.RIMO_LAYOUT_TABLE, 'utf8').split('\n')
        .filter((line) => line.startsWith('control\t')).map((line) => {
            const [, form, name, kind, id, tab, left, top, width, height, visible, colour, face, px, bold, italic,
                   text] = line.split('\t');
            return {form, name, kind, id: +id, tab: +tab, left: +left, top: +top, width: +width, height: +height,
                    visible: visible === '1', colour: colour === '-' ? null : colour.split(',').map(Number),
                    face, px: +px, bold: bold === '1', italic: italic === '1', text};
        });
}
mkdirSync(shots, {recursive: true});

// Each window's caption, as the layouts give it.
function caption(form) {
    const line = readFileSync(process.env.RIMO_LAYOUT_TABLE, 'utf8').split('\n')
        .find((l) => l.startsWith(`form\t${form}\t`));
    assert.ok(line, `the layout table has no window ${form}`);
    return line.split('\t')[2];
}
const setupCaption = caption('TForm1');
const playCaption = caption('TForm2');
const desktop = {width: 1280, height: 800};

let browser;
let server;
let url;

before(async () => {
    ({server, url} = await serve(site));
    browser = await puppeteer.launch({
        executablePath: process.env.RIMO_CHROMIUM ?? '/usr/bin/chromium',
        headless: true,
        args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
               '--disable-component-update', '--disable-sync', '--disable-extensions'],
    });
});

after(async () => {
    await browser?.close();
    server?.closeAllConnections();
    server?.close();
});

// A fresh run of the program in a page of its own.
async function open({viewport = desktop, address = url, context, before, wait = true} = {}) {
    const page = await (context ?? browser).newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    page.errors = errors;
    // Whatever the page's security policy refuses.
    await page.evaluateOnNewDocument(() => {
        window.refused = [];
        document.addEventListener('securitypolicyviolation',
                                  (event) => window.refused.push(`${event.violatedDirective} ${event.blockedURI}`));
    });
    if (before)
        await page.evaluateOnNewDocument(before);
    await page.setViewport(viewport);
    await page.goto(address);
    if (!before && wait) {
        await windowOf(page, setupCaption);
        // The page paints its windows before the program is there; their
        // buttons wait for it.
        await page.waitForSelector('#TForm1-Button1:not([disabled])');
    }
    return page;
}

// A window (a dialog on the page) by its caption, once it shows.
async function windowOf(page, caption) {
    return page.waitForSelector(`::-p-aria([name="${caption}"][role="dialog"])`, {visible: true});
}

async function isShown(page, caption) {
    const window = await page.$(`::-p-aria([name="${caption}"][role="dialog"])`);
    return window !== null && window.isVisible();
}

const control = (page, role, name) => page.waitForSelector(`::-p-aria([name="${name}"][role="${role}"])`);
const pileField = (page) => control(page, 'textbox', 'Кількість предметів');
const limitField = (page) => control(page, 'textbox', 'По скільки брати');
const startButton = (page) => control(page, 'button', 'Розпочати гру');
const takeField = (page) => control(page, 'textbox', 'Скільки взяти');
const moveButton = (page) => control(page, 'button', 'Граємо');
// A label has no role: by its window and its name in the layout.
const label = (page, form, name) => page.$(`#${form}-${name}`);
const labelText = async (page, form, name) => (await label(page, form, name)).evaluate((e) => e.textContent);
const count = (page) => labelText(page, 'TForm2', 'Label5');
const result = (page) => labelText(page, 'TForm2', 'Label6');
const shownLabel = async (page, form, name) => (await label(page, form, name)).isVisible();

// Replaces a field's text, as typing over a selection does.
async function typeInto(field, text) {
    await field.click({clickCount: 3});
    await field.evaluate((e) => e.select());
    if (text === '')
        await field.press('Delete');
    else
        await field.type(text);
}

async function startGame(page, pile, limit) {
    await typeInto(await pileField(page), pile);
    await typeInto(await limitField(page), limit);
    await (await startButton(page)).click();
    await windowOf(page, playCaption);
}

async function take(page, text) {
    await typeInto(await takeField(page), text);
    await (await moveButton(page)).click();
}

// The open message box: its kind, title, text (as the player reads it, without
// the invisible isolation marks around typed text) and buttons.
async function box(page) {
    const dialog = await page.waitForSelector('dialog[open]', {visible: true});
    return dialog.evaluate((d) => ({
        role: d.getAttribute('role'),
        title: d.getAttribute('aria-label'),
        text: d.querySelector('.text').textContent.replaceAll(/[\u2068\u2069]/g, ''),
        buttons: [...d.querySelectorAll('.buttons button')].map((b) => b.textContent),
        icon: d.querySelector('.icon') !== null,
        focused: document.activeElement.textContent,
    }));
}

async function answer(page, button) {
    const dialog = await page.waitForSelector('dialog[open]', {visible: true});
    const buttons = await dialog.$$('.buttons button');
    for (const candidate of buttons)
        if (await candidate.evaluate((b) => b.textContent) === button)
            await candidate.click();
    await page.waitForSelector('dialog[open]', {hidden: true});
}

// Once a box has gone, the windows behind it are back, the focus with them
// (it may pass by a window's frame on its way in), and the box has left the
// page (a while after it closed).
async function windowsBack(page) {
    await page.waitForFunction(() => !document.querySelector('dialog')
        && document.querySelector('.desktop').inert === false && document.activeElement?.closest('.window')
        && !document.activeElement.matches('.window'),
    {timeout: 10000});
}

async function noBox(page) {
    return (await page.$('dialog[open]')) === null;
}

// The focus, once it has arrived: on its way into a window it passes by the
// window's frame, which never keeps it.
const focusArrived = (page) => page.waitForFunction(() => !document.activeElement?.matches('.window'),
                                                    {timeout: 10000});
const focusedId = async (page) => {
    await focusArrived(page);
    return page.evaluate(() => document.activeElement?.id ?? '');
};
const selection = (field) => field.evaluate((e) => [e.selectionStart, e.selectionEnd]);

// The program has ended: no window, and a way to start again.
async function ended(page) {
    await page.waitForSelector('.ended', {visible: true});
    assert.equal(await isShown(page, setupCaption), false);
    assert.equal(await isShown(page, playCaption), false);
    const again = await page.waitForSelector('::-p-aria([name="Почати знову"][role="link"])');
    return again;
}

async function shot(page, name) {
    await page.screenshot({path: join(shots, name)});
}

const tick = () => new Promise((done) => setTimeout(done, 150));

// A copy of the site as another build would make it: its page and script
// marked with `name`, and the site finished again as the build finishes it.
function makeBuild(folder, name) {
    const build = join(folder, name);
    cpSync(site, build, {recursive: true});
    const script = join(build, 'rimo.js');
    writeFileSync(script, `${readFileSync(script, 'utf8')}\nwindow.rimoScriptBuild = '${name}';\n`);
    const page = join(folder, `${name}.html`);
    writeFileSync(page, readFileSync(join(pageParts, 'index.html'), 'utf8')
        .replace('<title>', `<meta name="rimo-build" content="${name}">\n<title>`));
    execFileSync(process.execPath, [finish, build, page, join(pageParts, 'rimo.css'), startScript, workerTemplate]);
    return build;
}

describe('the site', () => {
    test('opens with the setup window alone, titled with the script name', async () => {
        const page = await open();
        // It plays under its own strict security policy, which refuses nothing it does: the
        // site's scripts and the page's own start; no style but the page's own.
        const policy = await page.$eval('meta[http-equiv="Content-Security-Policy"]', (m) => m.content);
        assert.match(policy, /script-src 'self' 'wasm-unsafe-eval' 'sha256-[A-Za-z0-9+/]+=*';/);
        assert.match(policy, /style-src 'sha256-[A-Za-z0-9+/]+=*';/);
        assert.equal(await page.title(), 'rimo');
        assert.equal(await isShown(page, playCaption), false);
        assert.equal(await focusedId(page), 'TForm1-Edit1');
        const frame = await (await windowOf(page, setupCaption)).boundingBox();
        assert.deepEqual([frame.x, frame.y], [0, 0]);
        await shot(page, 'setup.png');
        await startGame(page, '20', '3');
        await take(page, '4');
        await answer(page, 'OK');
        assert.deepEqual(page.errors, []);
        assert.deepEqual(await page.evaluate(() => window.refused), []);
        await page.close();
    });

    for (const [lacking, line] of [['WebAssembly', 'This browser lacks WebAssembly, which Rimo needs to run.'],
                                   ['HTMLDialogElement', 'This browser lacks the dialog element, which Rimo\'s message boxes need.']]) {
        test(`says what a browser without ${lacking} lacks`, async () => {
            const page = await open({before: `delete window.${lacking};`});
            const said = await page.waitForSelector('.unsupported:not([hidden])', {visible: true});
            assert.equal(await said.evaluate((p) => p.textContent), line);
            await page.close();
        });
    }

    test('lays both windows out as designed', async () => {
        const page = await open();
        await startGame(page, '20', '3');
        // [form, control, left, top, width, height (0: sized to its text), colour, face, px, bold, italic],
        // from the core's table: every control the page shows once a game is under way, but the result
        // (empty until the end) and the second player's indicator (hidden until the first move).
        const rows = layoutTable().filter((c) => c.visible && c.name !== 'Label6').map((c) => [
            c.form, c.name, c.left, c.top,
            c.kind === 'Label' && c.text === c.name ? 0 : c.width, c.kind === 'Label' ? 0 : c.height,
            c.colour ? `rgb(${c.colour.join(', ')})` : 'rgb(0, 0, 0)', c.face, c.px, c.bold, c.italic]);
        const cdp = await page.createCDPSession();
        await cdp.send('DOM.enable');
        await cdp.send('CSS.enable');
        const {root} = await cdp.send('DOM.getDocument');
        for (const [form, name, left, top, width, height, colour, face, px, bold, italic] of rows) {
            const what = `${form} ${name}`;
            const measured = await page.evaluate((form, name) => {
                const element = document.getElementById(`${form}-${name}`);
                const client = element.parentElement.getBoundingClientRect();
                const box = element.getBoundingClientRect();
                const style = getComputedStyle(element);
                return {left: box.left - client.left, top: box.top - client.top, width: box.width,
                        height: box.height, colour: style.color, family: style.fontFamily, size: style.fontSize,
                        weight: style.fontWeight, style: style.fontStyle};
            }, form, name);
            assert.deepEqual([measured.left, measured.top], [left, top], what);
            if (height > 0)
                assert.deepEqual([measured.width, measured.height], [width, height], what);
            else if (width > 0)
                // Labels size themselves to their text: the twin's metrics are Arial's.
                assert.ok(Math.abs(measured.width - width) <= 8, `${what} is ${measured.width} wide, designed ${width}`);
            assert.equal(measured.colour, colour, what);
            assert.ok(measured.family.replaceAll('"', '').startsWith(`${face},`), `${what}: ${measured.family}`);
            assert.equal(measured.size, `${px}px`, what);
            assert.equal(measured.weight, bold ? '700' : '400', what);
            assert.equal(measured.style, italic ? 'italic' : 'normal', what);
            // What the text is really drawn in: the face, or its metric twin.
            const {nodeId} = await cdp.send('DOM.querySelector', {nodeId: root.nodeId, selector: `#${form}-${name}`});
            const {fonts} = await cdp.send('CSS.getPlatformFontsForNode', {nodeId});
            if (fonts.length > 0) {
                const twin = face === 'Arial' ? 'Liberation Sans' : 'Liberation Sans Narrow';
                assert.ok([face, twin].includes(fonts[0].familyName), `${what} draws in ${fonts[0].familyName}`);
            }
        }
        const backgrounds = await page.evaluate(() => [...document.querySelectorAll('.client')].map(
            (c) => [getComputedStyle(c).backgroundColor, c.clientWidth, c.clientHeight]));
        assert.deepEqual(backgrounds, [['rgb(192, 220, 192)', 460, 394], ['rgb(166, 202, 240)', 446, 397]]);
        assert.deepEqual(await page.$eval('#TForm1-Label1', (e) => e.textContent.split('\n')), [
            '                 Гра Рімо . ',
            'У початковий момент в купці є N предметів. ',
            'Два гравці по черзі забирають з цієї купки',
            '     предмети (від 1 до P включно). ',
            'Переможцем вважають того, хто',
            '             примусить суперника ',
            '               зробити останній хід. ',
        ]);
        // The play window at its designed place (the page is wide enough).
        const play = await (await windowOf(page, playCaption)).boundingBox();
        assert.deepEqual([play.x, play.y], [704, 223]);
        // Fields and buttons lie above the labels; a long count runs over "предметів".
        await typeInto(await pileField(page), '-2147483647');
        await (await startButton(page)).click();
        const [countBox, itemsBox] = [await (await label(page, 'TForm2', 'Label5')).boundingBox(),
                                      await (await label(page, 'TForm2', 'Label2')).boundingBox()];
        assert.ok(countBox.x + countBox.width > itemsBox.x, 'the long count does not reach "предметів"');
        await shot(page, 'play.png');
        await page.close();
    });

    test('runs nothing behind an open box, whoever clicks', async () => {
        const page = await open();
        await startGame(page, '20', '3');
        await take(page, '4');
        assert.equal((await box(page)).text, texts.takeLimit(3));
        // A script's or an assistive technology's click reaches a button the
        // box blocks for the mouse: Start once ran inside Move's box so.
        await page.evaluate(() => {
            document.getElementById('TForm1-Edit1').value = '7';
            document.getElementById('TForm1-Button1').click();
            document.getElementById('TForm2-Button1').click();
        });
        await tick();
        assert.equal(await page.$$eval('dialog[open]', (d) => d.length), 1);
        assert.equal(await count(page), '20');
        // The box keeps working, and afterwards the same click works.
        await page.keyboard.press('Enter');
        await windowsBack(page);
        await page.evaluate(() => document.getElementById('TForm1-Button1').click());
        assert.equal(await count(page), '7');
        await page.close();
    });

    test('keeps nothing of a box once it is closed', async () => {
        const page = await open();
        await startGame(page, '20', '3');
        const opened = await page.evaluate(async () => {
            // Each box the program adds, held weakly.
            window.boxes = [];
            new MutationObserver((changes) => {
                for (const change of changes)
                    for (const node of change.addedNodes)
                        if (node.nodeName === 'DIALOG')
                            window.boxes.push(new WeakRef(node));
            }).observe(document.body, {childList: true});
            const field = document.getElementById('TForm2-Edit1');
            const move = document.getElementById('TForm2-Button1');
            for (let i = 0; i < 200; ++i) {
                field.value = '4';
                move.click();
                const box = document.querySelector('dialog[open]');
                const closed = new Promise((done) => box.addEventListener('close', done, {once: true}));
                box.close();
                await closed;
            }
            return window.boxes.length;
        });
        assert.equal(opened, 200);
        // The player goes on: the browser's own place to start Tab from no
        // longer lies in the last box, which leaves the page a while after
        // it closed.
        await (await takeField(page)).click();
        await page.waitForFunction(() => !document.querySelector('dialog'), {timeout: 10000});
        const cdp = await page.createCDPSession();
        await cdp.send('HeapProfiler.collectGarbage');
        await cdp.send('HeapProfiler.collectGarbage');
        // Every closed box is collected, the last one too.
        const alive = await page.evaluate(() => window.boxes.map((box, i) => box.deref() ? i : -1).filter((i) => i >= 0));
        assert.deepEqual(alive, []);
        assert.equal(await count(page), '20');
        await page.close();
    });

    // What a player typed, shown in the error box's English sentence: set
    // apart from it, so that no direction of the typed text's own reaches the
    // sentence, and the sentence marked as English.
    test('reports text that is no number with the typed text set apart', async () => {
        const page = await open();
        await startGame(page, '20', '3');
        await typeInto(await pileField(page), 'двадцять');
        await (await startButton(page)).click();
        assert.deepEqual(await box(page), {role: 'dialog', title: 'rimo', text: errorText(texts.invalidInteger('двадцять')),
                                           buttons: ['OK', 'Cancel'], icon: true, focused: 'OK'});
        assert.ok(await page.$eval('dialog[open] .text', (t) => t.lang === 'en'
            && t.textContent.startsWith('"\u2068двадцять\u2069" is')));
        await shot(page, 'error-box.png');
        await answer(page, 'OK');
        assert.equal(await count(page), '20');
        await page.close();
    });

    for (const how of ['Cancel', 'Escape', 'its close box']) {
        test(`ends the program by ${how} in the error box`, async () => {
            const page = await open();
            await startGame(page, '5', '2');
            await take(page, '');
            assert.equal((await box(page)).text, errorText(texts.invalidInteger('')));
            if (how === 'Cancel')
                await answer(page, 'Cancel');
            else if (how === 'Escape')
                await page.keyboard.press('Escape');
            else
                await (await page.$('dialog[open] .close')).click();
            const again = await ended(page);
            await shot(page, 'ended.png');
            // Starting again is a fresh run.
            await Promise.all([page.waitForNavigation(), again.click()]);
            await windowOf(page, setupCaption);
            assert.equal(await isShown(page, playCaption), false);
            await page.close();
        });
    }

    test('reports any other error alike (a test build fails actions on request)', async () => {
        const page = await open({address: `${url}?rimo-test-fault=vector::_M_default_append`});
        await typeInto(await pileField(page), '20');
        await typeInto(await limitField(page), '3');
        await (await startButton(page)).click();
        assert.equal((await box(page)).text, errorText('vector::_M_default_append.'));
        await answer(page, 'OK');
        assert.equal(await isShown(page, playCaption), false);
        await (await startButton(page)).click();
        await answer(page, 'Cancel');
        await ended(page);
        await page.close();
    });

    // What the program's own code throws on the page's time, after the action
    // has ended (the status line, written a moment after a move), is
    // reported as an action's error is, once, and the game goes on.
    test('reports an error the page throws after the action, as the status line says what changed', async () => {
        const page = await open();
        await startGame(page, '20', '3');
        await page.waitForFunction(() => document.querySelector('.announcement').textContent !== '');
        await page.evaluate(() => {
            const line = document.querySelector('.announcement');
            Object.defineProperty(line, 'textContent', {configurable: true, set() {
                delete line.textContent;
                throw new DOMException('The status line cannot be written.', 'NotAllowedError');
            }});
        });
        await take(page, '3');
        assert.equal((await box(page)).text, errorText('The status line cannot be written.'));
        assert.equal(await count(page), '17');
        await answer(page, 'OK');
        await windowsBack(page);
        await take(page, '2');
        await page.waitForFunction((told) => document.querySelector('.announcement').textContent === told, {},
                                   texts.status(15, texts.firstPlayer));
        assert.equal(await noBox(page), true);
        await page.close();
    });

    test('closing the play window hides it; Start shows it again where it was, as it was', async () => {
        const page = await open();
        await startGame(page, '20', '3');
        await take(page, '2');
        await typeInto(await takeField(page), 'typed');
        // Moved by its title bar first.
        const title = await page.$(`section[aria-label="${playCaption}"] .caption`);
        const at = await title.boundingBox();
        await page.mouse.move(at.x + 20, at.y + 5);
        await page.mouse.down();
        await page.mouse.move(at.x - 80, at.y + 45, {steps: 5});
        await page.mouse.up();
        const moved = await (await windowOf(page, playCaption)).boundingBox();
        assert.deepEqual([moved.x, moved.y], [704 - 100, 223 + 40]);
        await (await page.$(`section[aria-label="${playCaption}"] .close`)).click();
        assert.equal(await isShown(page, playCaption), false);
        assert.equal(await isShown(page, setupCaption), true);
        await typeInto(await pileField(page), '9');
        await (await startButton(page)).click();
        const again = await (await windowOf(page, playCaption)).boundingBox();
        assert.deepEqual([again.x, again.y], [moved.x, moved.y]);
        assert.equal(await count(page), '9');
        assert.equal(await (await takeField(page)).evaluate((e) => e.value), 'typed');
        assert.equal(await shownLabel(page, 'TForm2', 'Label4'), true);
        // Closing the setup window ends the program.
        await (await page.$(`section[aria-label="${setupCaption}"] .close`)).click();
        await ended(page);
        await page.close();
    });

    test('keeps the keyboard rules', async () => {
        const page = await open();
        await typeInto(await pileField(page), '20');
        await typeInto(await limitField(page), '345');
        await (await pileField(page)).focus();
        // Tab and Shift+Tab cycle within the window; entering a field selects it.
        for (const next of ['TForm1-Edit2', 'TForm1-Button1', 'TForm1-Edit1', 'TForm1-Edit2']) {
            await page.keyboard.press('Tab');
            assert.equal(await focusedId(page), next);
        }
        assert.deepEqual(await selection(await limitField(page)), [0, 3]);
        for (const previous of ['TForm1-Edit1', 'TForm1-Button1', 'TForm1-Edit2']) {
            await page.keyboard.down('Shift');
            await page.keyboard.press('Tab');
            await page.keyboard.up('Shift');
            assert.equal(await focusedId(page), previous);
        }
        // Enter in a field presses nothing and selects its text.
        await page.keyboard.press('End');
        await page.keyboard.press('Enter');
        await tick();
        assert.equal(await isShown(page, playCaption), false);
        assert.deepEqual(await selection(await limitField(page)), [0, 3]);
        // The first click into a field selects it all; a second places the cursor.
        const pile = await pileField(page);
        await pile.click();
        assert.deepEqual(await selection(pile), [0, 2]);
        await pile.click({offset: {x: 10, y: 10}, delay: 600});
        const [start, end] = await selection(pile);
        assert.equal(start, end);
        await typeInto(await limitField(page), '3');
        // Arrows on a button step through the tab order.
        await page.keyboard.press('Tab');
        assert.equal(await focusedId(page), 'TForm1-Button1');
        await page.keyboard.press('ArrowUp');
        assert.equal(await focusedId(page), 'TForm1-Edit2');
        await page.keyboard.press('Tab');
        await page.keyboard.press('ArrowRight');
        assert.equal(await focusedId(page), 'TForm1-Edit1');
        await page.keyboard.press('Escape');
        assert.equal(await isShown(page, setupCaption), true);
        // Enter on the focused button presses it; the play window takes the keyboard.
        await page.keyboard.down('Shift');
        await page.keyboard.press('Tab');
        await page.keyboard.up('Shift');
        await page.keyboard.press('Enter');
        await windowOf(page, playCaption);
        assert.equal(await count(page), '20');
        assert.equal(await focusedId(page), 'TForm2-Edit1');
        // Space, then Enter, on Move.
        await page.keyboard.type('2');
        await page.keyboard.press('Tab');
        await page.keyboard.press('Space');
        assert.equal(await count(page), '18');
        assert.equal(await focusedId(page), 'TForm2-Button1');
        await page.keyboard.press('ArrowUp');
        await page.keyboard.type('3');
        await page.keyboard.press('Tab');
        await page.keyboard.press('Enter');
        assert.equal(await count(page), '15');
        // After a click on Move the focus stays there: Enter moves again on
        // the emptied field, which is no number.
        await take(page, '1');
        assert.equal(await focusedId(page), 'TForm2-Button1');
        await page.keyboard.press('Enter');
        assert.equal((await box(page)).text, errorText(texts.invalidInteger('')));
        await page.keyboard.press('Enter');
        await page.waitForSelector('dialog[open]', {hidden: true});
        assert.equal(await count(page), '14');
        // The first click into the field of the other window selects its text.
        await typeInto(await takeField(page), '123');
        // A click on a label of the setup window gives the focus back to what
        // had it there last, the Start button.
        await (await label(page, 'TForm1', 'Label2')).click();
        assert.equal(await focusedId(page), 'TForm1-Button1');
        await (await takeField(page)).click();
        assert.deepEqual(await selection(await takeField(page)), [0, 3]);
        // A game ended by a click on Move disables the focused button: the
        // focus goes to the window's field, never to the page itself.
        await typeInto(await pileField(page), '2');
        await (await startButton(page)).click();
        await take(page, '1');
        assert.equal(await result(page), texts.secondWon);
        assert.equal(await focusedId(page), 'TForm2-Edit1');
        await (await label(page, 'TForm1', 'Label2')).click();
        await (await label(page, 'TForm2', 'Label2')).click();
        assert.equal(await focusedId(page), 'TForm2-Edit1');
        assert.deepEqual(page.errors, []);
        await page.close();
    });

    test('lets the keyboard go between the windows and tells a screen reader what changed', async () => {
        const page = await open();
        const status = async () => page.$eval('[role="status"]', (e) => e.textContent);
        // Said a moment after the change, apart from the windows' own events.
        const said = (text) => page.waitForFunction((text) => document.querySelector('[role="status"]').textContent
            === text, {timeout: 10000}, text);
        const described = async (caption) => (await page.accessibility.snapshot({
            root: await page.$(`section[aria-label="${caption}"]`), interestingOnly: false})).description;
        const keys = 'Інше вікно: F6. Закрити вікно: Shift+F4.';
        await startGame(page, '20', '3');
        assert.equal(await focusedId(page), 'TForm2-Edit1');
        // The play window says its count and turn once the keyboard is in
        // its field, on the line that tells what changed (a braille display
        // flashes it after the field), and is described by them only once
        // the field has been left: heard once as the window opens, and with
        // the window when it comes back.
        await said(texts.status(20, texts.firstPlayer));
        assert.equal(await described(playCaption), keys);
        // F6 and Shift+F6 (and Ctrl+F6) to the control that last had the
        // focus in the other window: no keyboard trap.
        await page.keyboard.press('F6');
        assert.equal(await focusedId(page), 'TForm1-Button1');
        assert.equal(await described(playCaption), `${texts.status(20, texts.firstPlayer)} ${keys}`);
        await page.keyboard.down('Shift');
        await page.keyboard.press('F6');
        await page.keyboard.up('Shift');
        assert.equal(await focusedId(page), 'TForm2-Edit1');
        await page.keyboard.down('Control');
        await page.keyboard.press('F6');
        await page.keyboard.up('Control');
        assert.equal(await focusedId(page), 'TForm1-Button1');
        await page.keyboard.press('F6');
        await page.keyboard.type('3');
        await page.keyboard.press('Tab');
        await page.keyboard.press('Enter');
        await said(texts.status(17, texts.secondPlayer));
        // Not out of an open box, which is modal.
        await take(page, '4');
        await box(page);
        await page.keyboard.press('F6');
        assert.equal(await page.evaluate(() => document.activeElement.closest('dialog') !== null), true);
        await page.keyboard.press('Enter');
        await windowsBack(page);
        await typeInto(await pileField(page), '2');
        await (await startButton(page)).click();
        await take(page, '1');
        await said(texts.status(1, texts.secondWon));
        assert.equal(await focusedId(page), 'TForm2-Edit1');

        // Each window's elements in the order a reader sees them; the rules
        // describe the setup window.
        const order = (form) => page.$$eval(`#${form}-Label1 ~ *, #${form}-Label1`, (all) => all.map((e) => e.dataset.control));
        // As a reader takes a window's controls: rows from the top, a row from
        // the left (controls whose middles lie within one another's height
        // share a row), every control of the layout once.
        const designed = (form) => {
            const controls = layoutTable().filter((c) => c.form === form);
            const middle = (c) => c.top + Math.trunc(c.height / 2);
            const within = (a, b) => middle(a) >= b.top && middle(a) < b.top + b.height;
            return controls.sort((a, b) => (within(a, b) || within(b, a) ? a.left - b.left : middle(a) - middle(b)))
                .map((c) => c.name);
        };
        for (const form of ['TForm1', 'TForm2'])
            assert.deepEqual(await order(form), designed(form), form);
        const setup = await page.$(`section[aria-label="${setupCaption}"]`);
        const tree = await page.accessibility.snapshot({root: setup, interestingOnly: false});
        assert.ok(tree.description.startsWith('Гра Рімо . У початковий'), tree.description);
        assert.ok(tree.description.endsWith('Інше вікно: F6. Закрити вікно: Shift+F4.'), tree.description);
        // English where the window system's words are; no banner; a close
        // box named once.
        assert.deepEqual(await page.$$eval('.close', (all) => all.map((e) => e.lang)), ['en', 'en']);
        assert.equal(await page.$('::-p-aria([role="banner"])'), null);
        const close = await page.accessibility.snapshot({root: await page.$(`section[aria-label="${setupCaption}"] .close`),
                                                        interestingOnly: false});
        assert.deepEqual([close.name, close.description ?? ''], ['Close', '']);
        // The keys a window offers, where assistive technology looks for them.
        assert.deepEqual(await page.$$eval('.window', (all) => all.map((e) => e.getAttribute('aria-keyshortcuts'))),
                         ['F6 Shift+F6', 'F6 Shift+F6']);
        assert.deepEqual(await page.$$eval('.window .close', (all) => all.map((e) => e.getAttribute('aria-keyshortcuts'))),
                         ['Shift+F4', 'Shift+F4']);
        await typeInto(await pileField(page), 'x');
        await (await startButton(page)).click();
        assert.deepEqual(await page.$$eval('dialog[open] [lang="en"]',
                                           (all) => all.map((e) => e.getAttribute('aria-label') ?? e.textContent.slice(0, 5))),
                         ['Close', '"\u2068x\u2069"', 'OK', 'Cance']);
        // The end is said, and the focus goes to the way to start again.
        await answer(page, 'Cancel');
        await ended(page);
        assert.equal(await page.evaluate(() => document.activeElement.textContent), 'Почати знову');
        assert.equal(await page.$eval('[role="alert"]', (e) => e.textContent), 'Гру завершено.');
        // Nothing of the game is left to hear.
        assert.equal(await status(), '');
        assert.deepEqual(page.errors, []);
        await page.close();
    });

    test('keeps the keyboard in the game: closing a window, Tab in a box, F6 with one window', async () => {
        const page = await open();
        // With one window shown, F6 is the browser's own: not held back.
        const f6 = () => page.evaluate(() => {
            const event = new KeyboardEvent('keydown', {key: 'F6', bubbles: true, cancelable: true});
            document.activeElement.dispatchEvent(event);
            return event.defaultPrevented;
        });
        assert.equal(await f6(), false);
        await startGame(page, '20', '3');
        assert.equal(await f6(), true);
        assert.equal(await focusedId(page), 'TForm1-Button1');
        await page.keyboard.press('F6');
        assert.equal(await focusedId(page), 'TForm2-Edit1');
        // Shift+F4 closes a window as its close box does; the keyboard goes to
        // the other window, never to the page itself.
        await page.keyboard.down('Shift');
        await page.keyboard.press('F4');
        await page.keyboard.up('Shift');
        assert.equal(await isShown(page, playCaption), false);
        assert.equal(await focusedId(page), 'TForm1-Button1');
        await (await startButton(page)).click();
        await (await windowOf(page, playCaption)).$('.close').then((close) => close.click());
        assert.equal(await isShown(page, playCaption), false);
        assert.equal(await focusedId(page), 'TForm1-Button1');
        // Tab and Shift+Tab go round a box's buttons.
        await typeInto(await pileField(page), 'x');
        await (await startButton(page)).click();
        await box(page);
        const focusedText = () => page.evaluate(() => document.activeElement.textContent);
        for (const [key, expected] of [['Tab', 'Cancel'], ['Tab', 'OK'], ['Tab', 'Cancel']])
            await page.keyboard.press(key).then(async () => assert.equal(await focusedText(), expected));
        await page.keyboard.down('Shift');
        await page.keyboard.press('Tab');
        await page.keyboard.press('Tab');
        await page.keyboard.up('Shift');
        assert.equal(await focusedText(), 'Cancel');
        // A script's click on a window's close box behind the box: one action
        // at a time holds for it too.
        await page.evaluate(() => document.querySelector('#TForm1 .close').click());
        await tick();
        assert.equal(await page.$('.ended'), null, 'the program ended behind the box');
        assert.ok(await page.$('#TForm1[data-shown]'));
        assert.equal(await page.$$eval('dialog[open]', (all) => all.length), 1);
        // The windows behind it take nothing; the line a screen reader hears
        // the game's changes from stays.
        assert.equal(await page.$eval('.desktop', (e) => e.inert), true);
        assert.ok(await page.$('::-p-aria([role="status"])'));
        await answer(page, 'OK');
        await windowsBack(page);
        assert.equal(await focusedId(page), 'TForm1-Button1');
        assert.deepEqual(page.errors, []);
        await page.close();
    });

    for (const [name, viewport] of [
        ['a wide page', {width: 1280, height: 800}],
        ['a low page', {width: 1280, height: 360}],
        ['a phone on its side', {width: 844, height: 390, isMobile: true, hasTouch: true, deviceScaleFactor: 2}],
        ['a phone upright', {width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 2}],
        ['200 % zoom on 1280 x 800', {width: 640, height: 400, deviceScaleFactor: 2}],
    ]) {
        test(`keeps what Start opens in view: ${name}`, async () => {
            const page = await open({viewport});
            await startGame(page, '20', '3');
            // The play window's title bar lies in view, and the page is not
            // scrolled sideways.
            const title = await (await page.$(`section[aria-label="${playCaption}"] .title-bar`)).boundingBox();
            assert.ok(title.y >= 0 && title.y + title.height <= viewport.height && title.x >= 0
                      && title.x + title.width <= viewport.width + 1, JSON.stringify(title));
            assert.equal(await page.evaluate(() => scrollX), 0);
            if (viewport.width >= 1000) {
                // Side by side: nothing scrolled, both title bars in view.
                assert.equal(await page.evaluate(() => scrollY), 0);
                const setup = await (await page.$(`section[aria-label="${setupCaption}"] .title-bar`)).boundingBox();
                assert.ok(setup.y >= 0, JSON.stringify(setup));
            }
            await shot(page, `start-${viewport.width}x${viewport.height}.png`);
            // Wherever the keyboard goes, the control it goes to is in view
            // (by Tab and Shift+Tab, by F6, and back from a box): whole where
            // the windows lie one above the other, scaled, and the page
            // scrolls; at least in part where they lie side by side on a
            // page that clips them.
            const stacked = await page.evaluate(
                () => getComputedStyle(document.documentElement).getPropertyValue('--layout').trim() === 'stacked');
            const inView = async (how) => {
                await focusArrived(page);
                const box = await page.evaluate(() => {
                    const rect = document.activeElement.getBoundingClientRect();
                    return {id: document.activeElement.id || document.activeElement.textContent,
                            top: rect.top, bottom: rect.bottom, left: rect.left, right: rect.right};
                });
                const whole = box.top >= 0 && box.bottom <= viewport.height + 1 && box.left >= 0
                    && box.right <= viewport.width + 1;
                const part = box.top < viewport.height && box.bottom > 0 && box.left < viewport.width && box.right > 0;
                assert.ok(stacked ? whole : part, `${how}: ${JSON.stringify(box)}`);
            };
            for (const key of ['Tab', 'Tab', 'F6', 'Tab', 'Tab', 'Tab', 'F6', 'Tab']) {
                await page.keyboard.press(key);
                await inView(key);
            }
            await page.keyboard.down('Shift');
            for (const key of ['Tab', 'F6', 'Tab']) {
                await page.keyboard.press(key);
                await inView(`Shift+${key}`);
            }
            await page.keyboard.up('Shift');
            await typeInto(await takeField(page), '9');
            await page.evaluate(() => window.scrollTo(0, 0));
            await (await moveButton(page)).focus();
            await page.keyboard.press('Enter');
            await box(page);
            await inView('the box');
            await page.keyboard.press('Enter');
            await windowsBack(page);
            await inView('back from the box');
            await page.close();
        });
    }

    test('never loses a window off the page', async () => {
        const page = await open();
        await startGame(page, '20', '3');
        const play = `section[aria-label="${playCaption}"]`;
        const drag = async (dx, dy) => {
            const at = await (await page.$(`${play} .caption`)).boundingBox();
            await page.mouse.move(at.x + 10, at.y + 5);
            await page.mouse.down();
            await page.mouse.move(at.x + 10 + dx, at.y + 5 + dy, {steps: 4});
            await page.mouse.up();
            return (await page.$(`${play} .title-bar`)).boundingBox();
        };
        for (const [edge, dx, dy] of [['bottom', 0, 2000], ['right', 2000, 0], ['left', -3000, 0], ['top', 0, -3000]]) {
            const title = await drag(dx, dy);
            // Enough of its title bar to take it again.
            const visible = Math.min(title.x + title.width, desktop.width) - Math.max(title.x, 0);
            assert.ok(visible >= 30 && title.y >= 0 && title.y + title.height <= desktop.height,
                      `dragged to the ${edge}: ${JSON.stringify(title)}`);
            await shot(page, `dragged-${edge}.png`);
        }
        // Typing into a field partly off the page scrolls nothing the player
        // cannot scroll back.
        await drag(0, 600);
        await (await takeField(page)).focus();
        await page.keyboard.type('123');
        assert.deepEqual(await page.evaluate(() => [scrollX, scrollY, document.querySelector('.desktop').scrollTop,
                                                    document.querySelector('.desktop').scrollLeft]), [0, 0, 0, 0]);
        // Narrowed, the page keeps the whole play window on it.
        await drag(0, -3000);
        await page.setViewport({width: 1000, height: 800});
        await page.waitForFunction((selector) => {
            const frame = document.querySelector(selector).getBoundingClientRect();
            return frame.right <= document.documentElement.clientWidth;
        }, {timeout: 3000}, play);
        await page.close();
    });

    test('stops a drag the browser cancels', async () => {
        const page = await open({viewport: {...desktop, hasTouch: true}});
        await startGame(page, '20', '3');
        const frame = await windowOf(page, playCaption);
        const bar = await (await frame.$('.title-bar')).boundingBox();
        const at = {x: bar.x + 60, y: bar.y + bar.height / 2};
        const place = () => frame.evaluate((e) => [e.offsetLeft, e.offsetTop]);
        const [left, top] = await place();
        const cdp = await page.createCDPSession();
        await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [at]});
        await cdp.send('Input.dispatchTouchEvent', {type: 'touchMove', touchPoints: [{x: at.x - 30, y: at.y + 20}]});
        assert.deepEqual(await place(), [left - 30, top + 20]);
        // A gesture taken over by the browser: the drag is over.
        await cdp.send('Input.dispatchTouchEvent', {type: 'touchCancel', touchPoints: []});
        await page.mouse.move(at.x - 20, at.y + 20);
        await page.mouse.move(at.x + 40, at.y + 60);
        assert.deepEqual(await place(), [left - 30, top + 20], 'the window follows the pointer after a cancelled drag');
        await page.close();
    });

    test('holds nothing of its windows once the program has ended', async () => {
        const page = await open();
        await startGame(page, '20', '3');
        await take(page, '2');
        await (await page.$('#TForm1 .close')).click();
        await ended(page);
        const held = await page.evaluate(() => {
            const values = window.RimoValues.values;
            return {
                gone: values.filter((value) => value instanceof Node && !value.isConnected).length,
                all: values.filter((value) => value !== undefined).length,
            };
        });
        assert.equal(held.gone, 0, 'handles to elements no longer on the page');
        // undefined, null, true and false, and little else.
        assert.ok(held.all <= 8, `${held.all} values held`);
        await page.close();
    });

    test('takes a megabyte pasted into a field and shows its report on the screen', async () => {
        const page = await open();
        await (await pileField(page)).focus();
        await page.evaluate(() => document.execCommand('insertText', false, '7'.repeat(1 << 20)));
        assert.equal(await (await pileField(page)).evaluate((e) => e.value.length), 1 << 20);
        await (await startButton(page)).click();
        const report = await box(page);
        // Its first 480 and last 160 characters around an ellipsis.
        const [before, after] = errorText(texts.invalidInteger('\0')).split('\0');
        assert.equal(report.text, `${before}${'7'.repeat(479)}…${'7'.repeat(137)}${after}`);
        const dialog = await (await page.$('dialog[open]')).boundingBox();
        assert.ok(dialog.x >= 0 && dialog.y >= 0 && dialog.x + dialog.width <= desktop.width
                  && dialog.y + dialog.height <= desktop.height, JSON.stringify(dialog));
        // The style sheet wraps it: copied, the text holds no break points.
        const copied = await page.evaluate(() => {
            getSelection().selectAllChildren(document.querySelector('dialog[open] .text'));
            return getSelection().toString();
        });
        assert.ok(copied.startsWith('"\u2068777') && !copied.includes('\u200b'), copied.slice(0, 40));
        await shot(page, 'long-box.png');
        await answer(page, 'OK');
        await page.close();
    });

    test('fits a phone: both windows on the screen, a game played by taps', async () => {
        const phone = {width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 2};
        const page = await open({viewport: phone});
        const tapInto = async (field, text) => {
            await field.tap();
            await field.evaluate((e) => e.select());
            await page.keyboard.type(text);
        };
        await tapInto(await pileField(page), '5');
        await tapInto(await limitField(page), '3');
        await (await startButton(page)).tap();
        await windowOf(page, playCaption);
        for (const caption of [setupCaption, playCaption]) {
            const frame = await (await windowOf(page, caption)).boundingBox();
            assert.ok(frame.x >= 0 && frame.x + frame.width <= phone.width, `${caption}: ${JSON.stringify(frame)}`);
            assert.ok(frame.y >= 0 && frame.y + frame.height <= phone.height, `${caption}: ${JSON.stringify(frame)}`);
        }
        assert.ok(await page.evaluate(() => document.documentElement.scrollWidth <= innerWidth),
                  'the page scrolls sideways');
        await tapInto(await takeField(page), '3');
        await (await moveButton(page)).tap();
        assert.equal(await count(page), '2');
        await tapInto(await takeField(page), '1');
        await (await moveButton(page)).tap();
        assert.equal(await result(page), texts.secondWon);
        await shot(page, 'phone.png');
        // A tablet: one above the other, at their designed size.
        await page.setViewport({width: 768, height: 1024, isMobile: true, hasTouch: true});
        for (const caption of [setupCaption, playCaption]) {
            const frame = await (await windowOf(page, caption)).boundingBox();
            assert.ok(frame.x >= 0 && frame.x + frame.width <= 768 && frame.y + frame.height <= 1024, caption);
        }
        await shot(page, 'tablet.png');
        await page.close();
    });

    test('lays its windows out for the page before the program runs', async () => {
        // The page as it arrives, with no script at all: the style sheet
        // alone puts the setup window where it belongs, whole on the page.
        const page = await browser.newPage();
        await page.setJavaScriptEnabled(false);
        // [viewport, where the frame lies, its narrowest and widest width]
        for (const [viewport, x, y, narrowest, widest] of [
            [desktop, 0, 0, 466, 466],
            [{width: 844, height: 390, isMobile: true, hasTouch: true}, 8, 8, 466, 466],
            // Scaled down to the page's width, less its margins, in steps.
            [{width: 390, height: 844, isMobile: true, hasTouch: true}, 8, 8, 0.95 * 374, 374],
        ]) {
            await page.setViewport(viewport);
            await page.goto(url);
            const frame = await page.$eval('#TForm1', (e) => e.getBoundingClientRect().toJSON());
            const what = `${viewport.width} x ${viewport.height}: ${JSON.stringify(frame)}`;
            assert.deepEqual([frame.x, frame.y], [x, y], what);
            assert.ok(frame.width >= narrowest - 1 && frame.width <= widest + 1, what);
            // Its buttons wait for the program.
            assert.equal(await page.$eval('#TForm1-Button1', (b) => b.disabled), true);
        }
        await page.close();
    });

    test('takes typing before the program is there, and runs no press until it is', async () => {
        // The program's compile held back for a second.
        const page = await open({before: () => {
            for (const name of ['instantiate', 'instantiateStreaming']) {
                const instantiate = WebAssembly[name];
                WebAssembly[name] = (...args) => new Promise((done) => setTimeout(done, 1000))
                    .then(() => instantiate(...args));
            }
        }});
        await page.waitForSelector('#TForm1-Edit1:focus');
        await page.keyboard.type('12');
        await page.keyboard.press('Tab');
        await page.keyboard.type('3');
        // Pressed too soon: plainly not ready, so nothing runs, now or later.
        const start = await page.$('#TForm1-Button1');
        assert.equal(await start.evaluate((b) => b.disabled), true);
        await start.click();
        await page.keyboard.press('Enter');
        await page.waitForSelector('#TForm1-Button1:not([disabled])');
        await tick();
        assert.equal(await isShown(page, playCaption), false);
        assert.equal(await page.$('dialog'), null);
        // What was typed stays, and plays.
        assert.deepEqual(await page.$$eval('#TForm1 input', (all) => all.map((e) => e.value)), ['12', '3']);
        await (await startButton(page)).click();
        await windowOf(page, playCaption);
        assert.equal(await count(page), '12');
        assert.deepEqual(page.errors, []);
        await page.close();
    });

    test('opens from disk without a server', async () => {
        const page = await open({address: pathToFileURL(join(site, 'index.html')).href});
        await startGame(page, '20', '3');
        await take(page, '3');
        assert.equal(await count(page), '17');
        assert.equal(await page.title(), 'rimo');
        assert.deepEqual(await page.evaluate(() => window.refused), []);
        await page.close();
    });

    test('loads again with the server gone, once visited', async () => {
        // A server of its own, stopped once the site is kept: the browser's
        // offline emulation does not cover the service worker's own fetches.
        const own = await serve(site);
        const stop = () => {
            own.server.closeAllConnections();
            return new Promise((done) => own.server.close(done));
        };
        const context = await browser.createBrowserContext();
        try {
            const page = await open({context, address: own.url});
            const kept = await keptOnce(page);
            assert.deepEqual(kept.map((address) => new URL(address).pathname).sort(),
                             ['/', '/icons/rimo-16.png', '/icons/rimo-32.png', '/manifest.webmanifest', '/rimo.js',
                              '/rimo.wasm']);
            await page.reload();
            await page.goto(`${own.url}?again=1`);
            assert.deepEqual((await keptOnce(page)).sort(), kept.sort(), 'a query string added an entry');
            await stop();
            await page.reload();
            await windowOf(page, setupCaption);
            await startGame(page, '20', '3');
            assert.equal(await count(page), '20');
            assert.deepEqual(page.errors, []);
        } finally {
            await context.close();
            await stop();
        }
    });

    test('never mixes two builds, however slow the network', async () => {
        // Build A served and kept; build B deployed, its script answering
        // only after six seconds. Each build marks its page and its script.
        const folder = mkdtempSync(join(tmpdir(), 'rimo-builds-'));
        const builds = {A: makeBuild(folder, 'A'), B: makeBuild(folder, 'B')};
        const servers = {A: await serve(builds.A), B: await serve(builds.B)};
        const proxy = await slowProxy();
        proxy.upstream = servers.A.url;
        const context = await browser.createBrowserContext();
        const ofOneBuild = async (page) => {
            await page.waitForSelector('#TForm1-Button1:not([disabled])', {timeout: 20000});
            const marks = await page.evaluate(() => ({
                page: document.querySelector('meta[name="rimo-build"]').content,
                script: window.rimoScriptBuild,
            }));
            assert.equal(marks.page, marks.script, `a page of build ${marks.page} ran the script of ${marks.script}`);
            return marks.page;
        };
        try {
            const page = await open({context, address: proxy.url, wait: false});
            assert.equal(await ofOneBuild(page), 'A');
            await keptOnce(page);
            const keptOfA = await page.evaluate(() => caches.keys());
            assert.equal(keptOfA.length, 1);

            proxy.upstream = servers.B.url;
            proxy.slow = /^\/rimo\.js/;
            for (let load = 0; load < 2; ++load) {
                await page.reload({waitUntil: 'domcontentloaded'});
                assert.equal(await ofOneBuild(page), 'B', `load ${load + 1} after the deploy`);
            }
            // B's worker kept B whole in a cache of its own, A's still there
            // while a page of A's worker is open.
            const waiting = await page.waitForFunction(async (old) => {
                const names = await caches.keys();
                const added = names.find((name) => !old.includes(name));
                return added && (await (await caches.open(added)).keys()).length >= 6 && names;
            }, {timeout: 30000}, keptOfA);
            const keptOfB = (await waiting.jsonValue()).filter((name) => !keptOfA.includes(name));
            assert.equal(keptOfB.length, 1);
            const unit = await page.evaluate(async (name) => {
                const cache = await caches.open(name);
                const page = await (await cache.match('./')).text();
                const script = await (await cache.match(
                    (await cache.keys()).find((request) => request.url.includes('rimo.js')))).text();
                return {page: /name="rimo-build" content="(.)"/.exec(page)[1], script: /rimoScriptBuild = '(.)'/.exec(script)[1]};
            }, keptOfB[0]);
            assert.deepEqual(unit, {page: 'B', script: 'B'});

            // Once no page of A's is open, B's worker takes over and A's cache
            // goes; offline, B's kept copy plays.
            await page.close();
            proxy.slow = null;
            const again = await open({context, address: proxy.url, wait: false});
            assert.equal(await ofOneBuild(again), 'B');
            await again.waitForFunction(async (names) => JSON.stringify(await caches.keys()) === JSON.stringify(names),
                                        {}, keptOfB);
            proxy.upstream = null;
            await again.reload({waitUntil: 'domcontentloaded'});
            assert.equal(await ofOneBuild(again), 'B');
            await again.close();
        } finally {
            await context.close();
            proxy.close();
            for (const {server} of Object.values(servers)) {
                server.closeAllConnections();
                server.close();
            }
            rmSync(folder, {recursive: true, force: true});
        }
    });

    test('carries every character to the page and back: a NUL, a lone surrogate, four bytes', async () => {
        const typed = 'a\u0000b\uD800c\uDC00😀';
        const page = await open();
        await startGame(page, '20', '3');
        for (const field of ['TForm1-Edit1', 'TForm1-Edit2', 'TForm2-Edit1']) {
            await page.evaluate((id, text) => {
                document.getElementById(id).value = text;
            }, field, typed);
            if (field === 'TForm2-Edit1')
                await (await moveButton(page)).click();
            else
                await (await startButton(page)).click();
            assert.equal((await box(page)).text, errorText(texts.invalidInteger(typed)), field);
            await answer(page, 'OK');
            assert.equal(await page.evaluate((id) => document.getElementById(id).value, field), typed, field);
            await page.evaluate((id) => {
                document.getElementById(id).value = id === 'TForm1-Edit1' ? '20' : '3';
            }, field);
        }
        await page.close();
        // The title, from the script's name, is a path's letters.
        const folder = mkdtempSync(join(tmpdir(), 'rimo-named-'));
        try {
            cpSync(site, folder, {recursive: true});
            renameSync(join(folder, 'rimo.js'), join(folder, 'гра😀.js'));
            const index = join(folder, 'index.html');
            writeFileSync(index, readFileSync(index, 'utf8').replace('src="rimo.js', 'src="гра😀.js'));
            const named = await open({address: pathToFileURL(index).href});
            assert.equal(await named.title(), 'гра😀');
            await named.close();
        } finally {
            rmSync(folder, {recursive: true, force: true});
        }
    });

    test('fetches its WebAssembly once, from the page\'s head, and plays from a host that mislabels it', async () => {
        for (const mislabelled of [false, true]) {
            // A first visit: nothing kept, no service worker.
            const context = await browser.createBrowserContext();
            const page = await context.newPage();
            const fetched = [];
            await page.setRequestInterception(true);
            page.on('request', async (request) => {
                const path = new URL(request.url()).pathname;
                if (path === '/rimo.wasm')
                    fetched.push(request.initiator()?.type);
                if (!mislabelled || path !== '/rimo.wasm')
                    return request.continue();
                // As a host that knows no type for it sends it.
                const body = readFileSync(join(site, 'rimo.wasm'));
                return request.respond({status: 200, contentType: 'application/octet-stream', body});
            });
            await page.goto(url);
            await page.waitForSelector('#TForm1-Button1:not([disabled])');
            if (mislabelled) {
                // Not compiled as it streamed in: fetched again and compiled from its bytes.
                assert.equal(fetched.length, 2, JSON.stringify(fetched));
            } else {
                assert.equal(fetched.length, 1, JSON.stringify(fetched));
            }
            await context.close();
        }
    });

    test('arrives compressed, with its policy as a header that keeps it out of frames', async () => {
        const page = await browser.newPage();
        const answers = new Map();
        page.on('response', (response) => answers.set(new URL(response.url()).pathname, response.headers()));
        await page.goto(url);
        await page.waitForSelector('#TForm1-Button1:not([disabled])');
        for (const path of ['/', '/rimo.js', '/rimo.wasm']) {
            assert.equal(answers.get(path)?.['content-encoding'], 'br', path);
            assert.equal(answers.get(path)?.vary, 'Accept-Encoding', path);
        }
        // Its style comes with the page, not one request later.
        assert.deepEqual([...answers.keys()].filter((path) => path.endsWith('.css')), []);
        assert.match(answers.get('/')['content-security-policy'], /frame-ancestors 'none'/);
        // Framed, by a page of its own site even, it does not load.
        await page.evaluate((address) => {
            const frame = document.createElement('iframe');
            frame.src = address;
            document.body.append(frame);
            return new Promise((done) => frame.addEventListener('load', done, {once: true}));
        }, url);
        const framed = page.frames().find((frame) => frame !== page.mainFrame());
        assert.equal(await framed.$('#TForm1'), null, 'the page loaded in a frame');
        await page.close();
    });

    test('passes axe-core in every state: only the designed colours stand out too little, and none when asked', async () => {
        const axeSource = readFileSync(join(dirname(fileURLToPath(import.meta.url)), 'node_modules', 'axe-core',
                                            'axe.min.js'), 'utf8');
        // The colours the layouts were designed with, some of which stand out
        // less than WCAG's 4.5:1 from their ground: the rules' green, the red
        // count, result line and Move caption.
        const designed = ['#TForm1-Label1', '#TForm2-Label5', '#TForm2-Label6', '#TForm2-Button1'];
        const check = async (page, state, allowDesigned) => {
            // Run as the page's own script would be, past its policy.
            await page.evaluate(axeSource);
            const violations = await page.evaluate(() => axe.run(document, {resultTypes: ['violations']})
                .then((results) => results.violations.map((violation) => ({
                    id: violation.id, targets: violation.nodes.map((node) => node.target.join(' ')),
                }))));
            const left = violations.map((violation) => ({
                ...violation,
                targets: violation.targets.filter((target) => !(allowDesigned && violation.id === 'color-contrast'
                                                                 && designed.includes(target))),
            })).filter((violation) => violation.targets.length > 0);
            assert.deepEqual(left, [], `${state}: ${JSON.stringify(left)}`);
        };
        const states = async (viewport, contrast) => {
            const page = await open({viewport});
            if (contrast) {
                const cdp = await page.createCDPSession();
                await cdp.send('Emulation.setEmulatedMedia', {features: [{name: 'prefers-contrast', value: 'more'}]});
            }
            const name = `${viewport.width}x${viewport.height}${contrast ? ', more contrast' : ''}`;
            await check(page, `first load, ${name}`, !contrast);
            await startGame(page, '20', '3');
            await check(page, `both windows, ${name}`, !contrast);
            await take(page, '4');
            await box(page);
            await check(page, `the refusal, ${name}`, !contrast);
            await answer(page, 'OK');
            await take(page, 'x');
            await box(page);
            await check(page, `the error box, ${name}`, !contrast);
            await answer(page, 'Cancel');
            await ended(page);
            await check(page, `the end, ${name}`, !contrast);
            await page.close();
        };
        for (const viewport of [desktop, {width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 2},
                                {width: 844, height: 390, isMobile: true, hasTouch: true, deviceScaleFactor: 2},
                                {width: 640, height: 400, deviceScaleFactor: 2}])
            await states(viewport, false);
        await states(desktop, true);
    });

    test('keeps every frame, control and focus visible in forced colours', async () => {
        const page = await open();
        // Windows' contrast themes force the system's colours.
        const cdp = await page.createCDPSession();
        await cdp.send('Emulation.setEmulatedMedia', {features: [{name: 'forced-colors', value: 'active'}]});
        await startGame(page, '20', '3');
        // The active window's frame in the highlight's colour, the other's in
        // the text's; the focused field ringed.
        const frames = await page.$$eval('.window', (all) => all.map((e) => getComputedStyle(e).borderTopColor));
        assert.notEqual(frames[0], frames[1]);
        assert.equal(await focusedId(page), 'TForm2-Edit1');
        assert.notEqual(await page.$eval('#TForm2-Edit1', (e) => getComputedStyle(e).outlineStyle), 'none');
        await shot(page, 'forced-colours.png');
        await take(page, 'x');
        await box(page);
        await shot(page, 'forced-colours-box.png');
        await page.close();
    });

    test('downloads on a first visit little more than the page itself needs', async () => {
        const {page, all, log} = await firstVisit(browser, url);
        console.log(`first visit: ${all} B, the page itself ${page} B, ${log.length} requests`);
        assert.ok(all <= 1.2 * page, `a first visit took ${all} B, the page itself ${page} B`);
        const paths = log.map((entry) => entry.path);
        assert.ok(!paths.some((path) => path.startsWith('/fonts/')), 'fonts the page does not use');
        assert.ok(!paths.includes('/icons/rimo-256.png'), 'the largest icon');
        for (const program of ['/rimo.js', '/rimo.wasm'])
            assert.equal(paths.filter((path) => path.split('?')[0] === program).length, 1, `${program} twice`);
    });

    test('keeps to its size budget', () => {
        // Gzipped, as a server sends it: the program (its script and its
        // WebAssembly), the rest of the site without the fonts, and the
        // fonts. The build's compressed copies, and the WebAssembly again as
        // a script for a page opened from a file, are the same bytes again.
        const files = [];
        const walk = (dir) => {
            for (const name of readdirSync(dir)) {
                const path = join(dir, name);
                if (statSync(path).isDirectory())
                    walk(path);
                else
                    files.push([relative(site, path), gzipSync(readFileSync(path), {level: 9}).length]);
            }
        };
        walk(site);
        const sum = (filter) => files.filter(([path]) => filter(path) && !/\.(gz|br)$|^rimo\.wasm\.js$/.test(path))
            .reduce((total, [, size]) => total + size, 0);
        const program = sum((path) => path === 'rimo.js' || path === 'rimo.wasm');
        const shell = sum((path) => !path.startsWith('fonts/'));
        const fonts = sum((path) => path.startsWith('fonts/'));
        console.log(`gzipped: the program ${program} B, the site without fonts ${shell} B, fonts ${fonts} B`);
        assert.ok(program <= 40 * 1024, `the program is ${program} B gzipped`);
        assert.ok(shell <= 80 * 1024, `the site without fonts is ${shell} B gzipped`);
        assert.ok(fonts <= 320 * 1024, `the fonts are ${fonts} B gzipped`);
    });
});
