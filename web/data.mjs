// The page's data, read once and checked here for everything that uses it:
// the page's build (the script the page loads with it, data.js, and the
// first screen's Best line), its tests and its pictures.
// data/dungeon.json, what the explorer found of the fixed dungeon, as
// `morvek-explore --summary` writes it (its format is written down above
// summary_json in explore/explorer.hpp).
// Run as a script, it writes data.js: node data.mjs OUT.js
import { readFileSync, writeFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
export const dungeonFile = join(here, 'data', 'dungeon.json');

// The largest dungeon number: the game deals from an unsigned 32-bit seed.
export const LAST_DUNGEON = 4294967295;

const isCount = (value) => Number.isSafeInteger(value) && value >= 0;

// Throws, naming the file and what is wrong with it, unless `holds`.
function check(file, holds, what) {
  if (!holds) {
    throw new Error(`${file}: ${what}`);
  }
}

// The fixed dungeon's summary, checked: its figures add up, its best and
// worst are those of its endings, and its best line is answers, each a
// menu's option (from 1). Gives { dungeon, endings, deaths, best, worst,
// byHealth: [[health, endings], ...] from 1 to the best, bestLine: [answer,
// ...], bestLineRooms: [[answer, ...], ...] } where bestLine is the answers
// one after another, as the page's address holds them (one answer a line),
// and bestLineRooms the same answers, a room's each (as text).
export function readDungeon(file = dungeonFile) {
  const summary = JSON.parse(readFileSync(file, 'utf8'));
  const fields = ['dungeon', 'endings', 'deaths', 'best', 'worst', 'endings_by_health', 'best_line'];
  check(file, JSON.stringify(Object.keys(summary)) === JSON.stringify(fields),
    `fields ${Object.keys(summary)}, where the explorer writes ${fields}`);
  const { dungeon, endings, deaths, best, worst, endings_by_health: byHealth, best_line: bestLine } = summary;
  check(file, isCount(dungeon) && dungeon <= LAST_DUNGEON, `dungeon ${dungeon} is no dungeon number`);
  check(file, [endings, deaths, best, worst].every(isCount), 'endings, deaths, best and worst are counts');
  check(file, Array.isArray(byHealth) && byHealth.every(isCount), 'endings_by_health is a list of counts');
  check(file, byHealth.reduce((sum, count) => sum + count, 0) === endings,
    `endings_by_health adds up to ${byHealth.reduce((sum, count) => sum + count, 0)}, not ${endings}`);
  const healths = byHealth.flatMap((count, health) => (count > 0 ? [health] : []));
  check(file, byHealth[0] === 0 && (healths.length === 0 ? byHealth.length <= 1 : byHealth.length === best + 1),
    'endings_by_health runs from health 0, which no ending has, to the best');
  check(file, best === (healths.at(-1) ?? 0) && worst === (healths[0] ?? 0),
    `best ${best} and worst ${worst}, where the endings run from ${healths[0]} to ${healths.at(-1)}`);
  check(file, Array.isArray(bestLine) && bestLine.every((room) => Array.isArray(room) &&
    room.every((answer) => Number.isSafeInteger(answer) && answer >= 1)),
  'best_line is a list of rooms\' answers, each an option from 1');
  check(file, (bestLine.length > 0) === (endings > 0), 'a best line where no way lives, or none where one does');
  return {
    dungeon, endings, deaths, best, worst,
    byHealth: byHealth.slice(1).map((count, i) => [i + 1, count]),
    bestLine: bestLine.flat().map(String),
    bestLineRooms: bestLine.map((room) => room.map(String)),
  };
}

// The script the page loads: MORVEK_DATA, the fixed dungeon's figures.
export function dataScript(dungeon = readDungeon()) {
  return `// The page's data, made when the page is built from web/data (see web/data.mjs).
'use strict';
const MORVEK_DATA = ${JSON.stringify({ dungeon })};
`;
}

if (process.argv[1] && import.meta.url === pathToFileURL(resolve(process.argv[1])).href) {
  try {
    writeFileSync(process.argv[2], dataScript());
  } catch (error) {
    console.error(error.message);
    process.exitCode = 1;
  }
}
