// The game's scenarios (tests/rules/scenarios.h), as the build exports them
// (RIMO_SCENARIO_TABLE): the player's steps, and what the windows, the box
// and a screen reader then show. The parts replay rows of it (parts.mjs,
// replay()), and take from it the game's texts that they check outside a
// row, so that no text is written here.

import {readFileSync} from 'node:fs';

export const scenarios = JSON.parse(readFileSync(process.env.RIMO_SCENARIO_TABLE, 'utf8'));

export function scenario(name) {
    const found = scenarios.find((s) => s.name === name);
    if (!found)
        throw new Error(`no scenario "${name}" in the table`);
    return found;
}

const boxOf = (name) => scenario(name).steps.find((step) => step.box).box.text;
const resultOf = (name) => scenario(name).steps.at(-1).play.result;

// An error report for text that is no number: the quoted text, the sentence,
// and the report's closing lines.
const reported = boxOf('a take that is no number is reported; OK goes on');
const [quoteOpen, afterTyped] = reported.split('abc');
const refusal = boxOf('a take above the limit is refused; OK goes back to the game');

export const texts = {
    errorTail: reported.slice(reported.indexOf('\n')),
    invalidInteger: (typed) => `${quoteOpen}${typed}${afterTyped.slice(0, afterTyped.indexOf('\n'))}`,
    takeLimit: (limit) => refusal.replace(/3$/, String(limit)),
    impossibleMove: boxOf('a move that would leave the count out of range is refused'),
    firstWon: resultOf('a whole game of 20 and 3, won by the first player'),
    secondWon: resultOf('the second player wins, with nothing left'),
};

// The error box's whole text for an error's message.
export function errorText(message) {
    return `${message}${texts.errorTail}`;
}
