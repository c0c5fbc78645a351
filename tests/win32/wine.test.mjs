// One part of the Windows build's test under Wine (parts.mjs), as a ctest
// entry of its own: node wine.test.mjs PART. Each part starts on an X server,
// a Wine and a probe of its own, on the prefix as the part "prefix" made it,
// at 96 DPI on 1280x1024; the game it leaves running is ended by its setup
// window's close, cleanly. The parts are those wine-parts.txt lists, each
// defined in parts.mjs.

import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import {dirname, join} from 'node:path';
import {after, test} from 'node:test';
import {fileURLToPath} from 'node:url';

import {
    config, describe, endedCleanly, finish, gameRunning, prepare, probe, setup, startProbe, stopProbe, wineDown,
} from './driver.mjs';
import {parts} from './parts.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const listed = readFileSync(join(here, 'wine-parts.txt'), 'utf8').split('\n').filter((line) => line && !line.startsWith('#'));
const part = process.argv[2];

after(finish);

test('every part listed is defined, and every part defined is listed', () => {
    assert.deepEqual(Object.keys(parts).sort(), [...listed].sort());
});

test(part ?? 'no part named', {timeout: 280000}, async (t) => {
    assert.ok(listed.includes(part), `usage: node wine.test.mjs PART, PART one of ${listed.join(' ')}`);
    const started = Date.now();
    await stopProbe();
    await wineDown();
    await prepare();
    startProbe();
    try {
        await parts[part](t);
        if (gameRunning()) {
            await probe('syscommand', setup.caption, 'close');
            await endedCleanly(`closing the setup window after the part ${part}`);
        }
    } catch (error) {
        await describe();
        throw error;
    }
    t.diagnostic(`${part}: ${((Date.now() - started) / 1000).toFixed(1)} s; screenshots in ${config.shots}`);
});
