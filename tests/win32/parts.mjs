// The parts of the Windows build's test under Wine, each a ctest entry of its
// own (win32.wine.PART, listed in wine-parts.txt), each started by
// wine.test.mjs on an X server, a Wine and a probe of its own, on the prefix
// that the part "prefix" made. Every window, control, size and place checked
// here is read from the core's layout table; the game's scenarios and texts
// from scenarios.mjs.

import assert from 'node:assert/strict';
import {spawn} from 'node:child_process';
import {copyFileSync, existsSync, mkdirSync, readFileSync, readdirSync, rmSync} from 'node:fs';
import {basename, dirname, join} from 'node:path';
import {fileURLToPath} from 'node:url';

import {
    ask, beat, boxGone, boxReady, caretIn, centre, clickBoxButton, config, endedCleanly, eventually, filesUnder,
    focus, focusIs, inside, keys, launch, listener, play, probe, probeOne, programName, rectText, run, setDpi, setup,
    shot, stopProbe, taskbarButtons, typeText, wine, wineDown, wineEnv, winePath, windowClass,
} from './driver.mjs';
import {controlsAsRow, errorText, scenario, scenarios, texts} from './scenarios.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const screen = {x: 0, y: 0, width: 1280, height: 1024}; // the desktop every part starts on

// ---------------------------------------------------------------------------
// What the parts play with.

async function startGame(pile, limit) {
    await setup.typeInto('Edit1', String(pile));
    await setup.typeInto('Edit2', String(limit));
    await setup.click('Button1');
    await eventually(() => play.is('visible', true));
}

// Types a take and presses Move.
async function take(text) {
    await play.typeInto('Edit1', text);
    await play.click('Button1');
}

const countIs = (count) => play.textIs('Label5', count);

// The focus is somewhere in that window.
async function focusInside(window) {
    const now = await focus();
    assert.equal(now.window, window.caption, `the focus is on ${JSON.stringify(now)}`);
}

// Waits for the message box; checks its title, icons, buttons and text, and
// that both game windows are disabled.
async function checkBox(want, icons, buttons) {
    const now = await eventually(boxReady);
    assert.equal(now.title, programName(), 'the box is titled');
    assert.deepEqual(now.texts.map((t) => t.text), [want], 'the box says');
    assert.equal(now.icons, icons, 'the box\'s icons');
    assert.deepEqual(now.buttons.map((b) => b.text), buttons, 'the box\'s buttons');
    assert.equal((await setup.state()).enabled, false, 'the setup window takes input while the box is open');
    assert.equal((await play.state()).enabled, false, 'the play window takes input while the box is open');
    return now;
}

const invalid = (typed) => errorText(texts.invalidInteger(typed));

// The one task-bar button of the game.
async function taskbarButton() {
    const buttons = await taskbarButtons();
    assert.equal(buttons.length, 1, `not one task-bar button: ${JSON.stringify(buttons)}`);
    return buttons[0];
}

// The label of no size, no control of the layout, that the play window tells
// screen readers its state through: the one control the layout does not have.
async function statusLabel() {
    const designed = new Set(play.form.controls.map((c) => c.id));
    const extra = (await play.controls()).filter((c) => !designed.has(c.id));
    assert.equal(extra.length, 1, `not one control beyond the layout's: ${JSON.stringify(extra)}`);
    assert.equal(extra[0].class, 'Static', 'the status is a label');
    assert.equal(extra[0].rect.width * extra[0].rect.height, 0, `the status label has a size: ${rectText(extra[0].rect)}`);
    return extra[0];
}

// Every visible control of a window inside its client area.
async function controlsInside(window, where) {
    const state = await window.state();
    const client = {x: 0, y: 0, width: state.client.width, height: state.client.height};
    for (const control of await window.controls()) {
        if (control.visible)
            assert.ok(inside(control.rect, client), `${where}: control ${control.id} (${rectText(control.rect)}) runs out of ${window.caption} (${rectText(client)})`);
    }
}

// A designed length at a DPI, rounded as Windows' MulDiv rounds.
const scaled = (value, dpi) => Math.floor((value * dpi + 48) / 96);

async function closeSetup(how) {
    await probe('syscommand', setup.caption, 'close');
    await endedCleanly(how);
}

// Replays a scenario's steps: Start with its two texts, a take, a box's
// answer (its button, or Escape). After each, waits until the box and the
// play window show what the row says, or, where the row says the program has
// ended, that it ended cleanly. `after` is called with each step once it
// shows.
async function replay(row, after = async () => {}) {
    for (const step of row.steps) {
        let what;
        if (step.action === 'start') {
            await setup.typeInto('Edit1', step.first);
            await setup.typeInto('Edit2', step.second);
            await setup.click('Button1');
            what = `after Start ${step.first} ${step.second}`;
        } else if (step.action === 'take') {
            await take(step.first);
            what = `after a take of ${step.first}`;
        } else {
            if (step.first === 'Escape')
                await keys('Escape');
            else
                await clickBoxButton(step.first);
            what = `after ${step.first} in the box`;
        }
        if (step.ended) {
            await endedCleanly(`${row.name}, ${what}`);
            return;
        }
        if (step.box)
            await checkBox(step.box.text, step.box.icon ? 1 : 0, step.box.buttons);
        else
            await eventually(boxGone);
        // Every control the row gives, by its id in the layout, as the probe reads it.
        const property = {text: 'text', shown: 'visible', enabled: 'enabled'};
        if (step.play) {
            await eventually(async () => {
                const shown = new Map((await play.controls()).map((c) => [c.id, c]));
                const seen = await controlsAsRow(step.play, (name, wanted) => shown.get(play.id(name))?.[property[wanted]]);
                assert.deepEqual(seen, step.play, `${row.name}, ${what}: the play window`);
            });
        } else {
            const now = await play.state();
            assert.ok(!now.found || !now.visible, `${row.name}, ${what}: the play window shows`);
        }
        await after(step);
    }
}

// ---------------------------------------------------------------------------
// The parts, in the order wine-parts.txt lists them.

export const parts = {};

// The prefix: made by wine.test.mjs before any part; the probe answers in it.
parts.prefix = async () => {
    assert.ok(existsSync(join(config.prefix, 'system.reg')), 'no Wine prefix was made');
    const windows = await probe('windows', setup.caption, play.caption);
    assert.deepEqual(windows.map((w) => w.found), [false, false], 'a game runs before any part');
};

// Start-up: the setup window alone, one task-bar button with the application title.
parts.startup = async () => {
    await launch();
    await play.is('visible', false);
    await eventually(() => focusIs(setup, 'Edit1'));
    const button = await taskbarButton();
    assert.equal(button.caption, programName(), 'the task-bar button is labelled');
    for (const window of [setup, play]) {
        const state = await window.state();
        assert.equal(state.owner, button.class, `${window.caption} is not owned by the task-bar window`);
        assert.deepEqual([state.client.width, state.client.height], [window.form.clientWidth, window.form.clientHeight],
                         `${window.caption}: the client area`);
    }
    await shot('desktop.png', screen);
};

// Screen-reader names: every field's, as the layout names it.
parts.names = async () => {
    await launch();
    const named = [setup, play].flatMap((window) => window.form.controls.filter((c) => c.accessibleName)
        .map((control) => ({window, control})));
    assert.ok(named.length > 0, 'the layouts name no control');
    for (const {window, control} of named) {
        const {name} = await probeOne('name', 'name', window.caption, control.id);
        assert.equal(name, control.accessibleName, `${control.name} of ${window.caption}: its name`);
        // Every interface the system's own edit object answers, across processes.
        const answered = await probeOne('interfaces', 'interfaces', window.caption, control.id);
        assert.deepEqual(answered, {kind: 'interfaces', IOleWindow: true, IEnumVARIANT: true, IServiceProvider: true},
                         `${control.name} of ${window.caption}: its interfaces`);
    }
};

// The layouts: every control as the core's table has it, and the stacking.
parts.layouts = async () => {
    await launch();
    for (const window of [setup, play]) {
        const shown = await window.controls();
        for (const designed of window.form.controls) {
            const where = `${designed.name} of ${window.caption}`;
            const control = shown.find((c) => c.id === designed.id);
            assert.ok(control, `no ${where}`);
            assert.equal(control.class, windowClass[designed.kind], `${where}: its class`);
            const {x, y, width, height} = control.rect;
            assert.deepEqual([x, y], [designed.left, designed.top], `${where}: its place`);
            if (designed.kind === 'Label') {
                // Labels size to their text.
                assert.ok(width > 0 && height > 0 && (width - designed.width) ** 2 <= 64 && (height - designed.height) ** 2 <= 64,
                          `${where} is ${width}x${height}, designed ${designed.width}x${designed.height}`);
            } else {
                assert.deepEqual([width, height], [designed.width, designed.height], `${where}: its size`);
            }
            assert.equal(control.visible, designed.visible, `${where}: shown`);
            assert.equal(control.text, designed.text, `${where}: its text`);
        }
    }
    // Top first: the tab stops, in tab order, then the labels, the last made
    // on top: fields and buttons lie above labels. Below them all, the label of
    // no size that screen readers hear the state from.
    const order = (await play.controls()).map((c) => c.id);
    const controls = play.form.controls;
    const designed = [
        ...controls.filter((c) => c.tab >= 0).sort((a, b) => a.tab - b.tab).map((c) => c.id),
        ...controls.filter((c) => c.kind === 'Label').reverse().map((c) => c.id),
        (await statusLabel()).id,
    ];
    assert.deepEqual(order, designed, 'the play window\'s stacking');
    await shot('setup.png', (await setup.state()).frame);
};

// A whole game, 20 and 3, at the play window's designed place.
parts['whole-game'] = async () => {
    await launch();
    const row = scenario('a whole game of 20 and 3, won by the first player');
    await replay(row, async (step) => {
        if (step === row.steps[0]) {
            const {frame} = await play.state();
            assert.deepEqual({x: frame.x, y: frame.y}, play.form.place, 'the play window\'s frame opens at its designed place');
            await shot('play-start.png', frame);
        }
    });
    await shot('play-over.png', (await play.state()).frame);
    await probe('syscommand', play.caption, 'close');
    await eventually(() => play.is('visible', false));
};

// Every row of the scenario table, each in a game of its own.
parts.scenarios = async () => {
    for (const row of scenarios) {
        await launch();
        await replay(row);
        if (row.steps.at(-1).ended)
            continue;
        await closeSetup(`closing the setup window after "${row.name}"`);
    }
};

// The keyboard: Tab, Enter, Space, arrows, Escape.
parts.keyboard = async () => {
    await launch();
    // The tab stop this many places on from a control, in the layout's tab
    // order, wrapping.
    const from = (window, name, places) => {
        const stops = window.form.controls.filter((c) => c.tab >= 0).sort((a, b) => a.tab - b.tab).map((c) => c.name);
        assert.ok(stops.includes(name), `${name} is no tab stop of ${window.caption}`);
        return stops[(stops.indexOf(name) + places + stops.length * 4) % stops.length];
    };
    // Off the middle: the next click into this field, soon after, is no double click.
    await setup.click('Edit1', -6);
    let at = 'Edit1';
    for (let i = 0; i < 4; ++i) {
        await keys('Tab');
        at = from(setup, at, 1);
        await eventually(() => focusIs(setup, at));
    }
    for (let i = 0; i < 3; ++i) {
        await keys('shift+Tab');
        at = from(setup, at, -1);
        await eventually(() => focusIs(setup, at));
    }
    await setup.typeInto('Edit1', '20');
    await setup.typeInto('Edit2', '345');
    await eventually(() => focusIs(setup, 'Edit2'));
    await keys('End', 'Return');
    // Enter in a field starts nothing and selects the field's whole text.
    await eventually(() => focusIs(setup, 'Edit2', [0, 3]));
    await beat();
    await play.is('visible', false);
    // Entering a field by Tab selects its whole text.
    assert.equal(from(setup, 'Edit2', -1), 'Edit1', 'the pile\'s field comes before the limit\'s');
    await keys('shift+Tab');
    await eventually(() => focusIs(setup, 'Edit1', [0, 2]));
    // The first click into a field selects it all; a second places the cursor.
    await setup.click('Edit2');
    await eventually(() => focusIs(setup, 'Edit2', [0, 3]));
    await setup.click('Edit2', 8);
    await eventually(() => caretIn(setup, 'Edit2'));
    await setup.typeInto('Edit2', '3');
    // Arrows on a button move the focus: back to Edit2, on to Edit1 (wrapping).
    // The focused button alone is drawn as the default one.
    const defaultIs = async (on) => assert.equal((await setup.control('Button1')).default, on, 'Start drawn as the default button');
    // Start the tab stop after the limit's field.
    assert.equal(from(setup, 'Edit2', 1), 'Button1', 'Start comes after the limit\'s field');
    await keys('Tab');
    await eventually(() => focusIs(setup, 'Button1'));
    await eventually(() => defaultIs(true));
    await keys('Up');
    await eventually(() => focusIs(setup, from(setup, 'Button1', -1)));
    await eventually(() => defaultIs(false));
    await keys('Tab', 'Right');
    await eventually(() => focusIs(setup, from(setup, 'Button1', 1)));
    await keys('shift+Tab', 'Left');
    await eventually(() => focusIs(setup, from(setup, 'Button1', -1)));
    await keys('Tab', 'Down');
    at = from(setup, 'Button1', 1);
    await eventually(() => focusIs(setup, at));
    await keys('Escape');
    await beat();
    await setup.is('visible', true);
    // Enter on the focused button presses it.
    while (at !== 'Button1') {
        await keys('shift+Tab');
        at = from(setup, at, -1);
        await eventually(() => focusIs(setup, at));
    }
    await keys('Return');
    await eventually(() => play.is('visible', true));
    await eventually(() => countIs('20'));
    await eventually(() => focusIs(play, 'Edit1'));
    // Space on Move, then Enter on Move.
    await play.typeInto('Edit1', '2');
    assert.equal(from(play, 'Edit1', 1), 'Button1', 'Move comes after the take\'s field');
    await keys('Tab', 'space');
    await eventually(() => countIs('18'));
    await eventually(() => focusIs(play, 'Button1'));
    await keys('Up');
    await eventually(() => focusIs(play, 'Edit1'));
    await typeText('3');
    await keys('Tab', 'Return');
    await eventually(() => countIs('15'));
    await keys('Escape');
    await beat();
    await play.is('visible', true);
    await countIs('15');
    // After a click on Move the focus stays there: Enter runs Move again on the
    // emptied field, which is no number.
    await take('1');
    await eventually(() => countIs('14'));
    await eventually(() => focusIs(play, 'Button1'));
    await keys('Return');
    await checkBox(invalid(''), 1, ['OK', 'Cancel']);
    await keys('Return');
    await eventually(boxGone);
    await countIs('14');
};

// The first click into a field of the other window selects its whole text.
parts['first-click'] = async () => {
    await launch();
    await startGame(20, 3);
    await play.typeInto('Edit1', '123');
    await setup.click('Label2');
    await eventually(() => setup.is('foreground', true));
    await play.click('Edit1');
    await eventually(() => focusIs(play, 'Edit1', [0, 3]));
    await play.click('Edit1', 8);
    await eventually(() => caretIn(play, 'Edit1'));
};

// Game over by a click on Move: the next activation focuses the field.
parts['game-over'] = async () => {
    await launch();
    await startGame(20, 3);
    // The second player to move, who then wins.
    await take('2');
    await eventually(() => countIs('18'));
    await setup.typeInto('Edit1', '2');
    await setup.click('Button1');
    await eventually(() => countIs('2'));
    await take('1');
    await eventually(() => play.textIs('Label6', texts.secondWon));
    // A disabled Move keeps no focus.
    await eventually(() => focusIs(play, 0));
    await setup.click('Label2');
    await eventually(() => setup.is('foreground', true));
    await play.click('Label2');
    await eventually(() => focusIs(play, 'Edit1'));
    await probe('syscommand', play.caption, 'close');
    await eventually(() => play.is('visible', false));
};

// The open error box shows a long message whole on the screen: the box inside
// the screen, its text inside the box, the text's room enough for it, both
// ends of the shortened message and both lines on OK and Cancel in it.
function longBoxOnScreen(now, what) {
    assert.ok(inside(now.frame, now.screen), `${what}: the box (${rectText(now.frame)}) runs off the screen (${rectText(now.screen)})`);
    assert.equal(now.texts.length, 1, `${what}: the box's texts`);
    const [shown] = now.texts;
    assert.ok(inside(shown.screen, now.client), `${what}: the text (${rectText(shown.screen)}) runs out of the box (${rectText(now.client)})`);
    assert.ok(shown.needs.width <= shown.screen.width && shown.needs.height <= shown.screen.height,
              `${what}: the text needs ${shown.needs.width}x${shown.needs.height}, it has ${shown.screen.width}x${shown.screen.height}`);
    const [before, after] = errorText(texts.invalidInteger('\0')).split('\0');
    const typed = shown.text.slice(before.length, shown.text.length - after.length);
    assert.ok(shown.text.startsWith(before) && shown.text.endsWith(after) && typed.startsWith('777') && typed.includes('…')
              && typed.endsWith('777'), `${what}: the box shows ${shown.text.slice(0, 200)}`);
    assert.ok(shown.text.length < 1000, `${what}: the box shows ${shown.text.length} characters`);
}

// 40 000 characters pasted into either field: the error box stays on the screen.
parts['long-paste'] = async () => {
    await launch();
    await setup.typeInto('Edit1', '20');
    await setup.typeInto('Edit2', '3');
    // The limit's field first, while the pile's still holds a number.
    await probe('clipboard', 40000, '7');
    for (const field of ['Edit2', 'Edit1']) {
        await setup.click(field);
        await keys('Home', 'shift+End', 'ctrl+v');
        await eventually(async () => assert.equal((await setup.control(field)).length, 40000, `pasted 40 000 characters into ${field}`));
        await setup.click('Button1');
        const now = await eventually(boxReady);
        longBoxOnScreen(now, `a paste in ${field}`);
        await shot(`long-box-${setup.id(field)}.png`, now.frame);
        await keys('Return');
        await eventually(boxGone);
    }
    // Typing over 40 000 characters takes Wine's edit control long: set them,
    // again until they hold (Wine 10's edit control may still be busy with the
    // paste, and a message to a busy window is dropped).
    for (const [field, text] of [['Edit1', '20'], ['Edit2', '3']]) {
        await eventually(async () => {
            await ask('settext', setup.caption, setup.id(field), 1, text);
            await setup.textIs(field, text);
        });
    }
};

// The clipboard is the player's: a copy from the game keeps what it holds.
parts.clipboard = async () => {
    await launch();
    await setup.setText('Edit2', 'a\u200bb');
    await probe('copy', setup.caption, setup.id('Edit2'));
    await beat();
    const {breaks} = await probeOne('pasteboard', 'pasteboard');
    assert.equal(breaks, 1, 'the copy was rewritten');
    await setup.setText('Edit2', '3');
};

// A take above the limit is refused, its box over the play window, and nothing runs behind it.
parts.refusal = async () => {
    await launch();
    await startGame(20, 3);
    await take('4');
    const now = await checkBox(texts.takeLimit(3), 0, ['OK']);
    const b = centre(now.frame);
    const p = centre((await play.state()).frame);
    assert.ok(Math.abs(b.x - p.x) <= 2 && Math.abs(b.y - p.y) <= 2, `the box (${b.x},${b.y}) is not over the play window (${p.x},${p.y})`);
    await shot('refusal-box-over-play.png', screen);
    await shot('refusal-box.png', now.frame);
    // What an automation client's Invoke sends reaches the disabled setup
    // window's button: Start must not run inside Move's box.
    await setup.setText('Edit1', '7');
    await probe('invoke', setup.caption, setup.id('Button1'));
    await probe('invoke', play.caption, play.id('Button1'));
    await beat();
    await countIs('20');
    await boxReady();
    await setup.is('enabled', false);
    await keys('Return');
    await eventually(boxGone);
    await countIs('20');
    await setup.setText('Edit1', '20');
    await play.textIs('Edit1', '4');
    await eventually(() => play.is('enabled', true));
};

// Text that is no number, in each field: OK goes on.
parts['not-a-number'] = async () => {
    await launch();
    await startGame(20, 3);
    await setup.typeInto('Edit1', 'x');
    await setup.click('Button1');
    let now = await checkBox(invalid('x'), 1, ['OK', 'Cancel']);
    // ASCII alone cannot reorder the sentence: it goes without marks.
    assert.deepEqual(now.texts[0].marks, {isolates: 0, embeddings: 0, pops: 0, ltr: 0}, 'marks around ASCII text');
    await shot('error-box.png', now.frame);
    await keys('Return');
    await eventually(boxGone);
    // A right-to-left override typed into the field stays inside the typed text,
    // set apart by marks that every Windows applies (an embedding between
    // left-to-right marks), never by the isolates, which older text stacks draw
    // as boxes: the sentence after it still reads left to right.
    await setup.setText('Edit1', '\u202eabc');
    await setup.click('Button1');
    now = await checkBox(invalid('abc'), 1, ['OK', 'Cancel']);
    assert.deepEqual(now.texts[0].marks, {isolates: 0, embeddings: 2, pops: 2, ltr: 2}, 'the override is not set apart');
    assert.equal(now.texts[0].visual, `${texts.invalidInteger('cba')}.`, 'with an override typed, the box reads');
    await shot('error-box-override.png', now.frame);
    await keys('Return');
    await eventually(boxGone);
    await countIs('20');
    await setup.typeInto('Edit1', '7');
    await setup.typeInto('Edit2', '');
    await setup.click('Button1');
    await checkBox(invalid(''), 1, ['OK', 'Cancel']);
    await clickBoxButton('OK');
    await eventually(boxGone);
    // Start changed nothing: the game goes on with 20 items, not 7.
    await take('2');
    await eventually(() => countIs('18'));
    await take('2 x');
    await checkBox(invalid('2 x'), 1, ['OK', 'Cancel']);
    await keys('Return');
    await eventually(boxGone);
    await countIs('18');
    await play.textIs('Edit1', '2 x');
};

// The two mended faults: no wrap-around.
parts['no-wraparound'] = async () => {
    await launch();
    await setup.typeInto('Edit1', '2');
    await setup.typeInto('Edit2', '3');
    await setup.click('Button1');
    await eventually(() => countIs('2'));
    await take('-2147483647');
    await checkBox(texts.impossibleMove, 0, ['OK']);
    await keys('Return');
    await eventually(boxGone);
    await countIs('2');
    await setup.typeInto('Edit1', '-2147483648');
    await setup.click('Button1');
    await eventually(() => countIs('-2147483648'));
    await take('1');
    await checkBox(texts.impossibleMove, 0, ['OK']);
    await keys('Escape');
    await eventually(boxGone);
    await countIs('-2147483648');
};

// Closing the play window hides it; Start shows it again where it was.
parts['close-play'] = async () => {
    await launch();
    await startGame(20, 3);
    const {frame} = await play.state();
    await probe('syscommand', play.caption, 'close');
    await eventually(() => play.is('visible', false));
    await setup.is('visible', true);
    await setup.typeInto('Edit1', '9');
    await setup.click('Button1');
    await eventually(() => play.is('visible', true));
    assert.deepEqual((await play.state()).frame, frame, 'the play window came back elsewhere');
    await eventually(() => countIs('9'));
    await eventually(() => play.is('foreground', true));
};

// Minimising: the setup window and the task-bar button take every window.
parts.minimise = async () => {
    await launch();
    await startGame(20, 3);
    const iconic = async (on) => assert.equal((await taskbarButton()).iconic, on, 'the task-bar window minimised');
    for (const how of ['setup window', 'task-bar button']) {
        if (how === 'setup window')
            await probe('syscommand', setup.caption, 'minimize');
        else
            await probe('taskbar', 'minimize');
        await eventually(() => iconic(true));
        await eventually(() => setup.is('visible', false));
        await eventually(() => play.is('visible', false));
        await shot('minimised.png', screen);
        await probe('taskbar', 'restore');
        await eventually(() => iconic(false));
        await eventually(() => setup.is('visible', true));
        await eventually(() => play.is('visible', true));
        await setup.is('iconic', false);
        // Activation goes on to the form that was active last, the play window.
        await eventually(() => play.is('foreground', true));
    }
    await play.is('foreground', true);
    await probe('syscommand', play.caption, 'minimize');
    await eventually(() => play.is('iconic', true));
    // Activation passes to the setup window: no typing into a field no one sees.
    await eventually(() => setup.is('foreground', true));
    await eventually(() => focusInside(setup));
    await beat();
    await setup.is('visible', true);
    await iconic(false);
    await setup.click('Button1');
    await eventually(() => play.is('iconic', false));
    await eventually(() => play.is('foreground', true));
};

// Cancel in the error box ends the game with exit code 0.
parts.cancel = async () => {
    await launch();
    await startGame(20, 3);
    await take('x');
    await checkBox(invalid('x'), 1, ['OK', 'Cancel']);
    await clickBoxButton('Cancel');
    await endedCleanly('Cancel');
};

// Escape in the error box, and closing it, end it too.
parts['error-box-ends'] = async () => {
    for (const how of ['Escape', 'close']) {
        await launch();
        await startGame(5, 2);
        await take('');
        await checkBox(invalid(''), 1, ['OK', 'Cancel']);
        if (how === 'Escape')
            await keys('Escape');
        else
            await probe('box', 'close');
        await endedCleanly(`${how} in the error box`);
    }
};

// The setup window's close, Alt+F4, the task bar's Close: exit code 0.
parts['setup-closes'] = async () => {
    for (const how of ['close', 'alt+F4', 'taskbar']) {
        await launch();
        await startGame(20, 3);
        if (how === 'close') {
            await probe('syscommand', setup.caption, 'close');
        } else if (how === 'alt+F4') {
            await setup.click('Label2');
            await eventually(() => setup.is('foreground', true));
            await keys('alt+F4');
        } else {
            await probe('taskbar', 'close');
        }
        await endedCleanly(how);
    }
};

// Another error than a conversion error, under another name.
parts['other-error'] = async () => {
    // A test build fails every action on request; renamed, the program carries
    // its new name on the task bar and in its boxes.
    const renamed = join(config.work, 'gra.rimo.exe');
    copyFileSync(config.rimo, renamed);
    const fault = 'vector::_M_default_append';
    await launch(renamed, {RIMO_TEST_FAULT: fault});
    assert.equal(programName(), 'gra.rimo');
    assert.equal((await taskbarButton()).caption, programName(), 'renamed, the task-bar button reads');
    await setup.typeInto('Edit1', '20');
    await setup.typeInto('Edit2', '3');
    await setup.click('Button1');
    await checkBox(errorText(`${fault}.`), 1, ['OK', 'Cancel']);
    await keys('Return');
    await eventually(boxGone);
    await eventually(() => setup.is('enabled', true));
    await play.is('visible', false);
    await setup.click('Button1');
    await checkBox(errorText(`${fault}.`), 1, ['OK', 'Cancel']);
    await clickBoxButton('Cancel');
    await endedCleanly('Cancel after another error');
};

// ---------------------------------------------------------------------------
// The installer.

const productName = 'Гра Рімо'; // what the packages name the product

// A package's table, as msiinfo exports it: its rows, fields apart by tabs.
async function table(pkg, name) {
    const {stdout} = await run('msiinfo', ['export', pkg, name], {env: {...process.env, LANG: 'C.UTF-8'}});
    return stdout.replace(/\r/g, '').split('\n').slice(3).filter((line) => line !== '');
}

async function productCode(pkg) {
    const row = (await table(pkg, 'Property')).find((line) => line.startsWith('ProductCode\t'));
    return row.split('\t')[1];
}

// The entries of Installed apps, each {key, values}; Wine records a 32-bit
// package's entry in the registry's 32-bit view.
async function entries() {
    const found = [];
    for (const key of ['HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall',
                       'HKLM\\Software\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall']) {
        const file = join(config.work, 'uninstall.reg');
        if ((await wine('reg', 'export', key, file, '/y')).code !== 0)
            continue;
        let entry = null;
        for (const line of readFileSync(file).toString('utf16le').replace(/^\ufeff/, '').split(/\r?\n/)) {
            const section = /^\[(.*)\]$/.exec(line);
            const value = /^"((?:[^"\\]|\\.)*)"="((?:[^"\\]|\\.)*)"$/.exec(line);
            if (section)
                found.push(entry = {key: section[1], values: {}});
            else if (value && entry)
                entry.values[value[1]] = value[2].replace(/\\(.)/g, '$1');
        }
    }
    return found.filter((e) => e.values.DisplayName === productName);
}

// What of the game is in the prefix.
async function leftovers() {
    const left = filesUnder(join(config.prefix, 'drive_c')).filter((path) => /rimo/i.test(basename(path)));
    if ((await wine('reg', 'query', 'HKCU\\Software\\Rimo')).code === 0)
        left.push('HKCU\\Software\\Rimo');
    if ((await entries()).length)
        left.push('the entry in Installed apps');
    return left;
}

async function noLeftovers(when) {
    // With eventually: msiexec may return before it has done.
    await eventually(async () => assert.deepEqual(await leftovers(), [], when), {timeout: 30000});
}

// msiexec's exit code.
async function install(pkg, ...properties) {
    return (await wine('msiexec', '/i', await winePath(pkg), ...properties, '/qn')).code;
}

// One entry in Installed apps, of this version, over this executable.
// Wine's msiexec may return before it has done (a busy machine shows it), and
// while an upgrade runs the entries change more than once: the state must be
// seen twice in a row.
async function installedIs(installed, version, exe) {
    let seen = 0;
    await eventually(async () => {
        try {
            const found = await entries();
            assert.equal(found.length, 1, `not one entry: ${JSON.stringify(found)}`);
            assert.equal(found[0].values.DisplayVersion, version, 'the entry\'s version');
            assert.ok(existsSync(installed) && readFileSync(installed).equals(readFileSync(exe)), `the installed game is not ${exe}`);
        } catch (error) {
            seen = 0;
            throw error;
        }
        seen += 1;
        assert.equal(seen, 2, 'seen once so far');
    }, {timeout: 30000, interval: 500});
}

// The installer: installed, started, replaced by every other build and removed without a trace.
parts.installer = async () => {
    // Wine's msiexec installs and removes the files and the registry values of a
    // per-user package, but makes no Start-menu shortcut and records the entry
    // of Installed apps under HKLM, where Windows records a per-user one under
    // HKCU; neither is the package's doing, and both are checked in the package
    // itself instead: its shortcut's name, target and icon.
    const bin = dirname(config.rimo);
    const msi = join(bin, 'rimo.msi');
    const nextMsi = join(bin, 'rimo-next.msi');
    const rebuiltMsi = join(bin, 'rimo-rebuilt.msi');
    const i686Msi = join(dirname(config.i686), 'rimo.msi');
    const [major, minor, patch] = config.version.split('.').map(Number);
    const next = `${major}.${minor}.${patch + 1}`;
    const profile = (await wine('cmd', '/c', 'echo', '%LOCALAPPDATA%')).stdout.trim();
    const installed = (await wine('winepath', '-u', `${profile}\\Programs\\Rimo\\rimo.exe`)).stdout.trim();
    assert.ok(installed.startsWith('/'), `where the game installs: ${installed}`);
    // What an earlier run that failed half-way left in this prefix goes first.
    for (const entry of await entries()) {
        const code = /\{[0-9A-F-]*\}$/.exec(entry.key);
        if (code)
            await wine('msiexec', '/x', code[0], '/qn');
    }
    await noLeftovers('the prefix holds the game before it is installed');

    // Read from the packages, as Windows Installer's rules ask.
    const shortcut = (await table(msi, 'Shortcut')).at(-1).split('\t');
    assert.deepEqual([shortcut[1], shortcut[2], shortcut[4], shortcut[8]],
                     ['ProgramMenuFolder', `GRARIMO|${productName}`, '[INSTALLDIR]rimo.exe', 'rimo.ico'], 'the package\'s shortcut');
    for (const pkg of [msi, i686Msi]) {
        // The executable is versioned (so repair and reinstall go by its
        // version), and no hash stands for a version.
        const files = (await table(pkg, 'File')).map((line) => line.split('\t'));
        assert.deepEqual(files.map((f) => [f[0], f[4], f[5]]), [['rimo.exe', `${config.version}.0`, '1058']], `${pkg}: the File table`);
        assert.deepEqual(await table(pkg, 'MsiFileHash'), [], `${pkg}: a hash for a versioned file`);
        const conditions = await table(pkg, 'LaunchCondition');
        assert.ok(conditions.some((line) => line.includes('встановлюється лише для поточного користувача')),
                  `${pkg}: no refusal of a per-machine install: ${conditions}`);
        assert.ok(conditions.some((line) => line.startsWith('NOT WIX_DOWNGRADE_DETECTED\tУже встановлено новішу версію')),
                  `${pkg}: the downgrade message: ${conditions}`);
        const upgrade = await table(pkg, 'Upgrade');
        assert.ok(upgrade.some((line) => line.endsWith('\t513\t\tWIX_UPGRADE_DETECTED')),
                  `${pkg}: a build of the same version is not replaced: ${upgrade}`);
    }
    // Each architecture's components its own, the x86-64 ones marked 64-bit.
    const components = async (pkg) => (await table(pkg, 'Component')).map((line) => line.split('\t'))
        .map((f) => ({id: f[1], attributes: +f[3]}));
    const x64 = await components(msi);
    const x86 = await components(i686Msi);
    assert.ok(x64.length > 0 && x86.length > 0, 'the packages have components');
    assert.deepEqual(x64.filter((c) => x86.some((d) => d.id === c.id)), [], 'the two architectures share components');
    assert.ok(x64.every((c) => c.attributes & 256), `an x86-64 component is not marked 64-bit: ${JSON.stringify(x64)}`);
    assert.ok(x86.every((c) => !(c.attributes & 256)), `an i686 component is marked 64-bit: ${JSON.stringify(x86)}`);
    // The summary, as Windows with a Ukrainian code page reads it: the platform
    // as Windows Installer names it, and the package's language.
    for (const [pkg, platform] of [[msi, 'x64'], [i686Msi, 'Intel']]) {
        const {stdout} = await run(config.wine, [config.probe, 'summary', await winePath(pkg)],
                                   {env: wineEnv({LC_ALL: 'uk_UA.UTF-8'})});
        const summary = stdout.split('\n').filter((line) => line.trim()).map((line) => JSON.parse(line)).find((r) => r.kind === 'summary');
        assert.ok(summary, `${pkg}: no summary: ${stdout}`);
        assert.equal(summary.subject, productName, `${pkg}: the summary's subject`);
        assert.equal(summary.template, `${platform};1058`, `${pkg}: the summary's template`);
    }

    // For all users it refuses: a product of every user's living in one profile.
    assert.notEqual(await install(msi, 'ALLUSERS=1'), 0, 'installing for all users was not refused');
    assert.notEqual(await install(msi, 'ALLUSERS=2'), 0, 'installing for all users (ALLUSERS=2) was not refused');
    await noLeftovers('a refused install left');

    assert.equal(await install(msi), 0, 'installing the package failed');
    assert.ok(existsSync(installed), `no ${installed} after installing`);
    await installedIs(installed, config.version, config.rimo);
    assert.equal((await entries())[0].values.Publisher, 'Rimo maintainers', 'the entry\'s publisher');
    assert.ok(filesUnder(join(config.prefix, 'drive_c', 'users')).some((path) => path.includes('Installer') && basename(path) === 'rimo.ico'),
              'the entry\'s icon was not kept');
    // The shortcut's target plays.
    await launch(installed);
    await closeSetup('the installed game');
    // Another build of the same version replaces it, and so does the other
    // architecture's package: one product, its executable.
    assert.equal(await install(rebuiltMsi), 0, 'installing another build of the same version failed');
    await installedIs(installed, config.version, config.rebuilt);
    assert.equal(await install(i686Msi), 0, 'installing the i686 package over the x86-64 one failed');
    await installedIs(installed, config.version, config.i686);
    // A newer version replaces it; an older one is refused.
    assert.equal(await install(nextMsi), 0, 'installing the newer package failed');
    await installedIs(installed, next, config.rimo);
    assert.notEqual(await install(msi), 0, 'an older version was installed over a newer one');
    await installedIs(installed, next, config.rimo);
    assert.equal((await wine('msiexec', '/x', await productCode(nextMsi), '/qn')).code, 0, 'removing the package failed');
    await noLeftovers('removed, the package left');
};

// ---------------------------------------------------------------------------
// Scales and screens.

// At 144 DPI: both windows drawn at one and a half times their designed size.
parts['dpi-144'] = async () => {
    const dpi = 144;
    await setDpi(dpi);
    await launch();
    // Fields and buttons exactly as designed times 1.5; labels at their designed
    // place times 1.5, their text (and so their height) about 1.5 times as high;
    // a label of several lines by its place alone.
    const scaledControls = async (window) => {
        const state = await window.state();
        assert.deepEqual([state.client.width, state.client.height],
                         [scaled(window.form.clientWidth, dpi), scaled(window.form.clientHeight, dpi)],
                         `${window.caption}: the client area at ${dpi} DPI`);
        const shown = await window.controls();
        for (const designed of window.form.controls) {
            const control = shown.find((c) => c.id === designed.id);
            const where = `${designed.name} of ${window.caption} at ${dpi} DPI: ${JSON.stringify(control)}`;
            assert.ok(control, where);
            const {x, y, width, height} = control.rect;
            assert.deepEqual([x, y], [scaled(designed.left, dpi), scaled(designed.top, dpi)], `${where}: its place`);
            if (designed.kind !== 'Label')
                assert.deepEqual([width, height], [scaled(designed.width, dpi), scaled(designed.height, dpi)], `${where}: its size`);
            else if (designed.lines.length === 1)
                assert.ok(Math.abs(height - scaled(designed.height, dpi)) <= 5, `${where}: its height`);
        }
    };
    await scaledControls(setup);
    await startGame(20, 3);
    await scaledControls(play);
    for (const window of [play, setup])
        assert.equal((await ask('fits', window.caption)).status, 0, `a label runs out of ${window.caption} at ${dpi} DPI: ${JSON.stringify(await probe('controls', window.caption))}`);
    assert.ok(inside((await play.state()).frame, screen), `the play window runs off the screen at ${dpi} DPI`);
    await shot('dpi-144.png', screen);
    await closeSetup(`closing the setup window at ${dpi} DPI`);
};

// The scales Windows offers for common screens: both windows on the work area, every control inside.
parts['dpi-scales'] = async () => {
    for (const [dpi, size] of [[96, '1366x768'], [120, '1366x768'], [144, '1920x1080'], [192, '2560x1440']]) {
        await setDpi(dpi, size);
        await launch();
        await startGame(20, 3);
        const where = `at ${dpi} DPI on ${size}`;
        for (const window of [setup, play]) {
            const state = await window.state();
            assert.ok(inside(state.frame, state.workarea), `${where}, ${window.caption} (${rectText(state.frame)}) lies off the work area (${rectText(state.workarea)})`);
            await controlsInside(window, where);
        }
        const [width, height] = size.split('x').map(Number);
        await shot(`dpi-${dpi}-${size}.png`, {x: 0, y: 0, width, height});
        await closeSetup(`closing the setup window ${where}`);
    }
};

// 192 DPI on 1366x768: larger than the screen, each window keeps its size and its title bar on the work area.
parts['dpi-192-small'] = async () => {
    const dpi = 192;
    await setDpi(dpi, '1366x768');
    await launch();
    await startGame(20, 3);
    for (const window of [setup, play]) {
        const {frame, workarea, client} = await window.state();
        const where = `at ${dpi} DPI on 1366x768, ${window.caption}`;
        // The title bar: the frame's top down to the client area.
        const titleBar = {x: frame.x, y: frame.y, width: Math.min(frame.width, workarea.width), height: client.y - frame.y};
        assert.ok(inside(titleBar, workarea), `${where}: the title bar (${rectText(titleBar)}) is off the work area (${rectText(workarea)})`);
        await controlsInside(window, where);
        assert.deepEqual([client.width, client.height], [scaled(window.form.clientWidth, dpi), scaled(window.form.clientHeight, dpi)],
                         `${where} was cut to the screen`);
    }
    await shot('dpi-192-1366x768.png', {x: 0, y: 0, width: 1366, height: 768});
    await closeSetup(`closing the setup window at ${dpi} DPI on 1366x768`);
    await setDpi(96);
};

// ---------------------------------------------------------------------------
// Screen readers, colours, DLLs, faces.

// Screen readers: the forms are dialogs, the state is said after Start and every move.
parts['screen-readers'] = async () => {
    await launch();
    for (const window of [setup, play]) {
        const {role} = await probeOne('role', 'role', window.caption);
        assert.equal(role, 18, `${window.caption} is not a dialog (ROLE_SYSTEM_DIALOG, 18)`);
    }
    const status = await statusLabel();
    // A screen reader's hook, out of the game's process: a Wine process of
    // its own, which a busy machine may take long to start.
    const hook = listener('liveregions', 300);
    try {
        await eventually(() => assert.ok(hook.heard.some((r) => r.kind === 'listening'), `the live-region listener did not start: ${JSON.stringify(hook.heard)}`),
                         {timeout: 60000, interval: 100});
        const row = scenario('a whole game of 20 and 3, won by the first player');
        await replay(row);
        for (const step of row.steps.filter((s) => s.told)) {
            await eventually(() => assert.ok(hook.heard.some((r) => r.kind === 'liveregion' && r.id === status.id && r.name === step.told),
                                             `not said: ${step.told}; heard ${JSON.stringify(hook.heard)}`));
        }
    } finally {
        await hook.stop();
    }
    await closeSetup('closing the setup window after the screen-reader checks');
};

// A point of the setup window's background, beside the rules.
async function backgroundIs(colour) {
    const {client} = await setup.state();
    const {colour: seen} = await probeOne('pixel', 'pixel', client.x + 8, client.y + 160);
    assert.deepEqual(seen, colour, 'the setup window\'s background');
}

// High Contrast on: the forms in the system's colours. Wine has no High
// Contrast (it answers that it is off, and refuses to turn it on): a test
// build takes RIMO_TEST_HIGH_CONTRAST for it.
parts['high-contrast'] = async () => {
    await launch();
    await eventually(() => backgroundIs(setup.form.background));
    await closeSetup('closing the setup window in the designed colours');
    await launch(config.rimo, {RIMO_TEST_HIGH_CONTRAST: '1'});
    await startGame(20, 3);
    // The system's window colour, white in Wine's default scheme.
    await eventually(() => backgroundIs([255, 255, 255]));
    await shot('high-contrast.png', screen);
    await closeSetup('closing the setup window under High Contrast');
};

// No DLL put beside the game is loaded.
parts['planted-dlls'] = async () => {
    // A copy of the game in a folder of its own, with DLLs of the names it loads
    // put beside it (as in a Downloads folder): each writes a mark beside itself
    // if it is ever loaded. The game still starts and names its fields. Wine
    // prefers its own built-in DLLs to any file of the name: told to take a file
    // first where there is one, it looks for these as Windows does, in the
    // program's folder first. (Wine's own DLLs load theirs, uxtheme or version,
    // by rules of Wine's, which such an order would make unlike Windows'.)
    const planted = join(config.work, 'planted');
    const names = ['oleacc', 'comctl32', 'dwmapi'];
    rmSync(planted, {recursive: true, force: true});
    mkdirSync(planted, {recursive: true});
    copyFileSync(config.rimo, join(planted, 'rimo.exe'));
    for (const dll of names)
        copyFileSync(join(dirname(config.probe), 'planted.dll'), join(planted, `${dll}.dll`));
    await launch(join(planted, 'rimo.exe'), {WINEDLLOVERRIDES: `${wineEnv().WINEDLLOVERRIDES};${names.join(',')}=n,b`});
    const field = setup.designed('Edit1');
    assert.equal((await probeOne('name', 'name', setup.caption, field.id)).name, field.accessibleName, 'beside planted DLLs, the field\'s name');
    await startGame(20, 3);
    await take('2');
    await eventually(() => countIs('18'));
    assert.equal((await probeOne('thumbnail', 'thumbnail')).answered, true, 'the thumbnail went unanswered');
    await closeSetup('the game beside planted DLLs');
    const loaded = readdirSync(planted).filter((name) => name.endsWith('.loaded'));
    assert.deepEqual(loaded, [], 'the game loaded DLLs put beside it');
};

// The narrow faces hidden: Arial narrowed. Hiding them takes a mount
// namespace of its own, and so root: narrowed.mjs plays there, on this part's
// display and prefix.
parts['narrow-faces'] = async (t) => {
    if (process.getuid() !== 0) {
        t.skip('hiding fonts takes a mount namespace, and so root');
        return;
    }
    await stopProbe();
    await wineDown();
    const child = spawn('unshare', ['-m', '--propagation', 'private', process.execPath, join(here, 'narrowed.mjs')],
                        {stdio: 'inherit'});
    const code = await new Promise((resolve) => child.once('exit', (c, signal) => resolve(c ?? signal)));
    assert.equal(code, 0, 'the play window in the narrowed face');
};

// Played by narrowed.mjs, with the narrow faces hidden: every label as wide as
// designed or narrower, inside the client area: in Arial at its natural width
// the second player's indicator (Label4) runs past the window's edge.
export async function narrowedFaces() {
    await launch();
    await startGame(20, 3);
    await take('2');
    await eventually(() => play.is('visible', true));
    await eventually(() => countIs('18'));
    const fits = await ask('fits', play.caption);
    assert.equal(fits.status, 0, `a label runs out of the play window: ${JSON.stringify(fits.records)}`);
    // (The labels shown with the text they were designed with; not those whose
    // designed text is a placeholder, their name.)
    const shown = await play.controls();
    const labels = play.form.controls.filter((c) => c.kind === 'Label' && c.text !== c.name);
    assert.ok(labels.length > 0, 'no label of the play window is designed with its text');
    for (const designed of labels) {
        const control = shown.find((c) => c.id === designed.id);
        if (!control.visible)
            continue;
        assert.ok(control.rect.width > 0 && control.rect.width <= designed.width,
                  `${designed.name} is ${control.rect.width} wide in the narrowed face, designed ${designed.width}`);
    }
    await shot('play-narrowed.png', (await play.state()).frame);
    await closeSetup('closing the setup window (narrowed faces)');
}
