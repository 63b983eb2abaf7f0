// The golden games as the page must show them: the program's transcript for
// the same answers, less the line the program writes when its input ends. The
// page never writes it: where the answers run out it waits at the menu, as
// the program does while its input is still open.
import { readdirSync } from 'node:fs';

const goodbye = 'No more input. Goodbye!\n';

export function expectedOnPage(programTranscript) {
  const waits = programTranscript.endsWith(goodbye);
  return {
    transcript: waits ? programTranscript.slice(0, -goodbye.length) : programTranscript,
    over: !waits,
  };
}

// The number a dealt dungeon's golden game is dealt from, in its name:
// deal_SEED_NAME.
export function dealOfGolden(name) {
  const seed = /^deal_(\d+)_/.exec(name);
  if (!seed) {
    throw new Error(`${name}: a dealt dungeon's golden game is named deal_SEED_NAME`);
  }
  return Number(seed[1]);
}

export function goldenGameNames(dir) {
  return readdirSync(dir)
    .filter((name) => name.endsWith('.answers'))
    .map((name) => name.replace(/\.answers$/, ''))
    .sort();
}
