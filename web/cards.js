// The cards of the game at a glance as the page draws them, written once:
// play.js draws the cards held and the rooms with it, and first-screen.mjs
// the first screen the page holds as built. A card shows its value and suit
// symbol in its corner and its name, and is read out as "Health Potion, 8 of
// hearts"; a room not entered shows only its number.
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

  Object.assign(exported, { escape, attributes, heldCard, roomCard });
})(typeof module === 'object' ? module.exports : (globalThis.MorvekCards = {}));
