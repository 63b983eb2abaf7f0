// Morvek's Dungeon in a page. The lines of answers given so far live in the
// address (#1.2.1.1, a dot between lines; a dealt dungeon's number before
// them, #deal=42;1.2.1), so that reloading or sharing the link plays the same
// game. The WebAssembly module keeps the game shown
// between answers: a line of answers plays on from it, Undo takes one back,
// and only an address that neither goes on from the game shown nor stops
// short of it plays a game again from the start. Each time the module gives
// back the pieces of transcript the line wrote (cut where each line was
// read), whether the game is over, the menu it waits at, and the game at a
// glance.
'use strict';

performance.mark('script-start');

(function () {
  const transcript = document.getElementById('transcript');
  const options = document.getElementById('options');
  const status = document.getElementById('status');
  const answer = document.getElementById('answer');
  const undo = document.getElementById('undo');

  let game = null;
  // The fixed dungeon, the page's first game: its number and what the
  // explorer found of it (data.js, made from web/data/dungeon.json).
  const DUNGEON = MORVEK_DATA.dungeon;
  // The dungeon played (its number, null for the fixed dungeon), the lines
  // read so far, the pieces of transcript #transcript holds, and the module's
  // last word on the game it keeps (null until it keeps one).
  let shown = { deal: null, lines: [], pieces: [], over: false, result: null };
  // When the last answer was entered, for the per-answer figure.
  let answeredAt = null;

  // --- The address ---------------------------------------------------------

  const { cleanLine, addressOf, readAddress } = MorvekScreen;

  // --- The game ------------------------------------------------------------

  const call = (name, ...text) =>
    JSON.parse(game.ccall(name, 'string', text.map(() => 'string'), text));

  // Each call gives the pieces from piece `from` on: those shown before it stay.
  function after(pieces, result) {
    result.pieces = pieces.slice(0, result.from).concat(result.pieces);
    result.from = 0;
    return result;
  }

  // The number the dungeon is dealt from.
  const seedOf = (deal) => (deal === null ? DUNGEON.dungeon : deal);

  // The game on `lines` of the dungeon dealt from `deal`, all its pieces. The
  // module keeps the game shown (shown.result): lines that go on from the
  // lines it has read are played on it one at a time, and those it has read
  // beyond `lines` are taken back; where that would take more steps than
  // `lines` hold, or no game of that dungeon is shown yet, the game is played
  // again from the start.
  function playOn(lines, deal) {
    let same = 0;
    while (same < shown.lines.length && same < lines.length && shown.lines[same] === lines[same]) {
      ++same;
    }
    const back = shown.lines.length - same;
    if (shown.result === null || shown.deal !== deal || back + (lines.length - same) > lines.length) {
      return JSON.parse(game.ccall('morvek_new_game', 'string', ['string', 'number'],
        [lines.map((line) => line + '\n').join(''), seedOf(deal)]));
    }
    let result = shown.result;
    for (let i = 0; i < back; ++i) {
      result = after(result.pieces, call('morvek_take_back'));
    }
    for (const line of lines.slice(same)) {
      if (result.over) {
        break;  // the lines after the end of the game are not read
      }
      result = after(result.pieces, call('morvek_answer', line));
    }
    return result;
  }

  // --- The transcript ------------------------------------------------------
  // #transcript holds exactly what the program writes. Each line of answers
  // is shown after the menu it answered by an empty element whose line the
  // stylesheet draws from its data-answer attribute, as a terminal echoes what
  // is typed, without adding to the element's text.
  //
  // The pieces are held in blocks of BLOCK_PIECES each, which add nothing to
  // the text: a link of thousands of answers makes a transcript of megabytes,
  // and in blocks the browser lays out only those in view, and after an
  // answer only the last one again.
  //
  // The transcript is a live region: a screen reader reads out what is added
  // to it, and nothing else on the page is live. So what it already holds
  // stays in place: an answer adds its lines, Undo and New game cut the
  // transcript back and add again only the piece the game now waits at, and
  // the module taking over the first screen the page was built with adds
  // nothing.

  const BLOCK_PIECES = 64;

  function echo(line) {
    const span = document.createElement('span');
    span.className = 'echo';
    span.dataset.answer = line;
    return span;
  }

  function block() {
    const span = document.createElement('span');
    span.className = 'block';
    return span;
  }

  // Adds piece `i` (after the echo of the line that led to it) to the last
  // block of `into`, or to a new block where a block is full.
  function addPiece(into, lines, pieces, i) {
    let last = into.lastChild;
    if (i % BLOCK_PIECES === 0) {
      last = into.appendChild(block());
    }
    if (i > 0) {
      last.append(echo(lines[i - 1]));
    }
    if (pieces[i] !== '') {
      last.append(pieces[i]);
    }
  }

  // The lines echoed and the pieces #transcript holds: at first the page's
  // first screen, the game before any answer, where the page as built holds it.
  let drawn = { lines: [], pieces: transcript.textContent === '' ? [] : [transcript.textContent] };

  // Cuts the transcript back to its first `count` pieces. Every piece but the
  // first starts with its echo: piece `count` starts at an echo of the last
  // block kept, or starts a block of its own.
  function cutTranscript(count) {
    const blocks = Math.ceil(count / BLOCK_PIECES);
    while (transcript.childElementCount > blocks) {
      transcript.lastChild.remove();
    }
    const inBlock = count % BLOCK_PIECES;
    if (inBlock !== 0) {
      const last = transcript.lastChild;
      const start = last.querySelectorAll(':scope > .echo')[count < BLOCK_PIECES ? inBlock - 1 : inBlock];
      while (start?.nextSibling) {
        start.nextSibling.remove();
      }
      start?.remove();
    }
  }

  // Adds pieces `from` on: those that fit in the last block, then new blocks
  // all at once.
  function addPieces(lines, pieces, from) {
    let i = from;
    for (; i < pieces.length && i % BLOCK_PIECES !== 0; ++i) {
      addPiece(transcript, lines, pieces, i);
    }
    const blocks = document.createDocumentFragment();
    for (; i < pieces.length; ++i) {
      addPiece(blocks, lines, pieces, i);
    }
    transcript.append(blocks);
  }

  // The transcript keeps its newest line in view while it is at its end:
  // when the menu below grows (hints added to its buttons, the ending shown)
  // or the screen shrinks (a phone's keyboard), the newest line would fall
  // below its edge. A player who scrolled back to read stays where they are.
  let atEnd = true;

  function toEnd() {
    transcript.scrollTop = transcript.scrollHeight;
    atEnd = true;
  }

  transcript.addEventListener('scroll', () => {
    atEnd = transcript.scrollTop + transcript.clientHeight >= transcript.scrollHeight - 2;
  }, { passive: true });
  new ResizeObserver(() => {
    if (atEnd) {
      toEnd();
    }
  }).observe(transcript);

  // Shows the game on `lines`, whose pieces are `pieces`. Where the game goes
  // on from what is drawn (the same lines and pieces, and at most more text
  // in the last piece drawn), only the rest is added; otherwise the pieces
  // drawn that stay the same, after the same lines, are kept, but for the
  // one the game now waits at, which is drawn again.
  function showTranscript(lines, pieces) {
    let same = 0;
    while (same < Math.min(drawn.pieces.length, pieces.length) && drawn.pieces[same] === pieces[same] &&
           (same === 0 || drawn.lines[same - 1] === lines[same - 1])) {
      ++same;
    }
    const last = drawn.pieces.length - 1;
    const goesOn = last >= 0 && same >= last && pieces.length >= drawn.pieces.length &&
      (last === 0 || drawn.lines[last - 1] === lines[last - 1]) && pieces[last].startsWith(drawn.pieces[last]);
    if (goesOn) {
      const more = pieces[last].slice(drawn.pieces[last].length);
      if (more !== '') {
        transcript.lastChild.append(more);
      }
      addPieces(lines, pieces, last + 1);
    } else {
      const kept = Math.min(same, pieces.length - 1);
      cutTranscript(kept);
      addPieces(lines, pieces, kept);
    }
    drawn = { lines, pieces };
  }

  // --- The search, in a worker ----------------------------------------------
  // The hints and a dealt dungeon's best are searched for in a worker of its
  // own (search.js), started the first time either is wanted, so that the
  // page never waits for them. Each question to it has an id; an answer to
  // any question but the latest of its kind is stale, and dropped.

  let worker = null;
  let asked = 0;  // the last id given
  let hintsId = 0;  // the id of the hints wanted now
  let dungeonId = 0;  // the id of the dealt dungeon's best wanted now
  let dungeonAsked = null;  // that dungeon
  // What the search found of each dealt dungeon: { best, line } (see search.js).
  const dealtFound = new Map();

  function ask(message) {
    if (worker === null) {
      worker = morvekStartWorker();
      worker.addEventListener('message', (event) => answered(event.data));
    }
    worker.postMessage(message);
  }

  function answered({ hints, dungeon, error }) {
    if (hints && hints.id === hintsId) {
      showHints(hints.hints, hints.proven, hints.done);
    }
    if (dungeon && dungeon.id === dungeonId) {
      dealtFound.set(dungeon.seed, { ...dealtFound.get(dungeon.seed), ...dungeon });
      if (shown.deal === dungeon.seed) {
        showBestLine(shown.deal);
        showEnding(shown.result, shown.deal);
      }
    }
    if (error) {
      status.append(` The search for hints could not be started: ${error}`);
    }
  }

  // Asks for what dungeon `deal` allows at best and its Best line, in place
  // of another's, unless they are known or asked.
  function askDungeon(deal) {
    if (deal === null || deal === dungeonAsked || dealtFound.get(deal)?.line !== undefined) {
      return;
    }
    dungeonAsked = deal;
    dungeonId = ++asked;
    ask({ dungeon: { id: dungeonId, seed: deal } });
  }

  // --- Hints ---------------------------------------------------------------
  // With the switch on, every option says the best and worst health it can
  // still end the dungeon with ("death" where some way on dies), as the
  // search narrows them (a range, low to high, while not proven) and then
  // exactly; the status line says the best still within reach. The switch
  // is remembered across reloads.

  const hintsSwitch = document.getElementById('hints');
  const HINTS_KEY = 'morveks-dungeon-hints';
  let hintsOn = false;
  let hintsAskedAt = null;

  function storedHints() {
    try {
      return localStorage.getItem(HINTS_KEY) === 'on';
    } catch (error) {
      return false;  // storage refused (a page from file:// in some browsers)
    }
  }

  function storeHints(on) {
    try {
      localStorage.setItem(HINTS_KEY, on ? 'on' : 'off');
    } catch (error) {
      // not remembered, but still switched
    }
  }

  // A health the search gives: a number, "death", or while not proven the
  // range [low, high] it lies in, written low-high.
  const healthText = (value, dash = '-') => (Array.isArray(value) ? value.join(dash) : String(value));
  // The low and high ends of a best, death as 0.
  const bestRange = (value) => (Array.isArray(value) ? value : [value, value])
    .map((health) => (health === 'death' ? 0 : health));

  function hintText(hint) {
    if (Array.isArray(hint.best) || Array.isArray(hint.worst)) {
      return `best ${healthText(hint.best, '\u2013')} \u00b7 worst ${healthText(hint.worst, '\u2013')}\u2026`;
    }
    if (hint.best === 'death') {
      return 'every way dies';
    }
    return hint.worst === 'death' ? `best ${hint.best} \u00b7 can die`
                                  : `best ${hint.best} \u00b7 worst ${hint.worst}`;
  }

  function clearHints() {
    status.querySelector('.outlook')?.remove();
    for (const button of options.querySelectorAll('button.option')) {
      delete button.dataset.best;
      delete button.dataset.worst;
      delete button.dataset.proven;
      button.querySelector('.hint')?.remove();
    }
  }

  // `done` without `proven`: the search stopped where its memory could not
  // hold a room, and the ranges are as narrow as they will get.
  function showHints(hints, proven, done) {
    clearHints();
    const buttons = options.querySelectorAll('button.option');
    hints.forEach((hint, i) => {
      const button = buttons[i];
      if (!button) {
        return;
      }
      button.dataset.best = healthText(hint.best);
      button.dataset.worst = healthText(hint.worst);
      button.dataset.proven = String(!Array.isArray(hint.best) && !Array.isArray(hint.worst));
      const text = document.createElement('span');
      text.className = 'hint';
      text.textContent = ' (' + hintText(hint) + ')';
      button.append(text);
    });
    const low = Math.max(...hints.map((hint) => bestRange(hint.best)[0]));
    const high = Math.max(...hints.map((hint) => bestRange(hint.best)[1]));
    const outlook = document.createElement('span');
    outlook.className = 'outlook';
    if (high === 0) {
      outlook.textContent = ' Every way on from here dies.';
    } else if (low === high) {
      outlook.textContent = ` Best still within reach: ${high}.`;
    } else {
      outlook.textContent = ` Best still within reach: ${low === 0 ? 'death' : low} to ${high}` +
        (done ? ', as far as the search can tell.' : ', searching\u2026');
    }
    status.append(outlook);
    if (proven && hintsAskedAt !== null) {
      performance.measure('hint', { start: hintsAskedAt });
      hintsAskedAt = null;
    }
  }

  // Asks for the hints at the menu shown, in place of any asked before:
  // answers to those are stale from now on.
  function askHints() {
    clearHints();
    hintsId = ++asked;
    if (!hintsOn || shown.over || game === null) {
      if (worker !== null) {
        worker.postMessage({ hints: null });
      }
      return;
    }
    hintsAskedAt = performance.now();
    ask({ hints: { id: hintsId, seed: seedOf(shown.deal), lines: shown.lines } });
  }

  function setHints(on) {
    hintsOn = on;
    hintsSwitch.setAttribute('aria-checked', on ? 'true' : 'false');
  }

  function switchHints(on) {
    setHints(on);
    storeHints(on);
    askHints();
  }

  hintsSwitch.addEventListener('click', () => switchHints(!hintsOn));

  // Once the game is over the answer field takes nothing more, and says why;
  // Undo and New game still work, and bring it back.
  const answerEntry = [answer, document.getElementById('enter')];
  const typingHint = document.getElementById('hint');

  function showEntry(over) {
    for (const element of answerEntry) {
      element.disabled = over;
    }
    typingHint.hidden = over;
    if (over) {
      answer.placeholder = 'The game is over';
      answer.setAttribute('aria-describedby', 'status');
    } else {
      answer.removeAttribute('placeholder');
      answer.setAttribute('aria-describedby', 'hint');
    }
  }

  // --- The menu, the game at a glance and Undo -------------------------------
  // Drawn by screen.js, as what each place of the page (the element with that
  // id) holds; first-screen.mjs draws the first screen into the page as built
  // with it too, so the module taking it over changes nothing. A room shows
  // its encounter only once entered: the module tells nothing of the others.

  function showPlaces(result, answered, deal) {
    for (const [id, { attributes = {}, text, html }] of Object.entries(MorvekScreen.places(result, answered, deal))) {
      const element = document.getElementById(id);
      for (const [name, value] of Object.entries(attributes)) {
        if (value === null) {
          element.removeAttribute(name);
        } else {
          element.setAttribute(name, value);
        }
      }
      if (text !== undefined) {
        element.textContent = text;
      } else if (html !== undefined) {
        element.innerHTML = html;
      }
    }
  }

  // --- Where an ending stands ----------------------------------------------
  // Once the game is over: a bar chart of the dungeon's distinct endings by
  // final health, the ways to die as a bar of their own, the player's bar
  // marked, and the share of endings with a lower final health than the
  // player's, in whole percent rounded down ("better than 69%" is never more
  // than is so); at the best health the dungeon allows, that it is the best
  // there is and how many endings share it. The figures are the explorer's,
  // in data.js.

  const ending = document.getElementById('ending');
  const endingChart = document.getElementById('ending-chart');
  const endingText = document.getElementById('ending-text');
  const SVG = 'http://www.w3.org/2000/svg';

  const withCommas = (number) => number.toLocaleString('en-US');

  // How many endings have the best final health.
  const bestShared = () => DUNGEON.byHealth.find(([health]) => health === DUNGEON.best)[1];

  function betterThan(health) {
    const lower = DUNGEON.byHealth
      .filter(([endHealth]) => endHealth < health)
      .reduce((sum, [, count]) => sum + count, 0);
    return Math.floor((100 * lower) / DUNGEON.endings);
  }

  function svg(name, attributes, text) {
    const element = document.createElementNS(SVG, name);
    for (const [key, value] of Object.entries(attributes)) {
      element.setAttribute(key, String(value));
    }
    if (text !== undefined) {
      element.textContent = text;
    }
    return element;
  }

  // The bars: the ways to die first, then each final health; `mine` is the
  // player's final health, or null for a death.
  function drawEndings(mine) {
    const bars = [{ death: true, count: DUNGEON.deaths },
      ...DUNGEON.byHealth.map(([health, count]) => ({ health, count }))];
    const most = Math.max(...bars.map((bar) => bar.count));
    const [step, width, top, height] = [20, 16, 14, 90];
    endingChart.setAttribute('viewBox', `0 0 ${bars.length * step} ${top + height + 16}`);
    endingChart.replaceChildren(...bars.flatMap((bar, i) => {
      const tall = Math.max(1, Math.round((height * bar.count) / most));
      const x = i * step + (step - width) / 2;
      const marked = bar.death ? mine === null : bar.health === mine;
      const rect = svg('rect', {
        class: `bar${bar.death ? ' death' : ''}${marked ? ' mine' : ''}`,
        x, y: top + height - tall, width, height: tall, 'data-count': bar.count,
        ...(bar.death ? { 'data-death': 'true' } : { 'data-health': bar.health }),
      });
      rect.append(svg('title', {}, bar.death
        ? `Died: ${withCommas(bar.count)} ways to die`
        : `Health ${bar.health}: ${withCommas(bar.count)} endings`));
      const label = svg('text', { x: x + width / 2, y: top + height + 12, class: 'label' },
        bar.death ? '\u2020' : String(bar.health));
      const parts = [rect, label];
      if (marked) {
        parts.push(svg('text', { x: x + width / 2, y: top + height - tall - 3, class: 'you' }, 'you'));
      }
      return parts;
    }));
  }

  function showEnding(result, deal) {
    if (!result.over) {
      ending.hidden = true;
      delete ending.dataset.health;
      delete ending.dataset.death;
      return;
    }
    if (deal !== null) {
      showDealtEnding(result, deal);
      return;
    }
    endingChart.style.display = '';
    const died = result.ended === 'death';
    const total = withCommas(DUNGEON.endings);
    if (died) {
      ending.dataset.death = 'true';
      delete ending.dataset.health;
      endingText.textContent = `You died, one of ${withCommas(DUNGEON.deaths)} ways to die: ` +
        `better than 0% of the ${total} endings.`;
    } else {
      const health = result.state.health;
      ending.dataset.health = String(health);
      delete ending.dataset.death;
      endingText.textContent = `Your ending, at health ${health}, is ` + (health === DUNGEON.best
        ? `the best there is, shared by ${withCommas(bestShared())} of the ${total} endings.`
        : `better than ${betterThan(health)}% of the ${total} endings.`);
    }
    drawEndings(died ? null : result.state.health);
    ending.hidden = false;
  }

  // A dealt dungeon's endings are not counted ahead: its ending says where it
  // stands against the best the dungeon allows, once the search has found it.
  function dealtEndingText(result, best) {
    const health = result.state.health;
    if (result.ended === 'death') {
      if (best === undefined) {
        return 'You died. The best this dungeon allows is being worked out\u2026';
      }
      if (best === null) {
        return 'You died. The best this dungeon allows could not be worked out.';
      }
      return best === 'death' ? 'You died, as every way through this dungeon does.'
                              : `You died. The best there was: an ending at health ${best}.`;
    }
    const start = `Your ending, at health ${health}, `;
    if (best === undefined) {
      return `${start}is being weighed against the best this dungeon allows\u2026`;
    }
    if (best === null) {
      return `${start}could not be weighed: the best this dungeon allows could not be worked out.`;
    }
    return health >= best ? `${start}is the best there is.` : `${start}is ${best - health} short of the best, ${best}.`;
  }

  function showDealtEnding(result, deal) {
    endingChart.style.display = 'none';
    const died = result.ended === 'death';
    if (died) {
      ending.dataset.death = 'true';
      delete ending.dataset.health;
    } else {
      ending.dataset.health = String(result.state.health);
      delete ending.dataset.death;
    }
    endingText.textContent = dealtEndingText(result, dealtFound.get(deal)?.best);
    ending.hidden = false;
  }

  // --- Playing -------------------------------------------------------------

  const playForm = document.getElementById('play');
  // The Best line: the fixed dungeon's, the explorer's, as the page is built
  // with it; a dealt dungeon's once the search has found one.
  const bestLine = document.getElementById('best-line');
  const fixedBestLine = { href: bestLine.getAttribute('href'), title: bestLine.title };

  function showBestLine(deal) {
    const line = deal === null ? undefined : dealtFound.get(deal)?.line;
    bestLine.hidden = deal !== null && !line;
    bestLine.setAttribute('href', deal === null || !line ? fixedBestLine.href : addressOf(line, deal));
    bestLine.title = deal === null ? fixedBestLine.title : 'The fewest answers found to this dungeon\'s best ending';
  }

  // Says, after the menu's question, that the address's dungeon number is no
  // dungeon's: the fixed dungeon is played in its place, on the same lines.
  function showBadDeal(badDeal) {
    const notice = document.createElement('span');
    notice.className = 'notice';
    notice.textContent = ` The address asks for dungeon "${badDeal}", which there is not ` +
      `(they are numbered 0 to ${MorvekScreen.LAST_DEAL}): the classic dungeon is played.`;
    status.append(notice);
  }

  // The game the address asks for (see readAddress), whose address is
  // `address`. Where the game is over and the player was at the menu or the
  // field, which take nothing more, the focus goes to where the ending
  // stands, read out with it.
  function show({ deal, lines, badDeal } = readAddress(location.hash), address = location.hash) {
    const result = playOn(lines, deal);
    const read = lines.slice(0, result.pieces.length - 1);
    const focused = document.activeElement;
    const atMenu = focused === null || focused === document.body || playForm.contains(focused);
    showTranscript(read, result.pieces);
    showPlaces(result, read.length, deal);
    if (badDeal !== null) {
      showBadDeal(badDeal);
    }
    showBestLine(deal);
    showEntry(result.over);
    showEnding(result, deal);
    if (result.over && !ending.hidden && atMenu) {
      ending.focus();
    }
    toEnd();  // the newest line, once the menu has its size
    shown = { deal, lines: read, pieces: result.pieces, over: result.over, result };
    askHints();
    askDungeon(deal);
    transcript.dataset.address = address;
    if (answeredAt !== null) {
      performance.measure('answer', { start: answeredAt });
      answeredAt = null;
    }
  }

  // The address of the game shown, while it waits to be put in the address
  // bar: a long address takes the browser a while to take in (some tens of
  // milliseconds for 50,000 answers), so it follows once the game is painted,
  // and answers given before then go in with the last.
  let addressDue = null;

  function followInAddress(address) {
    if (addressDue === null) {
      const soon = (then) => (document.hidden ? setTimeout(then) : requestAnimationFrame(() => setTimeout(then)));
      soon(() => {
        const due = addressDue;
        addressDue = null;
        location.hash = due;
        if (transcript.dataset.address === due) {
          transcript.dataset.address = location.hash;
        }
      });
    }
    addressDue = address;
  }

  // Shows the game at once; the address follows, and its hashchange finds
  // the game already shown. Typing an address, Back and Forward show it there.
  // Before the module is loaded the address alone changes: loading shows it.
  function play(lines, deal = shown.deal) {
    const address = addressOf(lines, deal);
    if (game === null) {
      location.hash = address;
      return;
    }
    show({ deal, lines, badDeal: null }, address);
    followInAddress(address);
  }

  function showChangedAddress() {
    if (addressDue === null && transcript.dataset.address !== location.hash) {
      show();
    }
  }

  function enter(text) {
    const line = cleanLine(text);
    if (line === '' || shown.over) {
      return;
    }
    answeredAt = performance.now();
    play(shown.lines.concat(line));
  }

  // After a button, the focus goes back to the field for the keyboard and the
  // mouse; after a tap on a touch screen it does not, so that the on-screen
  // keyboard does not cover the game each time.
  function backToField(click) {
    if (click.detail === 0 || !matchMedia('(pointer: coarse)').matches) {
      answer.focus({ preventScroll: true });
    }
  }

  playForm.addEventListener('submit', (event) => {
    event.preventDefault();
    enter(answer.value);
    answer.value = '';
  });
  options.addEventListener('click', (event) => {
    const button = event.target.closest('button.option');
    if (button) {
      enter(button.dataset.answer);
      backToField(event);
    }
  });
  undo.addEventListener('click', (event) => {
    play(shown.lines.slice(0, -1));
    backToField(event);
  });
  document.getElementById('new-game').addEventListener('click', (event) => {
    play([]);
    backToField(event);
  });
  // The day's dungeon (days.js), the day taken in UTC.
  document.getElementById('today').addEventListener('click', (event) => {
    if (game !== null) {
      const survivable = (dungeon) => game.ccall('morvek_survivable', 'number', ['number'], [dungeon]) === 1;
      play([], MorvekDays.dungeonOfDay(new Date(), survivable));
    }
    backToField(event);
  });

  createMorvekDungeon().then(
    (module) => {
      game = module;
      setHints(storedHints());
      window.addEventListener('hashchange', showChangedAddress);
      show();
      performance.mark('first-menu');
    },
    (error) => {
      status.textContent = 'The game could not be loaded: ' + error;
    });
})();
