// The game's scenarios as the Windows driver replays them: the player's steps,
// and what the windows, the boxes and a screen reader then show. A table of
// them shared by every driver, exported as JSON at build time, is given in
// RIMO_SCENARIOS once the build makes it; until then the rows below stand in
// for it, in the shape the replay reads (parts.mjs, replay()):
//
//   {name, steps: [{start: [PILE, LIMIT]} | {take: TEXT}, with what then shows:
//                  count      the count's text
//                  player     "first" or "second": whose indicator alone shows
//                  result     the result line's text
//                  field      the take field's text
//                  move       whether Move takes a click
//                  said       what a screen reader is told]}
//
// The game's texts that the parts check outside a scenario are here too, once.

import {readFileSync} from 'node:fs';

export const texts = {
    errorTail: '\n\nPress OK to ignore and risk data corruption.\nPress Cancel to kill the program.',
    invalidInteger: (typed) => `"${typed}" is an invalid integer.`,
    takeLimit: (limit) => `брати не більше ${limit}`,
    impossibleMove: 'такий хід неможливий',
    firstWon: 'гра закінчилась,вітаємо першого гравця',
    secondWon: 'гра закінчилась,вітаємо другого гравця',
    said: (count, what) => `залишилось ${count} предметів. ${what}`,
    firstPlayer: 'Перший гравець',
    secondPlayer: 'Другий гравець',
};

// The error box's whole text for a conversion error, or any other error.
export function errorText(message) {
    return `${message}${texts.errorTail}`;
}

const standIns = [
    {
        name: 'a whole game of 20 and 3',
        steps: [
            {start: [20, 3], count: '20', result: '', player: 'first', move: true},
            ...[17, 14, 11, 8, 5, 2].map((count, i) => ({take: '3', count: String(count), field: '',
                                                          player: i % 2 ? 'first' : 'second'})),
            {take: '1', count: '1', result: texts.firstWon, move: false},
        ],
    },
    {
        name: 'what a screen reader is told, 20 and 20',
        steps: [
            {start: [20, 20], count: '20', said: texts.said(20, texts.firstPlayer)},
            {take: '3', count: '17', said: texts.said(17, texts.secondPlayer)},
            {take: '16', count: '1', said: texts.said(1, texts.secondWon)},
        ],
    },
];

export const scenarios = process.env.RIMO_SCENARIOS
    ? JSON.parse(readFileSync(process.env.RIMO_SCENARIOS, 'utf8'))
    : standIns;

export function scenario(name) {
    const found = scenarios.find((s) => s.name === name);
    if (!found)
        throw new Error(`no scenario "${name}" in the table`);
    return found;
}
