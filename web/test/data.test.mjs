// The page's data as data.mjs reads it: the explorer's summary of the fixed
// dungeon taken as it is, and each way of getting it wrong refused with the
// file named.
// Usage: node data.test.mjs
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, test } from 'node:test';

import { dungeonFile, readDungeon } from '../data.mjs';

const scratch = mkdtempSync(join(tmpdir(), 'morvek-data-'));
after(() => rmSync(scratch, { recursive: true, force: true }));

const summary = JSON.parse(readFileSync(dungeonFile, 'utf8'));

// The summary changed by `change`, in a file of its own.
function written(change) {
  const copy = structuredClone(summary);
  change(copy);
  const file = join(scratch, 'dungeon.json');
  writeFileSync(file, JSON.stringify(copy));
  return file;
}

test('the fixed dungeon as the explorer summed it up: endings by health from 1, the Best line an answer a line', () => {
  const dungeon = readDungeon();
  assert.equal(dungeon.dungeon, summary.dungeon);
  assert.deepEqual(dungeon.byHealth.map(([health]) => health), summary.endings_by_health.slice(1).map((_, i) => i + 1));
  assert.deepEqual(dungeon.byHealth.map(([, count]) => count), summary.endings_by_health.slice(1));
  assert.deepEqual(dungeon.bestLine, summary.best_line.flat().map(String));
  assert.deepEqual(dungeon.bestLineRooms.flat(), dungeon.bestLine);
  assert.equal(dungeon.bestLineRooms.length, summary.best_line.length);
});

const wrong = [
  // what, the change, what the error says
  ['a field missing', (s) => delete s.deaths, /fields/],
  ['a field more', (s) => { s.seed = 10; }, /fields/],
  ['no dungeon number', (s) => { s.dungeon = 4294967296; }, /no dungeon number/],
  ['a count that is no count', (s) => { s.deaths = -1; }, /are counts/],
  ['endings that do not add up', (s) => { s.endings += 1; }, /adds up to/],
  ['an ending at health 0', (s) => { s.endings_by_health[0] = 1; s.endings += 1; }, /runs from health 0/],
  ['endings past the best', (s) => { s.endings_by_health.push(1); s.endings += 1; }, /runs from health 0/],
  ['a best that is not the best ending', (s) => { s.best -= 1; }, /best/],
  ['a worst that is not the worst ending', (s) => { s.worst += 1; }, /worst/],
  ['an answer 0 in the Best line', (s) => { s.best_line[0] = [0]; }, /option from 1/],
  ['an answer as text in the Best line', (s) => { s.best_line[0] = ['1']; }, /option from 1/],
  ['no Best line where some way lives', (s) => { s.best_line = []; }, /best line/],
];

test('a summary that is not as the explorer writes it, or does not add up, is refused', () => {
  for (const [what, change, said] of wrong) {
    assert.throws(() => readDungeon(written(change)), (error) => {
      assert.match(error.message, /dungeon\.json: /, what);
      assert.match(error.message, said, what);
      return true;
    }, what);
  }
});
