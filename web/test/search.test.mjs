// The worker's searches (search.js) run under Node on the module, a turn at a
// time: a question asked in place of another answered alone, hints stopped,
// and each dealt dungeon's best and Best line, the line played to that best.
// Usage: node search.test.mjs MODULE.js
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import { resolve } from 'node:path';
import test from 'node:test';

const require = createRequire(import.meta.url);
const [modulePath] = process.argv.slice(2);
const module = await require(resolve(modulePath))();
const { morvekCalls, morvekSearches } = require('../search.js');
const calls = morvekCalls(module);

// Every answer the searches post until they have no work left.
function runAll(searches, posted) {
  let turns = 0;
  while (searches.step()) {
    assert.ok(++turns < 100_000, 'the searches never end');
  }
  return posted;
}

function newSearches() {
  const posted = [];
  return { searches: morvekSearches(calls, (message) => posted.push(message)), posted };
}

// The hints the module proves at once, at the menu the lines leave.
function provenHints(seed, lines) {
  calls.newGame(seed, lines);
  return JSON.parse(module.ccall('morvek_hints', 'string', [], []));
}

test('hints asked for in place of others are the only ones answered, and the last are proven', () => {
  const { searches, posted } = newSearches();
  searches.take({ hints: { id: 1, seed: 42, lines: [] } });
  searches.take({ hints: { id: 2, seed: 42, lines: ['1'] } });
  runAll(searches, posted);
  assert.ok(posted.length > 0);
  assert.deepEqual([...new Set(posted.map(({ hints }) => hints.id))], [2]);
  const last = posted.at(-1).hints;
  assert.equal(last.done, true);
  assert.equal(last.proven, true);
  assert.deepEqual(last.hints, provenHints(42, ['1']));
});

test('hints stopped before a turn answer nothing', () => {
  const { searches, posted } = newSearches();
  searches.take({ hints: { id: 3, seed: 1, lines: [] } });
  searches.take({ hints: null });
  assert.equal(searches.step(), false);
  assert.deepEqual(posted, []);
});

test('a dealt dungeon\'s best, then a Best line that ends there alive', () => {
  for (const seed of [1, 2, 73, 6]) {
    const { searches, posted } = newSearches();
    searches.take({ dungeon: { id: 7, seed } });
    runAll(searches, posted);
    const answers = posted.map(({ dungeon }) => dungeon);
    assert.ok(answers.every((answer) => answer.id === 7 && answer.seed === seed), `${seed}: ${JSON.stringify(answers)}`);
    const bests = provenHints(seed, []).map(({ best }) => best).filter((best) => best !== 'death');
    const best = bests.length === 0 ? 'death' : Math.max(...bests);
    assert.deepEqual(answers.map((answer) => Object.keys(answer).filter((key) => key === 'best' || key === 'line')),
      [['best'], ['line']], `${seed}: the best, then the line`);
    assert.equal(answers[0].best, best, `dungeon ${seed}'s best`);
    const { line } = answers[1];
    if (best === 'death') {
      assert.equal(line, null, `dungeon ${seed} dies every way: no line`);
      continue;
    }
    const end = calls.game(seed, line);
    assert.equal(end.over, true, `${seed}: the line ends the game`);
    assert.notEqual(end.ended, 'death', `${seed}: alive`);
    assert.equal(end.state.health, best, `${seed}: at the best`);
  }
});
