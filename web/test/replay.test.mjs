// The exported functions under Node: every golden game, the game stopped at
// every answer on the way, the menu it waits at, input that is no number, and
// the game the module keeps, played on a line at a time and taken back.
// The golden games of dealt dungeons likewise, each on the dungeon its name
// gives.
// Usage: node replay.test.mjs MODULE.js GOLDEN_DIR DEALT_GOLDEN_DIR
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join, resolve } from 'node:path';
import test from 'node:test';

import { readDungeon } from '../data.mjs';
import { dealOfGolden, expectedOnPage, goldenGameNames } from './golden.mjs';

const [modulePath, goldenDir, dealtDir] = process.argv.slice(2);
const createMorvekDungeon = createRequire(import.meta.url)(resolve(modulePath));
const game = await createMorvekDungeon();

// The golden games are the fixed dungeon's, the page's data's.
const fixed = readDungeon().dungeon;

const replay = (answers, from = 0, seed = fixed) =>
  JSON.parse(game.ccall('morvek_replay', 'string', ['string', 'number', 'number'], [answers, from, seed]));
const transcript = (answers) => replay(answers).pieces.join('');

const goldenGames = goldenGameNames(goldenDir);
const golden = (name, extension) => readFileSync(join(goldenDir, `${name}.${extension}`), 'utf8');

test('there are golden games to play', () => {
  assert.ok(goldenGames.length >= 3, `only ${goldenGames.length} in ${goldenDir}`);
});

for (const name of goldenGames) {
  test(`golden game ${name}: the transcript, byte for byte`, () => {
    const expected = expectedOnPage(golden(name, 'transcript'));
    const result = replay(golden(name, 'answers'));
    assert.equal(result.pieces.join(''), expected.transcript);
    assert.equal(result.over, expected.over);
    assert.equal(result.menu === null, expected.over);
  });

  test(`golden game ${name}: every line of answers taken in turn stops at a menu on the way`, () => {
    const whole = golden(name, 'transcript');
    const lines = golden(name, 'answers').split('\n').filter((line) => line.trim() !== '');
    let before = '';
    for (let count = 0; count <= lines.length; ++count) {
      const result = replay(lines.slice(0, count).join('\n'));
      const text = result.pieces.join('');
      assert.ok(whole.startsWith(text), `after ${count} lines the game left the golden transcript`);
      assert.ok(text.startsWith(before), `line ${count} changed what came before it`);
      assert.ok(!text.includes('No more input. Goodbye!'));
      if (!result.over) {
        const menu = [`${result.menu.header} ${result.menu.question}`, '',
          ...result.menu.options.map((option, i) => `${i + 1} ${option}`)].join('\n') + '\n';
        assert.ok(text.endsWith(menu), `after ${count} lines the transcript does not end at its menu`);
        assert.equal(result.pieces.length, count + 1, 'each line read starts a piece');
        for (const piece of result.pieces.slice(0, -1)) {
          assert.match(piece, /\n1 [^\n]*\n(\d+ [^\n]*\n)*$/, 'a line is read where a menu ends');
        }
      }
      before = text;
    }
  });
}

test('golden games of dealt dungeons: each transcript, byte for byte, on its own dungeon', () => {
  const names = goldenGameNames(dealtDir);
  assert.ok(names.length >= 3, `only ${names.length} in ${dealtDir}`);
  for (const name of names) {
    const read = (extension) => readFileSync(join(dealtDir, `${name}.${extension}`), 'utf8');
    const expected = expectedOnPage(read('transcript'));
    const result = replay(read('answers'), 0, dealOfGolden(name));
    assert.equal(result.pieces.join(''), expected.transcript, name);
    assert.equal(result.over, expected.over, name);
    assert.equal(result.dungeon, dealOfGolden(name), name);
  }
});

test('the menu waited at, header, question and options', () => {
  const cases = [
    ['', { header: '15hp>', question: 'What will you do?', options: ['Fight', 'Use Item'] }],
    ['1\n1\n',
      { header: '15hp>', question: 'Sell which item?', options: ['Add Health Potion (8)', 'Cancel'] }],
    ['1\n1\n1\n', {
      header: '15hp>',
      question: 'Sell which item?',
      options: ['Remove Health Potion (8)', 'Cancel', 'Make Trade'],
    }],
    ['1\n1 1 3\n2 1', { header: '15hp dmg+1>', question: 'What will you do?', options: ['Fight', 'Use Item'] }],
  ];
  for (const [answers, menu] of cases) {
    const result = replay(answers);
    assert.equal(result.over, false);
    assert.deepEqual(result.menu, menu, JSON.stringify(answers));
  }
});

test('answers that are no number, 0, and lines as on a terminal', () => {
  const first = transcript('');
  const menu = first.slice(first.lastIndexOf('15hp> What will you do?'));
  const junk = 'Please enter a number.\n';
  const cases = [
    ['abc', first + junk + menu],
    ['abc 1', first + junk + menu],
    ['+', first + junk + menu],
    ['99999999999', first + junk + menu],
    ['0', first + menu],
    ['0 0', first + menu + menu],
    ['abc\n0', first + junk + menu + menu],
  ];
  for (const [answers, expected] of cases) {
    assert.equal(transcript(answers), expected, JSON.stringify(answers));
  }
  assert.equal(transcript('1\n2'), transcript('1\n2\n'), 'a last line without a line end counts');
  assert.equal(transcript('1 2 1 1'), transcript('1\n2\n1\n1\n'), 'several answers on one line');
  assert.deepEqual(replay('1 2\n1').pieces.length, 3, 'a piece for each line, not each answer');
});

test('the pieces from the one asked for: the same as the whole game\'s', () => {
  const answers = golden('full_game', 'answers');
  const whole = replay(answers);
  const last = whole.pieces.length - 1;
  for (const from of [1, 2, Math.floor(last / 2), last]) {
    const sent = replay(answers, from);
    assert.equal(sent.from, from);
    assert.deepEqual(sent.pieces, whole.pieces.slice(from), `from ${from}`);
  }
  const zeros = replay('0\n'.repeat(50_000));
  assert.equal(zeros.pieces.length, 50_001, 'a link of 50,000 lines fits in memory');
});

// The game the module keeps, as the page plays it: each answer, and each
// line taken back, leaves the same game, pieces and state as playing the
// lines from the start.
const call = (name, ...text) => JSON.parse(game.ccall(name, 'string', text.map(() => 'string'), text));
const newGame = (lines, seed = fixed) =>
  JSON.parse(game.ccall('morvek_new_game', 'string', ['string', 'number'], [lines, seed]));
const after = (pieces, result) =>
  ({ ...result, from: 0, pieces: pieces.slice(0, result.from).concat(result.pieces) });

for (const name of goldenGames) {
  test(`golden game ${name}: played on a line at a time and taken back, as from the start`, () => {
    const lines = golden(name, 'answers').split('\n').filter((line) => line.trim() !== '');
    let kept = newGame('');
    const states = [kept];
    for (const line of lines) {
      kept = after(kept.pieces, call('morvek_answer', line));
      states.push(kept);
      assert.deepEqual(kept, replay(lines.slice(0, states.length - 1).join('\n')),
        `after ${states.length - 1} lines`);
    }
    for (let count = states.length - 1; count > 0; --count) {
      kept = after(kept.pieces, call('morvek_take_back'));
      assert.deepEqual(kept, states[count - 1], `taken back to ${count - 1} lines`);
    }
  });
}

test('a long game taken back past the games kept along the way, and lines after the end', () => {
  const lines = Array.from({ length: 40 }, (_, i) => (i % 3 === 0 ? 'abc' : '0'));
  let kept = newGame(lines.join('\n'));
  assert.deepEqual(kept, replay(lines.join('\n')));
  for (const keep of [39, 33, 32, 31, 17, 16, 15, 0]) {
    while (kept.pieces.length - 1 > keep) {
      kept = after(kept.pieces, call('morvek_take_back'));
    }
    assert.deepEqual(kept, replay(lines.slice(0, keep).join('\n')), `taken back to ${keep} lines`);
  }
  const death = golden('death_in_fight', 'answers');
  kept = newGame(death);
  assert.equal(kept.over, true);
  const more = call('morvek_answer', '1');
  assert.deepEqual(more.pieces, [], 'a line after the end is not read');
  assert.equal(more.from, kept.pieces.length);
});

test('the answers running out are not the end of the game', () => {
  const result = replay('');
  assert.equal(result.over, false);
  assert.equal(result.pieces.length, 1);
  assert.ok(result.pieces[0].startsWith('------------------------------\n| WELCOME TO MORVEKS DUNGEON |'));
});
