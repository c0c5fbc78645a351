// The game's scenarios (tests/rules/scenarios.h), as the build exports them
// (RIMO_SCENARIO_TABLE, tests/support/scenariotable.cpp), for the drivers
// outside C++: the player's steps, and what the windows, the box and a screen
// reader then show. The game's texts that a test checks outside a row come
// from here too, so that no driver spells one of them.

import {readFileSync} from 'node:fs';

const table = JSON.parse(readFileSync(process.env.RIMO_SCENARIO_TABLE, 'utf8'));

export const scenarios = table.scenarios;

export function scenario(name) {
    const found = scenarios.find((s) => s.name === name);
    if (!found)
        throw new Error(`no scenario "${name}" in the table`);
    return found;
}

const spelt = table.texts;
export const texts = {
    firstPlayer: spelt.firstPlayer,
    secondPlayer: spelt.secondPlayer,
    firstWon: spelt.firstWon,
    secondWon: spelt.secondWon,
    impossibleMove: spelt.impossibleMove,
    errorTail: spelt.errorTail,
    // The refusal of a take above `limit`.
    takeLimit: (limit) => `${spelt.takeLimit}${limit}`,
    // The conversion error's message for the text typed.
    invalidInteger: (typed) => `${spelt.invalidBefore}${typed}${spelt.invalidAfter}`,
    // The play window's state in words: the count, then whose turn it is; a
    // result before the count.
    status: (count, turnOrResult) => {
        const left = `${spelt.statusBefore}${count}${spelt.statusAfter}`;
        return [spelt.firstWon, spelt.secondWon].includes(turnOrResult)
            ? `${turnOrResult}${spelt.statusJoin}${left}` : `${left}${spelt.statusJoin}${turnOrResult}`;
    },
};

// The error box's whole text for an error's message: a full stop after it
// unless it has one, then the box's closing lines.
export function errorText(message) {
    return `${message}${message.endsWith('.') ? '' : '.'}${spelt.errorTail}`;
}

// What a row says of a control ("text", "shown", "enabled"), and what a
// platform read of it: the same keys, so that the two compare whole. `read`
// gives a control's name and the property's name, and answers its value.
export async function controlsAsRow(play, read) {
    const seen = {};
    for (const [name, wanted] of Object.entries(play)) {
        seen[name] = {};
        for (const property of Object.keys(wanted))
            seen[name][property] = await read(name, property);
    }
    return seen;
}
