// Writes the page with its first screen already in it: the banner and the
// first menu, its options, and the game at a glance, as the module plays them
// with no answer, so that the page shows the game at its first paint. Once
// the module is loaded, the page draws the same again from the module's
// state, and nothing moves. The cards are drawn by cards.js, as play.js draws
// them; the browser test checks that the two agree.
// Usage: node first-screen.mjs MODULE.js INDEX.html OUT.html
import { readFileSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { resolve } from 'node:path';

const [modulePath, indexPath, outPath] = process.argv.slice(2);
const createMorvekDungeon = createRequire(import.meta.url)(resolve(modulePath));
const game = await createMorvekDungeon();
const first = JSON.parse(game.ccall('morvek_replay', 'string', ['string', 'number'], ['', 0]));
if (first.over || first.pieces.length !== 1) {
  throw new Error('the game does not wait at a menu before any answer');
}

const { escape, attributes, heldCard, roomCard } = createRequire(import.meta.url)('./cards.js');

const state = first.state;
const shownHealth = Math.max(0, state.health);
const healthText = `${state.health} of ${state.max_health}`;
const filled = {
  '<pre id="transcript" role="log" aria-live="polite" aria-label="The game" tabindex="0"></pre>':
    `<pre id="transcript" role="log" aria-live="polite" aria-label="The game" tabindex="0"><span class="block">${escape(first.pieces[0])}</span></pre>`,
  '<p id="status">Loading the dungeon&hellip;</p>':
    `<p id="status">${escape(`${first.menu.header} ${first.menu.question}`)}</p>`,
  '<div id="options" role="group" aria-labelledby="status"></div>':
    '<div id="options" role="group" aria-labelledby="status">' + first.menu.options.map((text, i) =>
      `<button type="button" class="option" data-answer="${i + 1}"><span class="number">${i + 1}</span> ${escape(text)}</button>`).join('') + '</div>',
  '<button type="button" id="undo">': '<button type="button" id="undo" disabled>',
  '<div id="state">': `<div id="state"${attributes([['data-health', state.health], ['data-max-health', state.max_health], ['data-bonus', state.bonus]])}>`,
  '<div id="health-bar" role="meter" aria-label="Health" aria-valuemin="0"><span id="health-fill"></span></div>':
    `<div id="health-bar" role="meter" aria-label="Health" aria-valuemin="0"${attributes([['aria-valuenow', shownHealth], ['aria-valuemax', state.max_health], ['aria-valuetext', healthText]])}>` +
    `<span id="health-fill" style="width: ${Math.min(100, (100 * shownHealth) / state.max_health)}%;"></span></div>`,
  '<span id="health-text"></span>': `<span id="health-text">${escape(healthText)}</span>`,
  '<span id="bonus-text"></span>': `<span id="bonus-text">${state.bonus === 0 ? '' : escape(`next draw +${state.bonus}`)}</span>`,
  '<dd id="count-dungeon"></dd>': `<dd id="count-dungeon">${state.counts.dungeon}</dd>`,
  '<dd id="count-inventory"></dd>': `<dd id="count-inventory">${state.counts.inventory}</dd>`,
  '<dd id="count-hand"></dd>': `<dd id="count-hand">${state.counts.hand}</dd>`,
  '<ul id="inventory" aria-labelledby="held-heading"></ul>':
    `<ul id="inventory" aria-labelledby="held-heading" data-empty="${state.inventory.length === 0}">${state.inventory.map(heldCard).join('')}</ul>`,
  '<ol id="rooms" aria-labelledby="rooms-heading"></ol>':
    `<ol id="rooms" aria-labelledby="rooms-heading">${state.rooms.map((room, i) => roomCard(room, i, i === state.room)).join('')}</ol>`,
};

let html = readFileSync(indexPath, 'utf8');
for (const [empty, full] of Object.entries(filled)) {
  if (!html.includes(empty)) {
    throw new Error(`${indexPath} has no ${empty}`);
  }
  html = html.replace(empty, () => full);
}
writeFileSync(outPath, html);
