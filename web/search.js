// The hint search, run in a worker of its own so that the page never waits
// for it: the hints at the menu the player is at, narrowing as the search
// goes on; and what a dealt dungeon allows at best, and a way there (its Best
// line).
//
// The worker runs a module of its own. A browser starts no worker from a
// file:// address, so the page starts it from text: the module's whole script
// (morvekModuleScript, see module-pre.js) and the functions here, each turned
// back into its source. None of them uses anything from outside it but what
// it is given and the worker's globals.
//
// The page's messages to the worker, each with an id the answer carries back:
//   {hints: {id, seed, lines}}  search the hints at the menu where the lines
//                               of answers leave the dungeon dealt from seed,
//                               in place of any search under way;
//   {hints: null}               search no more hints;
//   {dungeon: {id, seed}}       work out what that dungeon allows at best,
//                               and its Best line (in place of another's).
// The worker's answers:
//   {hints: {id, hints, proven, done}}  after every turn of the search, the
//                                       hints as morvek_hints_run gives them;
//   {dungeon: {id, seed, best, line}}   once the best is known (a health,
//                                       "death" where every way dies, or null
//                                       where it could not be proven; line
//                                       undefined), then once its line is
//                                       (answers, or null where none was found);
//   {error}                             the module could not be loaded.
'use strict';

// The module's exports, called with lines of answers as arrays.
function morvekCalls(module) {
  const text = (lines) => lines.map((line) => line + '\n').join('');
  const json = (name, types, args) => JSON.parse(module.ccall(name, 'string', types, args));
  // Past every piece a game writes: the game without its transcript.
  const NO_PIECES = 0x7fffffff;
  return {
    newGame: (seed, lines) => json('morvek_new_game', ['string', 'number'], [text(lines), seed]),
    answer: (line) => json('morvek_answer', ['string'], [line]),
    takeBack: () => json('morvek_take_back', [], []),
    replay: (seed, lines, from = 0) => json('morvek_replay', ['string', 'number', 'number'], [text(lines), from, seed]),
    // The game on those lines, its menu and state alone.
    game: (seed, lines) => json('morvek_replay', ['string', 'number', 'number'], [text(lines), NO_PIECES, seed]),
    hintsBegin: (seed, lines) => json('morvek_hints_begin', ['number', 'string'], [seed, text(lines)]),
    hintsRun: (milliseconds) => json('morvek_hints_run', ['number'], [milliseconds]),
  };
}

// A way to the best ending of the dungeon dealt from `seed`, worked out from
// the hints: a generator that yields {ask: lines} for the hints at the menu
// those lines leave (as far as they could be proven), then {best} once the
// dungeon's best is known (a health, "death", or null where the hints at the
// first menu leave it unproven), and returns the line (answers, one a line)
// or null where none was found. Only options whose best is proven to be the
// dungeon's are taken.
//
// Room by room, from the menu the line has reached, it searches breadth
// first, among the options whose best is the dungeon's best, for the fewest
// answers to the next room (or the end): options that go back to a menu met
// before in the room (Cancel, an item taken off a trade) are not taken again.
function* morvekBestLine(calls, seed) {
  const MOST_MENUS_A_ROOM = 4000;
  // A health, or its range [low, high] while not proven; 0 for death.
  const health = (value) => (value === 'death' ? 0 : value);
  const range = (value) => (Array.isArray(value) ? value.map(health) : [health(value), health(value)]);
  const first = yield { ask: [] };
  const low = Math.max(...first.map((hint) => range(hint.best)[0]));
  const high = Math.max(...first.map((hint) => range(hint.best)[1]));
  if (low !== high) {
    yield { best: null };
    return null;
  }
  const best = low;
  yield { best: best === 0 ? 'death' : best };
  if (best === 0) {
    return null;
  }
  const keyOf = (game) => JSON.stringify([game.menu, game.state]);
  let lines = [];
  let hints = first;
  for (;;) {
    const start = calls.game(seed, lines);
    const room = start.state.room;
    const seen = new Set([keyOf(start)]);
    const queue = [{ lines, hints }];
    let next = null;
    while (next === null && queue.length > 0) {
      const menu = queue.shift();
      const at = menu.hints ?? (yield { ask: menu.lines });
      for (let option = 1; option <= at.length && next === null; ++option) {
        if (health(at[option - 1].best) !== best) {
          continue;
        }
        const answered = menu.lines.concat(String(option));
        const game = calls.game(seed, answered);
        if (game.over) {
          if (game.ended !== 'death' && game.state.health === best) {
            return answered;
          }
        } else if (game.state.room !== room) {
          next = answered;
        } else if (!seen.has(keyOf(game))) {
          seen.add(keyOf(game));
          queue.push({ lines: answered, hints: null });
        }
      }
      if (seen.size > MOST_MENUS_A_ROOM) {
        return null;
      }
    }
    if (next === null) {
      return null;
    }
    lines = next;
    hints = yield { ask: lines };
  }
}

// What the worker does, a turn at a time: `take` a message from the page,
// `step` one turn of work (a search of about SLICE_MS), false when there is
// none left. Answers go to `post`. The hints come first, then the dungeon's
// best.
function morvekSearches(calls, post) {
  const SLICE_MS = 30;
  let searching = null;  // where the module's search under way is: 'seed;lines'
  let hints = null;  // { id, seed, lines }
  let dungeon = null;  // { id, seed, walk, ask }

  // The hints at `lines` of `seed`, searched on for a turn.
  function search(seed, lines) {
    const where = `${seed};${lines.join('\n')}`;
    if (searching !== where) {
      searching = where;
      calls.hintsBegin(seed, lines);
    }
    return calls.hintsRun(SLICE_MS);
  }

  // The Best line's walk, on with `answer` until it asks for hints or ends.
  function walkOn(answer) {
    for (let step = dungeon.walk.next(answer); ; step = dungeon.walk.next()) {
      const { id, seed } = dungeon;
      if (step.done) {
        post({ dungeon: { id, seed, line: step.value } });
        dungeon = null;
        return;
      }
      if (step.value.ask) {
        dungeon.ask = step.value.ask;
        return;
      }
      post({ dungeon: { id, seed, best: step.value.best } });
    }
  }

  function take(message) {
    if ('hints' in message) {
      hints = message.hints;
    }
    if ('dungeon' in message) {
      dungeon = message.dungeon && { ...message.dungeon, walk: morvekBestLine(calls, message.dungeon.seed), ask: null };
      if (dungeon) {
        walkOn(undefined);
      }
    }
  }

  function step() {
    if (hints) {
      const found = search(hints.seed, hints.lines);
      post({ hints: { id: hints.id, ...found } });
      if (found.done) {
        hints = null;
      }
    } else if (dungeon) {
      const found = search(dungeon.seed, dungeon.ask);
      if (found.done) {
        walkOn(found.hints);
      }
    } else {
      return false;
    }
    return true;
  }

  return { take, step };
}

// The worker itself: its module loaded, the page's messages taken as they
// come and the work done a turn at a time, so that a message is taken between
// any two turns.
function morvekWorker() {
  const taken = [];
  let searches = null;
  let due = false;
  const turns = new MessageChannel();
  const schedule = () => {
    if (searches && !due) {
      due = true;
      turns.port2.postMessage(null);
    }
  };
  turns.port1.onmessage = () => {
    due = false;
    if (searches.step()) {
      schedule();
    }
  };
  self.onmessage = (event) => {
    if (searches) {
      searches.take(event.data);
    } else {
      taken.push(event.data);
    }
    schedule();
  };
  createMorvekDungeon().then((module) => {
    searches = morvekSearches(morvekCalls(module), (message) => self.postMessage(message));
    taken.forEach((message) => searches.take(message));
    schedule();
  }, (error) => self.postMessage({ error: String(error) }));
}

// Starts the worker, from the text of the module's script and of the
// functions it runs (in the page only).
function morvekStartWorker() {
  const source = [morvekModuleScript, morvekCalls, morvekBestLine, morvekSearches, morvekWorker]
    .map(String).join('\n') + '\nvar createMorvekDungeon = morvekModuleScript();\nmorvekWorker();\n';
  return new Worker(URL.createObjectURL(new Blob([source], { type: 'text/javascript' })));
}

if (typeof module === 'object') {
  module.exports = { morvekCalls, morvekBestLine, morvekSearches };
}
