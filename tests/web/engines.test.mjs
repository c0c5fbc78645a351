// The site's scenarios played as a player plays them, in one engine at a
// time (RIMO_ENGINE: chromium, firefox or webkit; engines.mjs starts it):
// first load on a desktop and on a phone upright and sideways, every scenario
// of the game's table (tests/rules/scenarios.h: a whole game, the refusal, the
// error box with OK, Cancel and Escape…), an error the page throws in Start or
// Move, the keyboard alone
// (Tab and Shift+Tab round a window and a box, F6, Shift+F4), dragging a
// window, from disk, and again offline after one visit. After each, neither
// the console nor the page has an error or a warning of its own.
//   RIMO_SITE      the site folder (build-web/site)
//   RIMO_SHOTS     where screenshots go (ENGINE-NAME.png)
//
// What an engine cannot do here is said where it is left out: WebKitGTK
// emulates no phone (its window takes the phone's size, with a mouse) and
// no more contrast, and under WebDriver its MiniBrowser writes none of its
// console's messages anywhere a test can read them: there uncaught errors
// are seen in each scenario, and the console once more with no driver.

import assert from 'node:assert/strict';
import {isDeepStrictEqual} from 'node:util';
import {mkdirSync} from 'node:fs';
import {join} from 'node:path';
import {after, afterEach, before, describe, test} from 'node:test';
import {pathToFileURL} from 'node:url';

import puppeteer from 'puppeteer-core';

import {serve} from '../../scripts/serve.mjs';
// The game's scenarios and texts, written once (tests/rules/scenarios.h).
import {errorText, scenarios, texts} from '../support/scenarios.mjs';
import {chromiumArgs, launch, startXvfb} from './engines.mjs';

const engineName = process.env.RIMO_ENGINE ?? 'chromium';
const site = process.env.RIMO_SITE;
const shots = process.env.RIMO_SHOTS ?? 'screenshots';
mkdirSync(shots, {recursive: true});

const desktop = {width: 1280, height: 800};
const phoneUpright = {width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 2};
const phoneSideways = {width: 844, height: 390, isMobile: true, hasTouch: true, deviceScaleFactor: 2};

let engine;
let server;
let url;

before(async () => {
    ({server, url} = await serve(site));
    engine = await launch(engineName);
});

// Every page a test opened, closed however it ended.
const pages = [];

afterEach(async () => {
    for (const page of pages.splice(0))
        await page.close().catch(() => {});
});

after(async () => {
    await engine?.close();
    server?.closeAllConnections();
    server?.close();
});

const pause = (milliseconds) => new Promise((done) => setTimeout(done, milliseconds));

// Until `fn` (run in the page) is true, 15 s at most.
async function until(page, fn, ...args) {
    const deadline = Date.now() + 15000;
    for (;;) {
        const value = await page.evaluate(fn, ...args);
        if (value)
            return value;
        if (Date.now() > deadline)
            throw new Error(`never came true in the page: ${fn}`);
        await pause(50);
    }
}

// A fresh run of the program: once its buttons work.
async function open(viewport = desktop, address = url) {
    const page = await engine.newPage(viewport);
    pages.push(page);
    await page.goto(address);
    await until(page, () => document.getElementById('TForm1-Button1')?.disabled === false);
    return page;
}

// Whatever the console and the page said that is not right.
async function quiet(page) {
    await page.evaluate(() => true);
    assert.deepEqual(page.errors, [], 'uncaught errors');
    assert.deepEqual(page.console, [], 'errors and warnings in the console');
}

const focused = (page) => page.evaluate(() => document.activeElement?.id || document.activeElement?.textContent || '');
const shown = (page, form) => page.evaluate((form) => document.getElementById(form).checkVisibility({visibilityProperty: true}), form);
const count = (page) => page.evaluate(() => document.getElementById('TForm2-Label5').textContent);
const fieldValue = (page, id) => page.evaluate((id) => document.getElementById(id).value, id);

// Replaces a field's text as a player does: a click into it, everything in
// it selected, and the new text typed over it.
async function typeInto(page, id, text) {
    await page.click(`#${id}`);
    await page.evaluate((id) => document.getElementById(id).select(), id);
    if (text === '')
        await page.press('Delete');
    else
        await page.type(text);
    await until(page, (id, text) => document.getElementById(id).value === text, id, text);
}

async function startGame(page, pile, limit) {
    await typeInto(page, 'TForm1-Edit1', pile);
    await typeInto(page, 'TForm1-Edit2', limit);
    await page.click('#TForm1-Button1');
    await until(page, () => document.getElementById('TForm2').checkVisibility({visibilityProperty: true}));
}

async function take(page, text) {
    await typeInto(page, 'TForm2-Edit1', text);
    await page.click('#TForm2-Button1');
}

// The open box: its text as read (without the isolation marks around typed
// text), its buttons and which has the focus.
async function box(page) {
    await until(page, () => document.querySelector('dialog[open]')?.checkVisibility({visibilityProperty: true}));
    return page.evaluate(() => {
        const dialog = document.querySelector('dialog[open]');
        return {
            text: dialog.querySelector('.text').textContent.replaceAll(/[\u2068\u2069]/g, ''),
            buttons: [...dialog.querySelectorAll('.buttons button')].map((button) => button.textContent),
            icon: dialog.querySelector('.icon') !== null,
            focused: document.activeElement.textContent,
        };
    });
}

// The box answered: gone, the windows behind it back, and the focus on a
// control of one of them again (it follows the box once the page has been
// drawn without it, and may pass by the window's frame on its way in).
const boxGone = (page) => until(page, () => !document.querySelector('dialog[open]')
    && !document.querySelector('.desktop')?.inert && document.activeElement?.closest('.window')
    && !document.activeElement.matches('.window'));

// Makes one of the page's own operations throw, once: `what` is the focus
// of an element, the text of a node or the value of a field, written; on
// the element of that id or in it, or any. What it throws: a TypeError, a
// DOMException or (a script may throw anything) a plain text.
function failOnce(what, id, thrown) {
    const [owner, name, written] = {focus: [HTMLElement.prototype, 'focus', false],
                                    textContent: [Node.prototype, 'textContent', true],
                                    value: [HTMLInputElement.prototype, 'value', true]}[what];
    const own = Object.getOwnPropertyDescriptor(owner, name);
    const original = written ? own.set : own.value;
    Object.defineProperty(owner, name, {...own, [written ? 'set' : 'value']: function (...values) {
        if (id && !this.closest?.(`#${id}`))
            return original.apply(this, values);
        Object.defineProperty(owner, name, own);
        throw {TypeError: () => new TypeError(thrown.message),
               DOMException: () => new DOMException(thrown.message, 'NotAllowedError'),
               text: () => thrown.message}[thrown.kind]();
    }});
}

// The play window as the player sees it, its hidden texts included.
const playWindow = (page) => page.evaluate(() => ({
    shown: document.getElementById('TForm2').checkVisibility({visibilityProperty: true}),
    count: document.getElementById('TForm2-Label5').textContent,
    result: document.getElementById('TForm2-Label6').textContent,
    field: document.getElementById('TForm2-Edit1').value,
}));

async function ended(page) {
    await until(page, () => document.querySelector('.ended')?.checkVisibility({visibilityProperty: true}));
    assert.equal(await page.evaluate(() => document.querySelector('.desktop')), null);
    assert.equal(await focused(page), 'Почати знову');
}

// The play window as the scenarios have it: each control the row gives, by
// its id in the layout (the page's element TForm2-NAME), read as the row
// reads it; null while the window is not shown.
const playState = (page, want) => page.evaluate((want) => {
    const shown = (element) => element.checkVisibility({visibilityProperty: true});
    if (!shown(document.getElementById('TForm2')))
        return null;
    const seen = {};
    for (const [name, wanted] of Object.entries(want ?? {})) {
        const element = document.getElementById(`TForm2-${name}`);
        const read = {text: () => (element.localName === 'input' ? element.value : element.textContent),
                      shown: () => shown(element), enabled: () => !element.disabled};
        seen[name] = element ? Object.fromEntries(Object.keys(wanted).map((property) => [property, read[property]()]))
                             : 'no such element';
    }
    return seen;
}, want);

// Plays a scenario as a player does (a click into a field, its text typed
// over, a click on the button; a box's button clicked, or Escape) and checks
// what follows each step: the box and where its focus is, the play window
// behind it or after it, what a screen reader is told (the play window's
// description or the line that says what changed), the end. After a box is
// answered the focus is back on the button pressed before it. `extra(step,
// index)` checks what a test sees beyond the table.
async function replay(page, played, extra = async () => {}) {
    let pressed;
    for (const [index, step] of played.steps.entries()) {
        const where = `${played.name}, step ${index + 1}`;
        if (step.action === 'start') {
            await typeInto(page, 'TForm1-Edit1', step.first);
            await typeInto(page, 'TForm1-Edit2', step.second);
            await page.click((pressed = '#TForm1-Button1'));
        } else if (step.action === 'take') {
            await typeInto(page, 'TForm2-Edit1', step.first);
            await page.click((pressed = '#TForm2-Button1'));
        } else if (step.first === 'Escape') {
            await page.press('Escape');
        } else {
            await page.click(`dialog[open] .${step.first === 'OK' ? 'ok' : 'cancel'}`);
        }
        if (step.ended) {
            await ended(page);
            await extra(step, index);
            continue;
        }
        if (step.box) {
            assert.deepEqual(await box(page), {...step.box, focused: step.box.buttons[0]}, where);
            // A dialog, titled as the program is.
            assert.deepEqual(await page.evaluate(() => ['role', 'aria-label'].map(
                (name) => document.querySelector('dialog[open]').getAttribute(name))), ['dialog', 'rimo'], where);
            assert.equal(await page.evaluate(() => document.querySelector('.desktop').inert), true, where);
        } else if (step.action === 'answer') {
            await boxGone(page);
            assert.equal(await focused(page), pressed.slice(1), where);
        }
        const deadline = Date.now() + 15000;
        while (!isDeepStrictEqual(await playState(page, step.play), step.play) && Date.now() < deadline)
            await pause(50);
        assert.deepEqual(await playState(page, step.play), step.play, where);
        if (step.told) {
            await until(page, (told) => ['#TForm2-state', '[role="status"]'].some(
                (selector) => document.querySelector(selector).textContent === told), step.told);
        }
        await extra(step, index);
    }
}

describe(`the site in ${engineName}`, () => {
    for (const [name, viewport] of [['a desktop', desktop], ['a phone upright', phoneUpright],
                                    ['a phone on its side', phoneSideways]]) {
        test(`opens on ${name} with the setup window alone, ready to type in`, async () => {
            const page = await open(viewport);
            const [width, height] = await page.evaluate(() => [innerWidth, innerHeight]);
            // MiniBrowser's window is never narrower than its tool bar, 447
            // pixels: a phone upright is that wide there, still narrower than
            // a window, so the page scales it down all the same.
            if (engineName === 'webkit' && width > viewport.width)
                assert.ok(width < 466 && height === viewport.height, `${width} x ${height}`);
            else
                assert.deepEqual([width, height], [viewport.width, viewport.height]);
            assert.equal(await page.evaluate(() => document.title), 'rimo');
            assert.equal(await shown(page, 'TForm1'), true);
            assert.equal(await shown(page, 'TForm2'), false);
            assert.equal(await focused(page), 'TForm1-Edit1');
            // The whole setup window lies on the page, scaled down where the
            // page is narrower than it.
            const frame = await page.rectOf('#TForm1');
            await page.screenshot(join(shots, `${engineName}-start-${viewport.width}x${viewport.height}.png`));
            assert.ok(frame.left >= 0 && frame.right <= width + 1, JSON.stringify(frame));
            await startGame(page, '20', '3');
            // Taken as the player sees it once the focus is in the take field
            // (it may pass by the window's frame on its way in).
            await until(page, () => document.activeElement?.id === 'TForm2-Edit1');
            await page.screenshot(join(shots, `${engineName}-play-${viewport.width}x${viewport.height}.png`));
            await quiet(page);
            });
    }

    for (const played of scenarios) {
        test(`plays: ${played.name}`, async () => {
            const page = await open();
            await replay(page, played, async (step, index) => {
                const last = index === played.steps.length - 1;
                if (step.box && played.steps[index + 1]?.first === 'OK')
                    await page.screenshot(join(shots, `${engineName}-${step.box.buttons.length > 1 ? 'error-box' : 'refusal'}.png`));
                if (last && step.play?.result) {
                    // The focus never falls to the page itself.
                    assert.equal(await focused(page), 'TForm2-Edit1');
                    await page.screenshot(join(shots, `${engineName}-play-over.png`));
                }
            });
            await quiet(page);
        });
    }

    // The play window opens with the focus on its way into the field: what
    // the player types at once lands there all the same, as it does once
    // the focus has arrived.
    test('keeps every digit typed as the play window opens', async () => {
        const page = await open();
        await typeInto(page, 'TForm1-Edit1', '20');
        await typeInto(page, 'TForm1-Edit2', '3');
        await page.press('Tab');
        await page.press('Enter');
        await page.type('3');
        await until(page, () => document.getElementById('TForm2-Edit1').value === '3');
        await page.press('Tab');
        await page.press('Enter');
        await until(page, () => document.getElementById('TForm2-Label5').textContent === '17');
        await quiet(page);
    });

    // An error the page throws in an action, as a browser extension, an old
    // engine or a mistake of the program's own could: the action ends at the
    // step that failed, the error box says the error's message, and its
    // answers do what they do for a number that is none. `behind`: the play
    // window behind the box; `focus`: the window, or the control, that has
    // the keyboard once OK is pressed.
    for (const {name, action, fail, report, behind, focus} of [
        {name: 'the clicked Start button takes no focus', action: 'Start',
         fail: ['focus', null, {kind: 'TypeError', message: 'focus refused'}], report: 'focus refused.',
         behind: {shown: false, count: 'Label5', result: 'Label6', field: ''}, focus: 'TForm1'},
        {name: 'the count cannot be written as Start draws the play window', action: 'Start',
         fail: ['textContent', 'TForm2-Label5', {kind: 'DOMException', message: 'The count cannot be written.'}],
         report: 'The count cannot be written.',
         behind: {shown: false, count: 'Label5', result: 'Label6', field: ''}, focus: 'TForm1'},
        {name: 'the play window takes no focus as Start shows it', action: 'Start',
         fail: ['focus', 'TForm2', {kind: 'TypeError', message: 'no focus here'}], report: 'no focus here.',
         behind: {shown: true, count: '20', result: '', field: ''}, focus: 'TForm2-Edit1'},
        {name: 'the field cannot be emptied after a take', action: 'Move',
         fail: ['value', 'TForm2-Edit1', {kind: 'text', message: 'read-only'}], report: 'read-only.',
         behind: {shown: true, count: '17', result: '', field: '3'}, focus: 'TForm2-Button1'},
    ]) {
        test(`reports an error of the page's in ${action}: ${name}; OK goes on, Cancel ends`, async () => {
            const page = await open();
            await typeInto(page, 'TForm1-Edit1', '20');
            await typeInto(page, 'TForm1-Edit2', '3');
            if (action === 'Move')
                await startGame(page, '20', '3');
            const act = async () => {
                await page.evaluate(failOnce, ...fail);
                if (action === 'Start')
                    await page.click('#TForm1-Button1');
                else
                    await take(page, '3');
            };
            await act();
            assert.deepEqual(await box(page), {text: errorText(report), buttons: ['OK', 'Cancel'], icon: true,
                                               focused: 'OK'});
            assert.equal(await page.evaluate(() => document.querySelector('.desktop').inert), true);
            assert.deepEqual(await playWindow(page), behind);
            await page.click('dialog[open] .ok');
            await boxGone(page);
            assert.ok(await page.evaluate((focus) => document.activeElement.id === focus
                || document.getElementById(focus).contains(document.activeElement), focus),
                      `the keyboard is in ${focus}, not in ${await focused(page)}`);
            // The game goes on from where the action ended, and a later
            // Start starts another.
            if (action === 'Move') {
                await take(page, '2');
                await until(page, () => document.getElementById('TForm2-Label5').textContent === '15');
            }
            await startGame(page, '12', '3');
            assert.equal(await count(page), '12');
            await take(page, '2');
            await until(page, () => document.getElementById('TForm2-Label5').textContent === '10');
            // The same error again, answered with Cancel, ends the program.
            await act();
            assert.equal((await box(page)).text, errorText(report));
            await page.click('dialog[open] .cancel');
            await ended(page);
            await quiet(page);
        });
    }

    test('plays by keyboard alone: Tab and Shift+Tab go round a window and a box, F6 and Shift+F4', async () => {
        const page = await open();
        await page.type('20');
        for (const next of ['TForm1-Edit2', 'TForm1-Button1', 'TForm1-Edit1', 'TForm1-Edit2']) {
            await page.press('Tab');
            assert.equal(await focused(page), next);
        }
        await page.type('3');
        for (const previous of ['TForm1-Edit1', 'TForm1-Button1', 'TForm1-Edit2']) {
            await page.press('Tab', {shift: true});
            assert.equal(await focused(page), previous);
        }
        // Enter in a field presses nothing and selects its text.
        await page.press('Enter');
        await pause(150);
        assert.equal(await shown(page, 'TForm2'), false);
        assert.deepEqual(await page.evaluate(() => [document.activeElement.selectionStart,
                                                    document.activeElement.selectionEnd]), [0, 1]);
        // The arrows step from a button; Enter on it presses it.
        await page.press('Tab');
        await page.press('ArrowUp');
        assert.equal(await focused(page), 'TForm1-Edit2');
        await page.press('Tab');
        await page.press('Enter');
        await until(page, () => document.activeElement.id === 'TForm2-Edit1');
        // Shift+Tab stays in the play window, both ways round.
        await page.press('Tab', {shift: true});
        assert.equal(await focused(page), 'TForm2-Button1');
        await page.press('Tab', {shift: true});
        assert.equal(await focused(page), 'TForm2-Edit1');
        await page.type('2');
        await page.press('Tab');
        await page.press('Space');
        await until(page, () => document.getElementById('TForm2-Label5').textContent === '18');
        // Round a box's buttons, never out of it; F6 stays in it too.
        await page.press('ArrowUp');
        await page.type('x');
        await page.press('Tab');
        await page.press('Enter');
        assert.equal((await box(page)).focused, 'OK');
        for (const [shift, expected] of [[false, 'Cancel'], [false, 'OK'], [true, 'Cancel'], [true, 'OK']]) {
            await page.press('Tab', {shift});
            assert.equal(await focused(page), expected, `${shift ? 'Shift+' : ''}Tab in the box`);
        }
        await page.press('F6');
        assert.equal(await focused(page), 'OK');
        await page.press('Enter');
        await boxGone(page);
        assert.equal(await focused(page), 'TForm2-Button1');
        // F6 and Shift+F6 to the other window; Shift+F4 closes this one. The
        // focus enters a window by way of its frame.
        const arrives = (id) => until(page, (id) => document.activeElement?.id === id, id);
        await page.press('F6');
        await arrives('TForm1-Button1');
        await page.press('F6', {shift: true});
        await arrives('TForm2-Button1');
        await page.press('F4', {shift: true});
        await until(page, () => !document.getElementById('TForm2').checkVisibility({visibilityProperty: true}));
        await arrives('TForm1-Button1');
        await quiet(page);
    });

    // However a window is clicked, the keyboard stays in it, as on a desktop,
    // where a click on a window activates it: on a disabled button (which
    // some engines send no event), a label, the caption, the bare client
    // area. A click beside both windows may leave it on the page; Tab,
    // Shift+Tab and F6 bring it back to the window last used.
    test('keeps the focus in a window wherever it is clicked, and brings it back from the page', async () => {
        const page = await open();
        await startGame(page, '2', '3');
        await take(page, '2');
        await until(page, () => document.getElementById('TForm2-Button1').disabled);
        assert.equal(await focused(page), 'TForm2-Edit1');
        const inside = async (selector) => {
            const box = await page.rectOf(selector);
            return {x: Math.round(box.right - 6), y: Math.round(box.bottom - 6)};
        };
        // The focus may pass by the frame on its way in: once it is on `id`
        // (or never, 15 s later), where it is.
        const focusedIn = async (id) => {
            await until(page, (id) => document.activeElement?.id === id, id).catch(() => {});
            return focused(page);
        };
        for (const selector of ['#TForm2-Button1', '#TForm2-Label6', '#TForm2-Label5', '#TForm2 .caption']) {
            await page.click(selector);
            assert.equal(await focusedIn('TForm2-Edit1'), 'TForm2-Edit1', selector);
        }
        await page.clickAt(await inside('#TForm2 .client'));
        assert.equal(await focusedIn('TForm2-Edit1'), 'TForm2-Edit1', 'the client area');
        // The other window, by its rules: its own focus comes back.
        await page.click('#TForm1-Label1');
        assert.equal(await focusedIn('TForm1-Button1'), 'TForm1-Button1', 'the setup window');

        const onPage = () => page.evaluate(() => document.activeElement === document.body);
        const beside = {x: 5, y: Math.round((await page.evaluate(() => innerHeight)) - 5)};
        assert.equal(await page.evaluate(({x, y}) => Boolean(document.elementFromPoint(x, y)?.closest('.window')),
                                         beside), false);
        for (const [window, from, key, shift] of [['TForm2', 'TForm2-Edit1', 'Tab', false],
                                                 ['TForm1', 'TForm1-Button1', 'Tab', true],
                                                 ['TForm2', 'TForm2-Edit1', 'F6', false]]) {
            await page.clickAt(await inside(`#${window} .client`));
            assert.equal(await focusedIn(from), from);
            await page.clickAt(beside);
            assert.equal(await onPage(), true, 'a click beside the windows');
            await page.press(key, {shift});
            assert.equal(await focusedIn(from), from, `${shift ? 'Shift+' : ''}${key} from the page`);
        }
        await quiet(page);
    });

    test('moves a window by its title bar', async () => {
        const page = await open();
        await startGame(page, '20', '3');
        const place = async () => {
            const frame = await page.rectOf('#TForm2');
            return [frame.left, frame.top];
        };
        assert.deepEqual(await place(), [704, 223]);
        const bar = await page.rectOf('#TForm2 .caption');
        const from = {x: Math.round(bar.left + 20), y: Math.round(bar.top + bar.height / 2)};
        await page.drag(from, {x: from.x - 100, y: from.y + 40});
        assert.deepEqual(await place(), [604, 263]);
        // Closed and opened again, it stays where it was put.
        await page.click('#TForm2 .close');
        await until(page, () => !document.getElementById('TForm2').checkVisibility({visibilityProperty: true}));
        await page.click('#TForm1-Button1');
        await until(page, () => document.getElementById('TForm2').checkVisibility({visibilityProperty: true}));
        assert.deepEqual(await place(), [604, 263]);
        await quiet(page);
    });

    test('plays opened from disk', async () => {
        const page = await open(desktop, pathToFileURL(join(site, 'index.html')).href);
        await startGame(page, '20', '3');
        await take(page, '3');
        await until(page, () => document.getElementById('TForm2-Label5').textContent === '17');
        await take(page, 'x');
        assert.equal((await box(page)).text, errorText(texts.invalidInteger('x')));
        await page.press('Escape');
        await ended(page);
        await quiet(page);
    });

    if (engineName === 'webkit') {
        test('says nothing in its console, served or from disk', async () => {
            // Long enough for a preload the page never used to be warned of.
            for (const address of [url, pathToFileURL(join(site, 'index.html')).href])
                assert.deepEqual(await engine.consoleOf(address, 6000), [], address);
        });
    }

    if (engineName === 'chromium') {
        test('keeps the icon a browser window reads from the manifest, for offline', async () => {
            // A window of a player's own profile: there, unlike headless or
            // in a private context, Chromium reads the manifest's large icon
            // on the first visit, which the page then must keep.
            const xvfb = await startXvfb();
            const own = await serve(site);
            const browser = await puppeteer.launch({
                executablePath: process.env.RIMO_CHROMIUM ?? '/usr/bin/chromium', headless: false, args: chromiumArgs,
                env: {...process.env, DISPLAY: xvfb.display},
            });
            try {
                const page = await browser.newPage();
                const said = [];
                page.on('console', (message) => said.push(`${message.type()}: ${message.text()}`));
                const asked = [];
                page.on('request', (request) => asked.push(new URL(request.url()).pathname));
                await page.goto(own.url);
                await page.waitForFunction(() => document.querySelector('link[rel="manifest"]')
                    && navigator.serviceWorker.controller, {timeout: 15000});
                await page.waitForFunction(async () => {
                    const names = await caches.keys();
                    return names.length === 1 && (await (await caches.open(names[0])).match('icons/rimo-256.png'));
                }, {timeout: 15000});
                own.server.closeAllConnections();
                own.server.close();
                await page.reload();
                await page.waitForSelector('#TForm1-Button1:not([disabled])');
                // Read again, offline: from what the page kept.
                const icons = () => asked.filter((path) => path === '/icons/rimo-256.png').length;
                for (const deadline = Date.now() + 15000; icons() < 2 && Date.now() < deadline;)
                    await pause(50);
                assert.equal(icons(), 2, 'the window read the large icon once online and once offline');
                await page.evaluate(() => new Promise((done) => setTimeout(done, 500)));
                assert.deepEqual(said.filter((line) => /^(error|warn)/.test(line)), []);
            } finally {
                await browser.close();
                own.server.closeAllConnections();
                own.server.close();
                await xvfb.stop();
            }
        });
    }

    test('loads again with the server gone, once visited', async () => {
        const own = await serve(site);
        const stop = () => {
            own.server.closeAllConnections();
            return new Promise((done) => own.server.close(done));
        };
        try {
            const page = await open(desktop, own.url);
            // Kept once the service worker has the whole version.
            await until(page, async () => {
                const names = await caches.keys();
                return names.length === 1 && (await (await caches.open(names[0])).keys()).length >= 6
                    && navigator.serviceWorker.controller !== null;
            });
            await stop();
            await page.reload();
            await until(page, () => document.getElementById('TForm1-Button1')?.disabled === false);
            await startGame(page, '20', '3');
            await take(page, '2');
            await until(page, () => document.getElementById('TForm2-Label5').textContent === '18');
            await quiet(page);
            } finally {
            await stop();
        }
    });
});
