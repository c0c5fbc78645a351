// A W3C WebDriver client of the few commands the site's tests need, for an
// engine that puppeteer cannot drive: WebKitGTK, through WebKitWebDriver,
// which starts its MiniBrowser in automation mode. Plain HTTP with JSON, as
// the standard has it (https://www.w3.org/TR/webdriver2/).

import {spawn} from 'node:child_process';
import {createServer} from 'node:net';

// The reference to an element, as the standard names it.
export const ElementKey = 'element-6066-11e4-a52e-4f735466cecf';

// The code points the standard gives the keys that type no character.
export const Keys = {
    Tab: '\uE004', Enter: '\uE007', Shift: '\uE008', Control: '\uE009', Alt: '\uE00A', Escape: '\uE00C',
    Space: ' ', End: '\uE010', Home: '\uE011', ArrowLeft: '\uE012', ArrowUp: '\uE013', ArrowRight: '\uE014',
    ArrowDown: '\uE015', Delete: '\uE017', F4: '\uE034', F6: '\uE036', Backspace: '\uE003',
};

async function freePort() {
    const server = createServer();
    await new Promise((done) => server.listen(0, '127.0.0.1', done));
    const {port} = server.address();
    await new Promise((done) => server.close(done));
    return port;
}

export class WebDriverError extends Error {
    constructor(command, value) {
        super(`${command}: ${value?.error ?? 'error'}: ${value?.message ?? JSON.stringify(value)}`);
        this.code = value?.error;
    }
}

// The driver process, on a port of its own; `output` collects what it and
// the browsers it starts print (the console's messages among them, where the
// browser is told to print them).
export async function startDriver(executable, {env = process.env} = {}) {
    const port = await freePort();
    const child = spawn(executable, [`--port=${port}`, '--host=127.0.0.1'], {env, stdio: ['ignore', 'pipe', 'pipe']});
    const driver = {child, url: `http://127.0.0.1:${port}`, output: ''};
    for (const stream of [child.stdout, child.stderr])
        stream.on('data', (chunk) => {
            driver.output += chunk.toString();
        });
    const deadline = Date.now() + 30000;
    for (;;) {
        try {
            const answer = await fetch(`${driver.url}/status`);
            if (answer.ok)
                break;
        } catch {
            // not listening yet
        }
        if (child.exitCode !== null)
            throw new Error(`${executable} ended: ${driver.output}`);
        if (Date.now() > deadline)
            throw new Error(`${executable} did not answer in 30 s`);
        await new Promise((done) => setTimeout(done, 100));
    }
    driver.stop = () => new Promise((done) => {
        if (child.exitCode !== null)
            return done();
        child.once('exit', done);
        child.kill();
    });
    return driver;
}

export class Session {
    static async create(driver, capabilities) {
        const answer = await command(driver.url, 'POST', '/session', {capabilities: {alwaysMatch: capabilities}});
        return new Session(driver, answer.sessionId);
    }

    constructor(driver, id) {
        this.driver = driver;
        this.base = `/session/${id}`;
    }

    send(method, path, body) {
        return command(this.driver.url, method, `${this.base}${path}`, body);
    }

    close() {
        return this.send('DELETE', '');
    }

    navigate(url) {
        return this.send('POST', '/url', {url});
    }

    // Runs `script` (a function's body; `arguments` holds `args`) in the
    // page; a promise it returns is awaited.
    execute(script, args = []) {
        return this.send('POST', '/execute/sync', {script, args});
    }

    async find(selector) {
        const found = await this.send('POST', '/element', {using: 'css selector', value: selector});
        return found[ElementKey];
    }

    click(element) {
        return this.send('POST', `/element/${element}/click`, {});
    }

    // Input as the standard's actions: one tick a step.
    perform(actions) {
        return this.send('POST', '/actions', {actions});
    }

    releaseActions() {
        return this.send('DELETE', '/actions');
    }

    setWindowRect(rect) {
        return this.send('POST', '/window/rect', rect);
    }

    async screenshot() {
        return Buffer.from(await this.send('GET', '/screenshot'), 'base64');
    }
}

async function command(base, method, path, body) {
    const answer = await fetch(`${base}${path}`, {
        method,
        headers: body === undefined ? {} : {'Content-Type': 'application/json; charset=utf-8'},
        body: body === undefined ? undefined : JSON.stringify(body),
    });
    const {value} = await answer.json();
    if (!answer.ok)
        throw new WebDriverError(`${method} ${path}`, value);
    return value;
}
