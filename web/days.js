// The day's dungeon, the same for every player on a given day: the rule,
// written once, for the page and the tests.
//
// A day gives a number, its date in UTC as YYYYMMDD times 100 (18 December
// 2026 gives 2026121800); the day's dungeon is the first at or after that
// number that the hint search proves survivable (morvek_survivable): no
// day's dungeon dies every way. About one dungeon in five dies every way, so
// the day's is seldom more than a few past the day's number, and each takes
// the search a fraction of a second to settle.
'use strict';

(function (exported) {
  // 'YYYY-MM-DD', the day `date` falls on in UTC.
  const dayOf = (date) => date.toISOString().slice(0, 10);

  // The number the day `date` falls on gives: 2026121800 for 18 December 2026.
  const dayNumber = (date) => Number(dayOf(date).replace(/-/g, '')) * 100;

  // The dungeon of the day `date` falls on: the first at or after the day's
  // number that `survivable(dungeon)` says is survivable.
  function dungeonOfDay(date, survivable) {
    let dungeon = dayNumber(date);
    while (!survivable(dungeon)) {
      ++dungeon;
    }
    return dungeon;
  }

  Object.assign(exported, { dayOf, dayNumber, dungeonOfDay });
})(typeof module === 'object' ? module.exports : (globalThis.MorvekDays = {}));
