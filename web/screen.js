// The page's screen, written once: the menu (its question and its options as
// buttons), the game at a glance (health as a meter, in words and with any
// bonus for the next draw, D, I and H, the cards held and the twelve rooms)
// and Undo, as what each place of index.html holds for a game. play.js puts
// it in the live page after every answer, and first-screen.mjs into the page
// as built, for the game before any answer: the first screen is the live
// page's own drawing, and nothing moves when the module takes it over.
//
// A place is the element of index.html with that id. What it holds is
// { attributes, text } or { attributes, html }: the attributes set (null
// takes one away, '' sets one without a value, such as disabled) and, where
// given, the text or markup inside it, in place of what it held.
//
// A card shows its value and suit symbol in its corner and its name, and is
// read out as "Health Potion, 8 of hearts"; a room not entered shows only its
// number.
//
// The page's address is written and read here too, for the links the screen
// draws (the Best line) and for the page's own address.
'use strict';

(function (exported) {
  const SUITS = { C: ['\u2663', 'clubs'], D: ['\u2666', 'diamonds'], H: ['\u2665', 'hearts'], S: ['\u2660', 'spades'] };
  const VALUES = { 1: 'A', 11: 'J', 12: 'Q', 13: 'K', 14: '\u2605' };
  const VALUE_WORDS = { 1: 'ace', 11: 'jack', 12: 'queen', 13: 'king', 14: 'joker' };

  const escape = (text) => String(text).replace(/&/g, '&amp;').replace(/</g, '&lt;')
    .replace(/>/g, '&gt;').replace(/"/g, '&quot;');
  const attributes = (pairs) => pairs.map(([name, value]) => ` ${name}="${escape(value)}"`).join('');

  function cardFace(card) {
    const [symbol, suitWord] = SUITS[card.suit] ?? ['?', card.suit];
    const corner = (VALUES[card.value] ?? String(card.value)) + symbol;
    const valueWord = VALUE_WORDS[card.value] ?? String(card.value);
    return {
      attributes: [['data-face', card.face], ['data-suit', card.suit]],
      inner: `<span class="corner" aria-hidden="true">${escape(corner)}</span>` +
        `<span class="name" aria-hidden="true">${escape(card.name)}</span>`,
      label: card.value === 14 ? `${card.name}, a joker` : `${card.name}, ${valueWord} of ${suitWord}`,
    };
  }

  // A card held, as a list item.
  function heldCard(card) {
    const face = cardFace(card);
    return `<li${attributes([['class', 'card'], ...face.attributes, ['aria-label', face.label]])}>${face.inner}</li>`;
  }

  // Room `index` (from 0), as a list item: its encounter, or null while not
  // entered; `current` while it is played.
  function roomCard(room, index, current) {
    const number = `Room ${index + 1}`;
    const currentAttribute = current ? [['aria-current', 'step']] : [];
    if (room === null) {
      return `<li${attributes([['class', 'room'], ['data-visited', 'false'],
        ['aria-label', `${number}, not entered yet`], ...currentAttribute])}>` +
        `<span class="number" aria-hidden="true">${index + 1}</span></li>`;
    }
    const face = cardFace(room);
    const label = `${number}${current ? ', being played' : ''}: ${face.label}`;
    return `<li${attributes([['class', 'room'], ['data-visited', 'true'], ...face.attributes,
      ['aria-label', label], ...currentAttribute])}>${face.inner}</li>`;
  }

  // Option `number` of the menu, as a button numbered like the menu.
  const optionButton = (text, number) =>
    `<button type="button" class="option" data-answer="${number}"><span class="number">${number}</span> ${escape(text)}</button>`;

  // The menu the game waits at, its question said again under the transcript
  // and its options as buttons; once the game is over, what can still be done.
  function menu(result) {
    if (result.over) {
      return {
        status: { text: 'The game is over. Undo takes back the last answer; New game starts again.' },
        options: { html: '' },
      };
    }
    return {
      status: { text: `${result.menu.header} ${result.menu.question}` },
      options: { html: result.menu.options.map((text, i) => optionButton(text, i + 1)).join('') },
    };
  }

  // The game at a glance, all from the state the module hands over with the
  // transcript. The meter shows no health below 0, and no more than full.
  function glance(state) {
    const shownHealth = Math.max(0, state.health);
    const health = `${state.health} of ${state.max_health}`;
    return {
      'state': { attributes: { 'data-health': String(state.health), 'data-max-health': String(state.max_health),
        'data-bonus': String(state.bonus) } },
      'health-bar': { attributes: { 'aria-valuenow': String(shownHealth), 'aria-valuemax': String(state.max_health),
        'aria-valuetext': health } },
      'health-fill': { attributes: { style: `width: ${Math.min(100, (100 * shownHealth) / state.max_health)}%;` } },
      'health-text': { text: health },
      'bonus-text': { text: state.bonus === 0 ? '' : `next draw +${state.bonus}` },
      'count-dungeon': { text: String(state.counts.dungeon) },
      'count-inventory': { text: String(state.counts.inventory) },
      'count-hand': { text: String(state.counts.hand) },
      'inventory': { attributes: { 'data-empty': String(state.inventory.length === 0) },
        html: state.inventory.map(heldCard).join('') },
      'rooms': { html: state.rooms.map((room, i) => roomCard(room, i, i === state.room)).join('') },
    };
  }

  // Which dungeon is played: the fixed one by its name, a dealt one (`deal`)
  // by its number.
  const dungeonPlace = (deal) => ({
    dungeon: deal === null ? { attributes: { 'data-deal': null }, text: 'The classic dungeon' }
                           : { attributes: { 'data-deal': String(deal) }, text: `Dungeon ${deal}` },
  });

  // Every place for `result`, the module's word on a game (its menu or its
  // end, and its state) of the dungeon dealt from `deal` (null for the fixed
  // one), once `answered` lines of answers have been read: Undo has none to
  // take back before the first.
  function places(result, answered, deal = null) {
    return {
      ...menu(result),
      ...glance(result.state),
      ...dungeonPlace(deal),
      undo: { attributes: { disabled: answered === 0 ? '' : null } },
    };
  }

  // --- The address -----------------------------------------------------------
  // The lines of answers given, a dot between lines: '#1.2.1%201' (a line
  // holds no line end, and its dots and blanks are escaped). A dealt dungeon's
  // game starts with its number: '#deal=42;1.2.1'. The fixed dungeon's game
  // has no number in its address.

  // The dungeons are dealt from the numbers 0 to LAST_DEAL.
  const LAST_DEAL = 4294967295;

  const cleanLine = (text) => text.replace(/[\r\n]/g, ' ').trim();

  function lineFromAddress(text) {
    try {
      return cleanLine(decodeURIComponent(text));
    } catch (error) {
      return '';
    }
  }

  // The address of the game on `lines` of the dungeon dealt from `deal`
  // (null for the fixed dungeon).
  function addressOf(lines, deal = null) {
    return '#' + (deal === null ? '' : `deal=${deal};`) +
      lines.map((line) => encodeURIComponent(line).replace(/\./g, '%2E')).join('.');
  }

  // What `hash` (with or without its '#') asks for: { deal, lines, badDeal },
  // the dungeon's number (null for the fixed dungeon), the lines of answers,
  // and where the number is no dungeon's, what stood in its place (the fixed
  // dungeon is played, on the same lines). A line can hold no '=' unescaped,
  // so no fixed dungeon's address starts with 'deal='.
  function readAddress(hash) {
    let text = hash.replace(/^#/, '');
    let deal = null;
    let badDeal = null;
    const number = /^deal=([^;]*);?/.exec(text);
    if (number) {
      text = text.slice(number[0].length);
      if (/^\d{1,10}$/.test(number[1]) && Number(number[1]) <= LAST_DEAL) {
        deal = Number(number[1]);
      } else {
        badDeal = lineFromAddress(number[1]);
      }
    }
    const lines = text === '' ? [] : text.split('.').map(lineFromAddress).filter((line) => line !== '');
    return { deal, lines, badDeal };
  }

  // The Best line's link, to the game on `lines`.
  const bestLinePlace = (lines) => ({ 'best-line': { attributes: { href: addressOf(lines) } } });

  Object.assign(exported, { escape, places, cleanLine, addressOf, readAddress, bestLinePlace, LAST_DEAL });
})(typeof module === 'object' ? module.exports : (globalThis.MorvekScreen = {}));
