// Morvek's Dungeon in a page. The lines of answers given so far live in the
// address (#1.2.1.1, a dot between lines), so that reloading or sharing the
// link plays the same game. Whenever the address changes, the game is played
// again from the start on those lines by the WebAssembly module, which gives
// back the transcript (cut where each line was read), whether the game is
// over, and the menu it waits at. A whole game takes well under a millisecond.
'use strict';

performance.mark('script-start');

(function () {
  const transcript = document.getElementById('transcript');
  const options = document.getElementById('options');
  const status = document.getElementById('status');
  const answer = document.getElementById('answer');
  const undo = document.getElementById('undo');

  let game = null;
  // The lines read so far, and the pieces of transcript #transcript holds.
  let shown = { lines: [], pieces: [], over: false };
  // When the last answer was entered, for the per-answer figure.
  let answeredAt = null;

  // --- The address ---------------------------------------------------------

  function lineFromAddress(text) {
    try {
      return decodeURIComponent(text).replace(/[\r\n]/g, ' ').trim();
    } catch (error) {
      return '';
    }
  }

  function linesFromAddress() {
    const hash = location.hash.slice(1);
    return hash === '' ? [] : hash.split('.').map(lineFromAddress).filter((line) => line !== '');
  }

  function addressOf(lines) {
    return '#' + lines.map((line) => encodeURIComponent(line).replace(/\./g, '%2E')).join('.');
  }

  // --- The game ------------------------------------------------------------

  function replay(lines) {
    const text = lines.map((line) => line + '\n').join('');
    return JSON.parse(game.ccall('morvek_replay', 'string', ['string'], [text]));
  }

  // --- The transcript ------------------------------------------------------
  // #transcript holds exactly what the program writes. Each line of answers
  // is shown after the menu it answered by an empty element whose line the
  // stylesheet draws from its data-answer attribute, as a terminal echoes what
  // is typed, without adding to the element's text.

  function echo(line) {
    const span = document.createElement('span');
    span.className = 'echo';
    span.dataset.answer = line;
    return span;
  }

  // Pieces and echoes from piece `from` on; the first may continue a piece
  // already shown, of which `shownText` is on the page.
  function nodesFrom(lines, pieces, from, shownText) {
    const nodes = [pieces[from].slice(shownText.length)];
    for (let i = from + 1; i < pieces.length; ++i) {
      nodes.push(echo(lines[i - 1]), pieces[i]);
    }
    return nodes.filter((node) => node !== '');
  }

  // True when the game on the page goes on from what is shown: the same lines
  // and pieces, and at most more text in the last piece shown.
  function continuesShown(lines, pieces) {
    const last = shown.pieces.length - 1;
    if (last < 0 || pieces.length <= last || lines.length < shown.lines.length) {
      return false;
    }
    const sameLines = shown.lines.every((line, i) => line === lines[i]);
    const samePieces = shown.pieces.every((piece, i) =>
      i < last ? piece === pieces[i] : pieces[i].startsWith(piece));
    return sameLines && samePieces;
  }

  function showTranscript(lines, pieces) {
    if (continuesShown(lines, pieces)) {
      const last = shown.pieces.length - 1;
      transcript.append(...nodesFrom(lines, pieces, last, shown.pieces[last]));
    } else {
      transcript.replaceChildren(...nodesFrom(lines, pieces, 0, ''));
    }
  }

  // --- The menu ------------------------------------------------------------

  function optionButton(number, text) {
    const button = document.createElement('button');
    button.type = 'button';
    button.className = 'option';
    button.dataset.answer = String(number);
    const label = document.createElement('span');
    label.className = 'number';
    label.textContent = String(number);
    button.append(label, ' ', text);
    return button;
  }

  function showMenu(result) {
    if (result.over) {
      status.textContent = 'The game is over. Undo takes back the last answer; New game starts again.';
      options.replaceChildren();
      return;
    }
    status.textContent = result.menu.header + ' ' + result.menu.question;
    options.replaceChildren(...result.menu.options.map((text, i) => optionButton(i + 1, text)));
  }

  // --- Playing -------------------------------------------------------------

  function show() {
    const lines = linesFromAddress();
    const result = replay(lines);
    const read = lines.slice(0, result.pieces.length - 1);
    showTranscript(read, result.pieces);
    showMenu(result);
    transcript.scrollTop = transcript.scrollHeight;  // the newest line, once the menu has its size
    shown = { lines: read, pieces: result.pieces, over: result.over };
    undo.disabled = read.length === 0;
    transcript.dataset.address = location.hash;
    if (answeredAt !== null) {
      performance.measure('answer', { start: answeredAt });
      answeredAt = null;
    }
  }

  // Shows the game at once; the address follows, and its hashchange finds
  // the game already shown. Typing an address, Back and Forward show it there.
  // Before the module is loaded the address alone changes: loading shows it.
  function play(lines) {
    location.hash = addressOf(lines);
    if (game !== null) {
      show();
    }
  }

  function showChangedAddress() {
    if (transcript.dataset.address !== location.hash) {
      show();
    }
  }

  function enter(text) {
    const line = text.trim();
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

  document.getElementById('play').addEventListener('submit', (event) => {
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

  createMorvekDungeon().then(
    (module) => {
      game = module;
      window.addEventListener('hashchange', showChangedAddress);
      show();
      performance.mark('first-menu');
    },
    (error) => {
      status.textContent = 'The game could not be loaded: ' + error;
    });
})();
