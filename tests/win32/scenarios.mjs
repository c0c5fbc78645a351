// The game's scenarios and texts, as the tests share them
// (tests/support/scenarios.mjs): the parts replay rows of it (parts.mjs,
// replay()) and take from it the game's texts that they check outside a row,
// so that no text is written here.

export {controlsAsRow, errorText, scenario, scenarios, texts} from '../support/scenarios.mjs';
