// The three browser engines players use, behind one small interface, so that
// the site's scenarios are written once and played in each: Chromium and
// Firefox through puppeteer-core (Firefox over WebDriver BiDi), WebKit
// through WebKitGTK's WebDriver and its MiniBrowser (W3C WebDriver).
//
//   const engine = await launch('webkit');
//   const page = await engine.newPage({width: 1280, height: 800});
//   await page.goto(url); await page.click('#TForm1-Button1'); ...
//   await engine.close();
//
// A page offers what a player does (click, tap where the control is seen,
// keys, typing, dragging) and what a test reads (evaluate, screenshots), and
// collects every error and warning its console shows (`page.console`) and
// every uncaught error (`page.errors`).

import {spawn} from 'node:child_process';
import {existsSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';

import puppeteer from 'puppeteer-core';

import {Keys, Session, startDriver} from './webdriver.mjs';

export const engines = ['chromium', 'firefox', 'webkit'];

export const chromiumArgs = ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
                      '--disable-background-networking', '--disable-component-update', '--disable-sync',
                      '--disable-extensions'];

// Where Debian keeps WebKitGTK's MiniBrowser.
function miniBrowser() {
    for (const lib of ['/usr/lib', ...readdirSync('/usr/lib').filter((name) => name.includes('-linux-'))
        .map((name) => join('/usr/lib', name))]) {
        const path = join(lib, 'webkit2gtk-4.1', 'MiniBrowser');
        if (existsSync(path))
            return path;
    }
    throw new Error('WebKitGTK\'s MiniBrowser is not installed (libwebkit2gtk-4.1-0)');
}

// An X server of its own for an engine that needs a display.
export async function startXvfb() {
    const folder = mkdtempSync(join(tmpdir(), 'rimo-xvfb-'));
    const child = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1920x1200x24', '-nolisten', 'tcp', '-noreset'],
                        {stdio: ['ignore', 'ignore', 'pipe', 'pipe']});
    const display = await new Promise((done, failed) => {
        let number = '';
        child.stdio[3].on('data', (chunk) => {
            number += chunk.toString();
            if (number.includes('\n'))
                done(`:${number.trim()}`);
        });
        child.once('exit', () => failed(new Error('Xvfb ended')));
        setTimeout(() => failed(new Error('Xvfb did not start in 30 s')), 30000);
    });
    return {
        display,
        stop: () => new Promise((done) => {
            rmSync(folder, {recursive: true, force: true});
            if (child.exitCode !== null)
                return done();
            child.once('exit', done);
            child.kill();
        }),
    };
}

// What a console message is worth reporting: an error or a warning.
const worth = new Set(['error', 'warn', 'warning', 'assert']);

class PuppeteerPage {
    constructor(engine, page) {
        this.engine = engine;
        this.page = page;
        this.console = [];
        this.errors = [];
        page.on('console', (message) => {
            if (worth.has(message.type()))
                this.console.push(`${message.type()}: ${message.text()}`);
        });
        page.on('pageerror', (error) => this.errors.push(error.message ?? String(error)));
    }

    async goto(url) {
        await this.page.goto(url);
    }

    reload() {
        return this.page.reload();
    }

    evaluate(fn, ...args) {
        return this.page.evaluate(fn, ...args);
    }

    // Where the player sees an element on the page.
    rectOf(selector) {
        return this.page.evaluate((selector) => document.querySelector(selector).getBoundingClientRect().toJSON(),
                                  selector);
    }

    // A click on the middle of what the player sees of it.
    async click(selector) {
        const element = await this.page.waitForSelector(selector, {visible: true});
        await element.click();
    }

    // A click at a point of the page (`at`: x and y).
    clickAt(at) {
        return this.page.mouse.click(at.x, at.y);
    }

    async press(key, {shift = false, control = false} = {}) {
        const modifiers = [...(shift ? ['Shift'] : []), ...(control ? ['Control'] : [])];
        for (const modifier of modifiers)
            await this.page.keyboard.down(modifier);
        await this.page.keyboard.press(key === 'Space' ? ' ' : key);
        for (const modifier of modifiers.reverse())
            await this.page.keyboard.up(modifier);
    }

    type(text) {
        return this.page.keyboard.type(text);
    }

    async drag(from, to) {
        await this.page.mouse.move(from.x, from.y);
        await this.page.mouse.down();
        await this.page.mouse.move(to.x, to.y, {steps: 5});
        await this.page.mouse.up();
    }

    setViewport(viewport) {
        return this.page.setViewport(viewport);
    }

    screenshot(path) {
        return this.page.screenshot({path});
    }

    close() {
        return this.page.close();
    }
}

class PuppeteerEngine {
    constructor(name, browser) {
        this.name = name;
        this.browser = browser;
    }

    // A page in a context of its own: nothing kept from another page.
    async newPage(viewport) {
        const context = await this.browser.createBrowserContext();
        const page = new PuppeteerPage(this, await context.newPage());
        await page.setViewport(viewport);
        const close = page.close.bind(page);
        page.close = async () => {
            await close();
            await context.close();
        };
        return page;
    }

    close() {
        return this.browser.close();
    }
}

// Keys as WebDriver sends them: a name of Keys, or a character.
const keyValue = (key) => Keys[key] ?? key;

class WebDriverPage {
    constructor(engine, session) {
        this.engine = engine;
        this.session = session;
        this.console = [];
        this.errors = [];
        this.seen = engine.output().length;
    }

    // The browser prints its console's messages; those since this page
    // opened are its own (one page at a time runs in this engine).
    collect() {
        const output = this.engine.output();
        const printed = output.slice(this.seen);
        this.seen = output.length;
        for (const line of printed.split('\n')) {
            const message = /CONSOLE(?: \w+)? (ERROR|WARN\w*) (.*)$/.exec(line);
            if (message)
                this.console.push(`${message[1].toLowerCase()}: ${message[2]}`);
        }
    }

    async goto(url) {
        await this.session.navigate(url);
        await this.watchErrors();
    }

    async reload() {
        await this.session.send('POST', '/refresh', {});
        await this.watchErrors();
    }

    // Uncaught errors, as the page itself sees them from here on.
    watchErrors() {
        return this.session.execute(`
            if (!window.rimoUncaught) {
                window.rimoUncaught = [];
                window.addEventListener('error', (event) => window.rimoUncaught.push(event.message));
                window.addEventListener('unhandledrejection', (event) => window.rimoUncaught.push(String(event.reason)));
            }`);
    }

    async evaluate(fn, ...args) {
        const body = typeof fn === 'function' ? `return (${fn}).apply(null, arguments);` : `return eval(arguments[0]);`;
        const result = await this.session.execute(body, typeof fn === 'function' ? args : [fn]);
        const uncaught = await this.session.execute('const all = window.rimoUncaught ?? []; '
            + 'window.rimoUncaught && (window.rimoUncaught = []); return all;').catch(() => []);
        this.errors.push(...uncaught);
        this.collect();
        return result;
    }

    // Where the player sees the control: WebDriver's element click does not
    // take CSS zoom into account (the narrow page's scale), so the pointer
    // goes to the middle of the element's box as drawn, once it is in view.
    async click(selector) {
        await this.clickAt(await this.whereSeen(selector));
    }

    async clickAt(at) {
        await this.session.perform([{
            type: 'pointer', id: 'mouse', parameters: {pointerType: 'mouse'}, actions: [
                {type: 'pointerMove', origin: 'viewport', x: at.x, y: at.y},
                {type: 'pointerDown', button: 0}, {type: 'pointerUp', button: 0},
            ],
        }]);
        await this.session.releaseActions();
    }

    // Where the player sees an element. WebKitGTK 2.50 gives an element's
    // box under CSS zoom in its own, unzoomed pixels, 2.52 as drawn: of the
    // box as given and the box scaled by the zoom of each element around
    // it, the one where the element is seen.
    rectOf(selector) {
        return this.evaluate((selector) => {
            const element = document.querySelector(selector);
            if (!element || element.getClientRects().length === 0)
                return null;
            let zoom = 1;
            for (let around = element; around; around = around.parentElement)
                zoom *= Number(getComputedStyle(around).zoom) || 1;
            const box = element.getBoundingClientRect();
            const rect = (scale) => {
                const [left, top, width, height] = [box.left * scale, box.top * scale, box.width * scale,
                                                    box.height * scale];
                return {left, top, width, height, right: left + width, bottom: top + height, x: left, y: top};
            };
            // Its middle and four points just inside its corners.
            const seen = (candidate) => [[0.5, 0.5], [0.02, 0.02], [0.98, 0.02], [0.02, 0.98], [0.98, 0.98]].every(
                ([x, y]) => element.contains(document.elementFromPoint(candidate.left + candidate.width * x,
                                                                       candidate.top + candidate.height * y)));
            return [rect(1), rect(zoom)].find(seen) ?? rect(1);
        }, selector);
    }

    async whereSeen(selector) {
        const deadline = Date.now() + 10000;
        for (;;) {
            await this.evaluate((selector) => document.querySelector(selector)
                ?.scrollIntoView({block: 'nearest', inline: 'nearest'}), selector);
            const box = await this.rectOf(selector);
            const at = box && {x: Math.round(box.left + box.width / 2), y: Math.round(box.top + box.height / 2)};
            if (at)
                return at;
            if (Date.now() > deadline)
                throw new Error(`${selector} is not on the page`);
            await new Promise((done) => setTimeout(done, 50));
        }
    }

    async press(key, {shift = false, control = false} = {}) {
        const modifiers = [...(shift ? [Keys.Shift] : []), ...(control ? [Keys.Control] : [])];
        await this.session.perform([{
            type: 'key', id: 'keyboard', actions: [
                ...modifiers.map((value) => ({type: 'keyDown', value})),
                {type: 'keyDown', value: keyValue(key)}, {type: 'keyUp', value: keyValue(key)},
                ...modifiers.reverse().map((value) => ({type: 'keyUp', value})),
            ],
        }]);
        await this.session.releaseActions();
    }

    async type(text) {
        await this.session.perform([{
            type: 'key', id: 'keyboard',
            actions: [...text].flatMap((value) => [{type: 'keyDown', value}, {type: 'keyUp', value}]),
        }]);
        await this.session.releaseActions();
    }

    async drag(from, to) {
        const steps = [1, 2, 3, 4, 5].map((i) => ({
            type: 'pointerMove', origin: 'viewport', duration: 20,
            x: Math.round(from.x + (to.x - from.x) * i / 5), y: Math.round(from.y + (to.y - from.y) * i / 5),
        }));
        await this.session.perform([{
            type: 'pointer', id: 'mouse', parameters: {pointerType: 'mouse'}, actions: [
                {type: 'pointerMove', origin: 'viewport', x: from.x, y: from.y},
                {type: 'pointerDown', button: 0}, ...steps, {type: 'pointerUp', button: 0},
            ],
        }]);
        await this.session.releaseActions();
    }

    // The page's size, by the window's: what the window adds around the page
    // is measured once and added.
    async setViewport({width, height}) {
        await this.session.setWindowRect({width, height});
        const inner = await this.evaluate(() => [innerWidth, innerHeight]);
        if (inner[0] !== width || inner[1] !== height)
            await this.session.setWindowRect({width: 2 * width - inner[0], height: 2 * height - inner[1]});
    }

    async screenshot(path) {
        writeFileSync(path, await this.session.screenshot());
    }

    async close() {
        this.collect();
        await this.session.close();
    }
}

class WebKitEngine {
    constructor(driver, xvfb, folder) {
        this.name = 'webkit';
        this.driver = driver;
        this.xvfb = xvfb;
        this.folder = folder;
        // The driver starts the browser without its output: a script in
        // between keeps it in a file.
        this.log = join(folder, 'browser.log');
        this.binary = join(folder, 'MiniBrowser');
        writeFileSync(this.binary, `#!/bin/sh\necho started "$@"; exec '${miniBrowser()}' "$@" >>'${this.log}' 2>&1\n`, {mode: 0o755});
    }

    output() {
        return existsSync(this.log) ? readFileSync(this.log, 'utf8') : '';
    }

    // A browser of its own for each page: nothing kept from another page.
    async newPage(viewport) {
        const session = await Session.create(this.driver, {
            browserName: 'MiniBrowser',
            'webkitgtk:browserOptions': {
                binary: this.binary,
                // Its console's messages on its output, which the driver's is.
                args: ['--automation', '--enable-write-console-messages-to-stdout=true'],
            },
        });
        const page = new WebDriverPage(this, session);
        await page.setViewport(viewport);
        return page;
    }

    // What the console says while `url` loads and settles, `milliseconds`
    // long: MiniBrowser prints its console's messages only when no WebDriver
    // drives it, so it is started plainly, on the same display.
    async consoleOf(url, milliseconds) {
        const browser = spawn(miniBrowser(), ['--enable-write-console-messages-to-stdout=true', url], {
            env: {...process.env, DISPLAY: this.xvfb.display, GDK_BACKEND: 'x11'}, stdio: ['ignore', 'pipe', 'pipe'],
        });
        let output = '';
        for (const stream of [browser.stdout, browser.stderr])
            stream.on('data', (chunk) => {
                output += chunk.toString();
            });
        await new Promise((done) => setTimeout(done, milliseconds));
        await new Promise((done) => {
            if (browser.exitCode !== null)
                return done();
            browser.once('exit', done);
            browser.kill();
        });
        return output.split('\n').filter((line) => /CONSOLE(?: \w+)? (ERROR|WARN)/.test(line));
    }

    async close() {
        await this.driver.stop();
        await this.xvfb.stop();
        rmSync(this.folder, {recursive: true, force: true});
    }
}

// Starts an engine: 'chromium', 'firefox' or 'webkit'.
export async function launch(name) {
    if (name === 'chromium') {
        return new PuppeteerEngine(name, await puppeteer.launch({
            executablePath: process.env.RIMO_CHROMIUM ?? '/usr/bin/chromium', headless: true, args: chromiumArgs,
        }));
    }
    if (name === 'firefox') {
        return new PuppeteerEngine(name, await puppeteer.launch({
            browser: 'firefox', executablePath: process.env.RIMO_FIREFOX ?? '/usr/bin/firefox-esr', headless: true,
            // No update, no telemetry, no network of its own.
            extraPrefsFirefox: {'app.update.enabled': false, 'toolkit.telemetry.enabled': false,
                                'network.captive-portal-service.enabled': false,
                                'network.connectivity-service.enabled': false},
        }));
    }
    if (name === 'webkit') {
        const xvfb = await startXvfb();
        const env = {...process.env, DISPLAY: xvfb.display, GDK_BACKEND: 'x11'};
        delete env.WAYLAND_DISPLAY;
        const driver = await startDriver(process.env.RIMO_WEBKIT_DRIVER ?? '/usr/bin/WebKitWebDriver', {env});
        return new WebKitEngine(driver, xvfb, mkdtempSync(join(tmpdir(), 'rimo-webkit-')));
    }
    throw new Error(`no engine ${name}`);
}
