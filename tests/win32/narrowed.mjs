// The play window with every narrow face hidden from Wine: an empty file
// bind-mounted over each. Run by the part narrow-faces, as root, in a mount
// namespace of its own (unshare), on the display and prefix that part made;
// exits 0 when every check held.

import {execFileSync} from 'node:child_process';
import {writeFileSync} from 'node:fs';
import {join} from 'node:path';

import {config, describe, finish, startProbe} from './driver.mjs';
import {narrowedFaces} from './parts.mjs';

const empty = join(config.work, 'empty-face');
writeFileSync(empty, '');
const faces = execFileSync('fc-list', [':', 'file'], {encoding: 'utf8'}).split('\n')
    .map((line) => line.replace(/: *$/, '')).filter((file) => /narrow/i.test(file));
let status = 0;
try {
    if (faces.length === 0)
        throw new Error('no narrow face to hide: the part proves nothing here');
    for (const face of faces)
        execFileSync('mount', ['--bind', empty, face]);
    startProbe();
    await narrowedFaces();
    console.log(`narrowed faces: passed, with ${faces.length} faces hidden`);
} catch (error) {
    console.error(`FAIL: ${error.stack ?? error}`);
    await describe();
    status = 1;
} finally {
    await finish();
}
process.exit(status);
