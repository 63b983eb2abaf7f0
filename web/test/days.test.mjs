// The day's dungeon (days.js) with the module's own survivable test: the day
// taken in UTC, the same day always the same dungeon, and over a run of days
// each day's dungeon survivable and the first that is at or after the day's
// number.
// Usage: node days.test.mjs MODULE.js
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import { resolve } from 'node:path';
import test from 'node:test';

const require = createRequire(import.meta.url);
const [modulePath] = process.argv.slice(2);
const game = await require(resolve(modulePath))();
const { dayNumber, dungeonOfDay } = require('../days.js');

const survivable = (dungeon) => game.ccall('morvek_survivable', 'number', ['number'], [dungeon]) === 1;
const DAY_MS = 86_400_000;

test('the day is the UTC date, whatever the hour and the zone the time is written in', () => {
  const cases = [
    ['2026-12-18T00:00:00Z', 2026121800],
    ['2026-12-18T23:59:59.999Z', 2026121800],
    ['2026-12-19T00:30:00+01:00', 2026121800],
    ['2026-12-18T20:00:00-05:00', 2026121900],
    ['2026-12-31T23:30:00-01:00', 2027010100],
    ['2028-02-29T12:00:00Z', 2028022900],
    ['2040-01-01T00:00:00Z', 2040010100],
  ];
  for (const [time, number] of cases) {
    assert.equal(dayNumber(new Date(time)), number, time);
  }
});

test('the same day, at any hour, always gives the same dungeon: a few days as first worked out', () => {
  const days = [
    ['2026-12-18', 2026121800],
    ['2026-12-07', 2026120701],
    ['2027-01-10', 2027011002],
    ['2027-01-23', 2027012303],
    ['2027-02-11', 2027021103],
  ];
  for (const [day, dungeon] of days) {
    for (const hour of ['00:00:00', '11:59:59', '23:59:59.999']) {
      assert.equal(dungeonOfDay(new Date(`${day}T${hour}Z`), survivable), dungeon, `${day} ${hour}`);
    }
  }
});

test('over two months of days, each day\'s dungeon is the first survivable at or after its number', () => {
  const start = Date.parse('2026-12-15T12:00:00Z');
  let skipped = 0;
  for (let day = 0; day < 60; ++day) {
    const date = new Date(start + day * DAY_MS);
    const number = dayNumber(date);
    const dungeon = dungeonOfDay(date, survivable);
    const where = date.toISOString().slice(0, 10);
    assert.ok(survivable(dungeon), `${where}: dungeon ${dungeon} dies every way`);
    assert.ok(dungeon >= number && dungeon < number + 100, `${where}: dungeon ${dungeon}, the day's number ${number}`);
    for (let before = number; before < dungeon; ++before) {
      assert.ok(!survivable(before), `${where}: ${before} is survivable, and comes first`);
      ++skipped;
    }
  }
  assert.ok(skipped > 0, 'some day\'s number deals a dungeon that dies every way: the rule is put to work');
});
