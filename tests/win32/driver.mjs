// The Windows build under Wine, played as a player would, with xdotool's keys
// and clicks on the real windows, and read back through the test driver
// (rimo-probe.exe) the way Windows automation reads them. This module is the
// driver's part that knows no part of the test: an X server of its own, the
// Wine prefix and its server, the probe, the game's runs and the player's
// hands; the parts are in parts.mjs.
//
// Wine runs as a virtual desktop with its task bar, filling the screen: it
// then places, minimises and restores windows as Windows does.
//
// Every run of the game is watched for faults that Windows would not forgive:
// an exception that leaves a window procedure is swallowed by Wine's callback
// dispatcher ("err:seh ... ignoring exception") where Windows may end the
// program, so any such line fails the test, and so does any other error Wine
// logs for the run, but for the few set aside below.
//
// What the driver is given, in the environment:
//   RIMO_EXE           the x86-64 game
//   RIMO_I686_EXE      the i686 game: read and installed, never run (this
//                      kernel cannot start 32-bit programs)
//   RIMO_REBUILT_EXE   another build of the x86-64 game, of the same version
//   RIMO_PROBE_EXE     the test driver, rimo-probe.exe, planted.dll beside it
//   RIMO_XHELPER       tests/support's xhelper
//   RIMO_WINE          Wine's 64-bit loader (wineserver lies beside it)
//   RIMO_WORK          the work folder: the prefix, logs, screenshots/
//   RIMO_LAYOUT_TABLE  the core's layouts as text (tests/support/layouttable.cpp)
//   RIMO_VERSION       the version the packages install

import assert from 'node:assert/strict';
import {execFile, spawn, spawnSync} from 'node:child_process';
import {closeSync, existsSync, mkdirSync, openSync, readFileSync, readdirSync, writeFileSync} from 'node:fs';
import {basename, dirname, join} from 'node:path';
import {createInterface} from 'node:readline';
import {setTimeout as sleep} from 'node:timers/promises';

function required(name) {
    const value = process.env[name];
    if (!value)
        throw new Error(`${name} is not set: the Wine tests are run by ctest (tests/win32/CMakeLists.txt)`);
    return value;
}

export const config = {
    rimo: required('RIMO_EXE'),
    i686: required('RIMO_I686_EXE'),
    rebuilt: required('RIMO_REBUILT_EXE'),
    probe: required('RIMO_PROBE_EXE'),
    xhelper: required('RIMO_XHELPER'),
    wine: required('RIMO_WINE'),
    work: required('RIMO_WORK'),
    layoutTable: required('RIMO_LAYOUT_TABLE'),
    version: required('RIMO_VERSION'),
};
config.wineserver = join(dirname(config.wine), 'wineserver');
config.prefix = join(config.work, 'wineprefix');
config.shots = join(config.work, 'screenshots');
mkdirSync(config.shots, {recursive: true});

// The tools read the windows' titles in the locale's character set: UTF-8,
// whatever the machine has.
process.env.LC_ALL = 'C.UTF-8';
delete process.env.WAYLAND_DISPLAY;

// No .NET or Gecko set-up, and no menu entries written into the host's home.
const overrides = 'mscoree,mshtml=;winemenubuilder.exe=d';
export function wineEnv(extra = {}) {
    return {...process.env, WINEPREFIX: config.prefix, WINEDEBUG: '-all', WINEDLLOVERRIDES: overrides, ...extra};
}

// ---------------------------------------------------------------------------
// Waiting for state.

// Runs `check` until it returns without throwing, and gives what it returned;
// past the deadline, throws what it threw last, saying how long it waited.
// Each try reads the state afresh: nothing here waits for a time instead.
export async function eventually(check, {timeout = 20000, interval = 50} = {}) {
    const deadline = Date.now() + timeout;
    for (;;) {
        try {
            return await check();
        } catch (error) {
            if (Date.now() >= deadline) {
                error.message = `not so within ${timeout / 1000} s: ${error.message}`;
                throw error;
            }
        }
        await sleep(interval);
    }
}

// What a promise gives, or `otherwise` when it has given nothing within `ms`.
export async function within(ms, promise, otherwise) {
    let timer;
    const late = new Promise((resolve) => {
        timer = setTimeout(() => resolve(otherwise), ms);
    });
    try {
        return await Promise.race([promise, late]);
    } finally {
        clearTimeout(timer);
    }
}

// Time for the game to act on what was typed or clicked, before checking that
// it did nothing.
export function beat() {
    return sleep(400);
}

// ---------------------------------------------------------------------------
// Processes. Each child the driver starts is a process group of its own, ended
// by its id when the test ends however it ends.

const groups = new Set();

function started(child) {
    groups.add(child.pid);
    child.exited = new Promise((resolve) => {
        child.once('exit', (code, signal) => {
            groups.delete(child.pid);
            resolve(code ?? signal);
        });
        child.once('error', (error) => {
            groups.delete(child.pid);
            resolve(error.message);
        });
    });
    return child;
}

function endGroups() {
    for (const pid of groups) {
        try {
            process.kill(-pid, 'SIGKILL');
        } catch {
            // gone already
        }
    }
    groups.clear();
}

// A program's output and exit code; its output is read from files once it has
// ended, since a Wine server it started may hold a pipe open long after.
let outputs = 0;
export async function run(command, args, {env = process.env, allowFailure = true} = {}) {
    const file = join(config.work, `output-${process.pid}-${++outputs}`);
    const out = openSync(`${file}.out`, 'w');
    const err = openSync(`${file}.err`, 'w');
    const child = started(spawn(command, args, {env, stdio: ['ignore', out, err], detached: true}));
    closeSync(out);
    closeSync(err);
    const code = await child.exited;
    const result = {code, stdout: readFileSync(`${file}.out`, 'utf8'), stderr: readFileSync(`${file}.err`, 'utf8')};
    for (const end of ['out', 'err'])
        writeFileSync(`${file}.${end}`, '');
    if (!allowFailure && code !== 0)
        throw new Error(`${command} ${args.join(' ')} ended with ${code}: ${result.stderr}`);
    return result;
}

// A tool of the X display's, which starts no server of its own.
function tool(command, args) {
    return new Promise((resolve, reject) => {
        execFile(command, args, {encoding: 'utf8'}, (error, stdout, stderr) => {
            if (error)
                reject(new Error(`${command} ${args.join(' ')}: ${stderr || error.message}`));
            else
                resolve(stdout);
        });
    });
}

export function wine(...args) {
    return run(config.wine, args, {env: wineEnv()});
}

// A Unix path as Windows programs under Wine name it.
export async function winePath(path) {
    return (await wine('winepath', '-w', path)).stdout.replace(/\r?\n$/, '');
}

// ---------------------------------------------------------------------------
// The X server: a fresh Xvfb, on a display number it picks itself. The server
// must not reset when its last client leaves: a client connecting during the
// reset is refused.

let xvfb = null;
export async function startX(size) {
    await stopX();
    const child = started(spawn('Xvfb', ['-displayfd', '3', '-screen', '0', `${size}x24`, '-nolisten', 'tcp', '-noreset'],
                                {stdio: ['ignore', 'ignore', 'ignore', 'pipe'], detached: true}));
    xvfb = child;
    let said = '';
    const display = new Promise((resolve, reject) => {
        child.stdio[3].on('data', (data) => {
            said += data;
            if (said.includes('\n'))
                resolve(said.trim());
        });
        child.exited.then((code) => reject(new Error(`Xvfb ended with ${code} before it took a display`)));
    });
    const number = await within(30000, display, null);
    if (number === null)
        throw new Error('Xvfb took no display within 30 s');
    process.env.DISPLAY = `:${number}`;
    await tool('xdotool', ['getdisplaygeometry']);
}

async function stopX() {
    if (!xvfb)
        return;
    try {
        process.kill(-xvfb.pid, 'SIGTERM');
    } catch {
        // gone already
    }
    await xvfb.exited;
    xvfb = null;
}

// ---------------------------------------------------------------------------
// Wine's server.

// Wine's server ended, and every Windows process of the prefix with it. A
// process killed while it was still starting may have found no server and
// started one of its own, which then waits for clients that never come and
// never ends (seen on two busy cores: the probe stopped just after it
// started, and `wineserver -w` waited out the test's whole time). So the kill
// is repeated until the server is gone.
export async function wineDown() {
    for (let attempt = 0; attempt < 6; ++attempt) {
        await run(config.wineserver, ['-k'], {env: wineEnv()});
        const waiter = started(spawn(config.wineserver, ['-w'], {env: wineEnv(), stdio: 'ignore', detached: true}));
        const ended = await within(5000, waiter.exited.then(() => true), false);
        if (ended)
            return;
        process.kill(-waiter.pid, 'SIGKILL');
        await waiter.exited;
    }
    throw new Error("Wine's server does not end");
}

async function reg(...args) {
    return (await wine('reg', ...args)).code;
}

// The prefix's DPI and the size of its desktop (the screen Windows programs
// see); Wine reads them when it starts, so it starts again.
export async function setDpi(dpi, screen = '1280x1024') {
    await stopProbe();
    await reg('add', 'HKCU\\Control Panel\\Desktop', '/v', 'LogPixels', '/t', 'REG_DWORD', '/d', String(dpi), '/f');
    await reg('add', 'HKCU\\Software\\Wine\\Explorer\\Desktops', '/v', 'shell', '/d', screen, '/f');
    await wineDown();
    startProbe();
}

// Every part starts on an X server, a Wine and a probe of its own, on the
// prefix as the first part made it, at 96 DPI on 1280x1024.
export async function prepare() {
    // Room for the largest desktop tried (at high DPI), which lies at the top left.
    await startX('2560x1440');
    if (!existsSync(config.prefix)) {
        await wine('wineboot', '--init');
        // A virtual desktop named "shell" has Wine's task bar.
        await reg('add', 'HKCU\\Software\\Wine\\Explorer', '/v', 'Desktop', '/d', 'shell', '/f');
        await reg('add', 'HKCU\\Software\\Wine\\Explorer\\Desktops', '/v', 'shell', '/d', '1280x1024', '/f');
        // Until the prefix's first start has settled, Wine draws no title bars.
        await run(config.wineserver, ['-w'], {env: wineEnv()});
    }
    // Wine's menu builder is kept from running (above): nor does the prefix's
    // start-up try to run it, which would log an error into the game's run.
    await reg('delete', 'HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\RunServices', '/v', 'winemenubuilder', '/f');
    // A run that failed half-way may have left the prefix at another DPI or
    // desktop size: back to 96 DPI on 1280x1024.
    await reg('add', 'HKCU\\Control Panel\\Desktop', '/v', 'LogPixels', '/t', 'REG_DWORD', '/d', '96', '/f');
    await reg('add', 'HKCU\\Software\\Wine\\Explorer\\Desktops', '/v', 'shell', '/d', '1280x1024', '/f');
    // Read when Wine starts: it starts again.
    await wineDown();
}

// ---------------------------------------------------------------------------
// The probe runs as a server for the whole part, one command a line on its
// standard input, one JSON object a line back: starting Wine for each of
// several hundred questions would take minutes.

class Probe {
    constructor() {
        this.child = started(spawn(config.wine, [config.probe, 'serve'],
                                   {env: wineEnv(), stdio: ['pipe', 'pipe', 'ignore'], detached: true}));
        this.child.stdin.on('error', () => {}); // a probe that ended is reported by ask()
        this.records = [];
        this.waiting = null;
        this.queue = Promise.resolve();
        this.ended = false;
        this.child.exited.then((code) => {
            this.ended = true;
            this.waiting?.reject(new Error(`the probe ended (${code})`));
        });
        createInterface({input: this.child.stdout}).on('line', (line) => this.line(line));
    }

    line(line) {
        let record;
        try {
            record = JSON.parse(line);
        } catch {
            this.waiting?.reject(new Error(`the probe said what is no JSON: ${line}`));
            return;
        }
        if ('status' in record && !('kind' in record)) {
            const records = this.records;
            this.records = [];
            this.waiting?.resolve({status: record.status, records});
        } else {
            this.records.push(record);
        }
    }

    // The answer to one command: {status, records}.
    ask(...args) {
        const words = args.map(String);
        for (const word of words)
            assert.ok(!/[\t\r\n]/.test(word), `a probe's argument holds a tab or a line break: ${JSON.stringify(word)}`);
        const answer = this.queue.then(() => new Promise((resolve, reject) => {
            if (this.ended)
                return reject(new Error('the probe has ended'));
            const timer = setTimeout(() => reject(new Error(`the probe did not answer ${words.join(' ')} within 60 s`)),
                                     60000);
            this.waiting = {
                resolve: (value) => { clearTimeout(timer); this.waiting = null; resolve(value); },
                reject: (error) => { clearTimeout(timer); this.waiting = null; reject(error); },
            };
            this.child.stdin.write(`${words.join('\t')}\n`);
        }));
        this.queue = answer.catch(() => {});
        return answer;
    }

    async stop() {
        this.child.stdin.end();
        const ended = await within(5000, this.child.exited.then(() => true), false);
        if (!ended) {
            try {
                process.kill(this.child.pid, 'SIGTERM');
            } catch {
                // gone already
            }
            await this.child.exited;
        }
    }
}

let theProbe = null;
export function startProbe() {
    theProbe = new Probe();
}

export async function stopProbe() {
    if (theProbe)
        await theProbe.stop();
    theProbe = null;
}

// The probe's answer to a command: {status, records}.
export function ask(...args) {
    assert.ok(theProbe, 'no probe is running');
    return theProbe.ask(...args);
}

// The records of a command that must succeed.
export async function probe(...args) {
    const {status, records} = await ask(...args);
    assert.equal(status, 0, `the probe's ${args.join(' ')} failed: ${JSON.stringify(records)}`);
    return records;
}

// The one record of that kind in a command's answer.
export async function probeOne(kind, ...args) {
    const {records} = await ask(...args);
    const found = records.filter((record) => record.kind === kind);
    assert.equal(found.length, 1, `the probe's ${args.join(' ')} answered ${JSON.stringify(records)}`);
    return found[0];
}

// A probe of its own Wine process, for a command that listens long: what it
// says, as it says it.
export function listener(...args) {
    const child = started(spawn(config.wine, [config.probe, ...args.map(String)],
                                {env: wineEnv(), stdio: ['ignore', 'pipe', 'ignore'], detached: true}));
    const heard = [];
    createInterface({input: child.stdout}).on('line', (line) => {
        try {
            heard.push(JSON.parse(line));
        } catch {
            heard.push({kind: 'unreadable', line});
        }
    });
    return {
        heard,
        async stop() {
            try {
                process.kill(-child.pid, 'SIGTERM');
            } catch {
                // gone already
            }
            await child.exited;
        },
    };
}

// ---------------------------------------------------------------------------
// The core's layouts (tests/support/layouttable.cpp): every window, caption,
// size, place and control the parts check, read from the one table.

export function readLayouts(file = config.layoutTable) {
    const forms = new Map();
    for (const line of readFileSync(file, 'utf8').split('\n')) {
        const fields = line.split('\t');
        if (fields[0] === 'form') {
            const [, name, caption, width, height, background, face, px, place] = fields;
            const [x, y] = place && place !== '-' ? place.split(',').map(Number) : [];
            forms.set(name, {name, caption, clientWidth: +width, clientHeight: +height,
                             background: background.split(',').map(Number), face, px: +px,
                             place: x === undefined ? null : {x, y}, controls: []});
        } else if (fields[0] === 'control') {
            const [, form, name, kind, id, tab, left, top, width, height, visible, colour, face, px, bold, italic,
                   text, accessibleName] = fields;
            const lines = text.split('\\n');
            forms.get(form).controls.push({
                form, name, kind, id: +id, tab: +tab, left: +left, top: +top, width: +width, height: +height,
                visible: visible === '1', colour: colour === '-' ? null : colour.split(',').map(Number), face,
                px: +px, bold: bold === '1', italic: italic === '1', lines,
                // As a Windows control holds it.
                text: lines.join('\r\n'), accessibleName: accessibleName ?? '',
            });
        }
    }
    assert.ok(forms.size > 0, `no window in the layout table ${file}`);
    return forms;
}

export const layouts = readLayouts();

// The window class Windows gives each kind of control.
export const windowClass = {Edit: 'Edit', Label: 'Static', Button: 'Button'};

// ---------------------------------------------------------------------------
// The player's hands.

export function keys(...names) {
    return tool('xdotool', ['key', ...names]);
}

// xdotool types letters outside the keyboard map by remapping a key, which
// Wine does not follow: typed texts are ASCII.
export function typeText(text) {
    assert.ok(/^[\x20-\x7e]*$/.test(text), `xdotool cannot type ${JSON.stringify(text)} into Wine`);
    return tool('xdotool', ['type', '--delay', '15', '--', text]);
}

// Clicks at a point of the screen. xdotool's --sync waits for the pointer to
// move, which it never does when it is already there: then it only clicks.
export async function clickAt(x, y) {
    const where = await tool('xdotool', ['getmouselocation', '--shell']);
    const at = Object.fromEntries(where.trim().split('\n').map((line) => line.split('=')));
    if (+at.X !== x || +at.Y !== y)
        await tool('xdotool', ['mousemove', '--sync', String(x), String(y)]);
    await tool('xdotool', ['click', '1']);
}

export function centre(rect) {
    return {x: rect.x + Math.floor(rect.width / 2), y: rect.y + Math.floor(rect.height / 2)};
}

// Whether one rectangle lies inside another.
export function inside(inner, outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width
        && inner.y + inner.height <= outer.y + outer.height;
}

export function rectText(r) {
    return r ? `${r.x},${r.y} ${r.width}x${r.height}` : 'none';
}

// A screenshot of a part of the screen, into the work folder's screenshots/.
export async function shot(file, rect) {
    await tool(config.xhelper, ['shot', 'root', join(config.shots, file), String(rect.x), String(rect.y),
                                String(rect.width), String(rect.height)]);
}

// ---------------------------------------------------------------------------
// The game's windows, as the layout table names them and the probe reads them.

export class GameWindow {
    constructor(form) {
        this.form = form;
        this.caption = form.caption;
    }

    // A control of the layout, by its name (Edit1, Label5 ...).
    designed(name) {
        const control = this.form.controls.find((c) => c.name === name);
        assert.ok(control, `the layout of ${this.form.name} has no control ${name}`);
        return control;
    }

    id(name) {
        return this.designed(name).id;
    }

    // The probe's window record; `found` false when there is no such window.
    state() {
        return probeOne('window', 'windows', this.caption);
    }

    async is(key, value) {
        const state = await this.state();
        assert.equal(state[key], value, `${this.caption}: ${key} is ${state[key]}: ${JSON.stringify(state)}`);
    }

    controls() {
        return probe('controls', this.caption);
    }

    // What the window shows of one control, by name or id.
    async control(which) {
        const id = typeof which === 'number' ? which : this.id(which);
        const found = (await this.controls()).filter((c) => c.id === id);
        assert.equal(found.length, 1, `${this.caption} has ${found.length} controls of id ${id}`);
        return found[0];
    }

    async text(which) {
        return (await this.control(which)).text;
    }

    async textIs(which, want) {
        assert.equal(await this.text(which), want, `${this.caption}: what ${which} shows`);
    }

    // Clicks a control, at its middle or this many pixels right of it: a
    // second click on the very spot of the first would be a double click.
    async click(which, dx = 0) {
        const [state, control] = await Promise.all([this.state(), this.control(which)]);
        const at = centre(control.rect);
        await clickAt(state.client.x + at.x + dx, state.client.y + at.y);
    }

    // Clicks into a field, selects what it holds and types over it.
    async typeInto(name, text) {
        await this.click(name);
        await eventually(() => focusIs(this, name));
        await keys('Home', 'shift+End');
        if (text)
            await typeText(text);
        else
            await keys('Delete');
        await eventually(() => this.textIs(name, text));
    }

    setText(name, text) {
        return probe('settext', this.caption, this.id(name), 1, text);
    }
}

export const setup = new GameWindow(layouts.get('TForm1'));
export const play = new GameWindow(layouts.get('TForm2'));

// The focus, as the probe reads it: {window, control, selection}.
export function focus() {
    return probeOne('focus', 'focus');
}

// The focus is on that control of that window (0: on none), and, given, with
// that selection.
export async function focusIs(window, name, selection) {
    const now = await focus();
    const id = name === 0 ? 0 : window.id(name);
    assert.ok(now.window === window.caption && now.control === id,
              `the focus is on ${JSON.stringify(now)}, not on ${name} of ${window.caption}`);
    if (selection)
        assert.deepEqual(now.selection, selection, `the selection in ${name}: ${JSON.stringify(now)}`);
    return now;
}

// The field has the focus with the cursor in it and nothing selected.
export async function caretIn(window, name) {
    const now = await focusIs(window, name);
    assert.ok(now.selection && now.selection[0] === now.selection[1], `text is selected: ${JSON.stringify(now)}`);
}

// The message box, as the probe reads it ({open: false} when there is none).
export async function box() {
    return (await ask('box')).records.find((r) => r.kind === 'box') ?? {open: false};
}

export async function boxGone() {
    const now = await box();
    assert.equal(now.open, false, `a message box is open: ${JSON.stringify(now)}`);
}

// The box is open, laid out and takes the keyboard: it answers with its text
// (a long text takes Wine a while to lay out, more so on a busy machine).
export async function boxReady() {
    const now = await box();
    assert.ok(now.open, 'no message box');
    assert.ok(now.texts.length > 0 && !now.texts.some((t) => t.text === '<no answer>'), `the box is not laid out: ${JSON.stringify(now)}`);
    assert.ok(now.foreground, `the box does not take the keyboard: ${JSON.stringify(now)}`);
    return now;
}

// Clicks one of the box's buttons.
export async function clickBoxButton(text) {
    const now = await boxReady();
    const button = now.buttons.find((b) => b.text === text);
    assert.ok(button, `the box has no button ${text}: ${JSON.stringify(now.buttons)}`);
    const at = centre(button.screen);
    await clickAt(at.x, at.y);
}

export function taskbar() {
    return probe('taskbar');
}

export async function taskbarButtons() {
    return (await taskbar()).filter((w) => w.button);
}

// ---------------------------------------------------------------------------
// The game's runs.

let runs = 0;
let game = null;

export function gameRunning() {
    return game !== null;
}

// Starts the game, its faults logged, and waits for its setup window.
export async function launch(exe = config.rimo, env = {}) {
    runs += 1;
    const log = join(config.work, `game-${runs}.log`);
    const fd = openSync(log, 'w');
    const child = started(spawn(config.wine, [exe], {env: wineEnv({WINEDEBUG: '-all,err+all', ...env}),
                                                   stdio: ['ignore', 'inherit', fd], detached: true}));
    closeSync(fd);
    game = {child, log, exe};
    // Wine takes long to start a program on a busy machine: more than 20 s
    // on two busy cores. A game that ended before its window showed, or that
    // showed none in time, is told with what Wine logged for it.
    const logged = () => readFileSync(log, 'utf8').trim() || '(nothing)';
    let outcome;
    try {
        outcome = await eventually(async () => {
            if (child.exitCode !== null || child.signalCode !== null)
                return 'ended';
            await setup.is('visible', true);
            return 'shown';
        }, {timeout: 90000});
    } catch (error) {
        error.message += `\nthe game's run logged: ${logged()}`;
        throw error;
    }
    if (outcome === 'ended') {
        game = null;
        throw new Error(`the game ended (${child.exitCode ?? child.signalCode}) before its setup window showed; ` +
                        `its run logged: ${logged()}`);
    }
}

// Not the game's errors, set aside: Wine 10's Bluetooth driver, started with
// Wine's services, fails where there is no system bus (as in a test's
// session); Wine's display cache, read back from Wine's registry while Wine's
// own desktop is still writing its displays there (both of the messages that
// re-read gives: seen once each, on busy machines, the first at 2560x1440
// as the desktop resized itself, the second on two cores shared with a
// build); and a Wine service that could not map the shared user data at
// its fixed address, something else having been put there, so that RpcSs did
// not start (seen once, the game's run sound). The game's windows are placed
// and measured by the parts themselves, so a display that was read wrong
// still fails a part.
const notTheGames = [
    /err:ntoskrnl:ZwLoadDriver failed to create driver .*\\winebth"/,
    /err:system:update_display_cache (Driver reported devices, but we failed to read them|Failed to read display config)/,
    /err:virtual:virtual_alloc_first_teb wine: failed to map the shared user data/,
    /err:ole:start_rpcss Failed to start RpcSs service/,
];

function counted(lines) {
    const counts = new Map();
    for (const line of lines)
        counts.set(line, (counts.get(line) ?? 0) + 1);
    return [...counts].map(([line, count]) => `${count} × ${line}`).join('\n');
}

// The game ended, with exit code 0 and no fault that Wine swallowed.
export async function endedCleanly(how) {
    assert.ok(game, `${how}: no game is running`);
    const {child, log} = game;
    const code = await within(30000, child.exited, 'still running after 30 s');
    game = null;
    assert.equal(code, 0, `${how} ended the game with ${code}`);
    const lines = readFileSync(log, 'utf8').split('\n');
    const faults = lines.filter((line) => line.includes('err:seh'));
    assert.equal(faults.length, 0,
                 `${how}: an exception left a window procedure (Wine ignored it; Windows may not):\n${counted(faults)}`);
    const errors = lines.filter((line) => line.includes('err:') && !notTheGames.some((aside) => aside.test(line)));
    assert.equal(errors.length, 0, `${how}: the game's run logged errors:\n${counted(errors)}`);
}

// The game's own name, which titles its boxes and its task-bar button.
export function programName(exe = game?.exe ?? config.rimo) {
    return basename(exe).replace(/\.exe$/i, '');
}

// ---------------------------------------------------------------------------
// What a failure shows: the windows in words, and a screenshot.

export async function describe() {
    if (!theProbe || theProbe.ended)
        return;
    for (const command of [['windows', setup.caption, play.caption], ['focus'], ['box']]) {
        try {
            const {records} = await within(20000, ask(...command), {records: 'no answer'});
            console.error(`${command[0]}: ${JSON.stringify(records)}`);
        } catch (error) {
            console.error(`${command[0]}: ${error.message}`);
        }
    }
    if (process.env.DISPLAY) {
        try {
            await tool(config.xhelper, ['shot', 'root', join(config.shots, 'failure.png')]);
        } catch {
            // the screen is gone
        }
    }
}

// Everything the part started, ended: the probe, Wine's server and every
// process of this prefix, the X server.
export async function finish() {
    try {
        await stopProbe();
        await run(config.wineserver, ['-k'], {env: wineEnv()});
        await stopX();
    } finally {
        endGroups();
    }
}
// However the test ends: Wine's server of this prefix too.
process.on('exit', () => {
    if (groups.size)
        spawnSync(config.wineserver, ['-k'], {env: wineEnv(), stdio: 'ignore', timeout: 10000});
    endGroups();
});

// The files under a folder, not following links.
export function filesUnder(folder) {
    const found = [];
    const walk = (dir) => {
        let entries;
        try {
            entries = readdirSync(dir, {withFileTypes: true});
        } catch {
            return;
        }
        for (const entry of entries) {
            const path = join(dir, entry.name);
            found.push(path);
            if (entry.isDirectory())
                walk(path);
        }
    };
    walk(folder);
    return found;
}
