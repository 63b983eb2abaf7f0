// Writes the page with its first screen already in it: the banner and the
// first menu, its options, and the game at a glance, as the module plays them
// with no answer, so that the page shows the game at its first paint. The
// menu, the game at a glance and Undo are drawn by screen.js, as play.js
// draws them once the module is loaded: into the places of index.html, each
// the element with that id, and the Best line's link, from the page's data
// (data.mjs). The transcript's first block is written here.
// Usage: node first-screen.mjs MODULE.js INDEX.html OUT.html
import { readFileSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { resolve } from 'node:path';

import { readDungeon } from './data.mjs';

const require = createRequire(import.meta.url);
const [modulePath, indexPath, outPath] = process.argv.slice(2);
const createMorvekDungeon = require(resolve(modulePath));
const { escape, places, bestLinePlace } = require('./screen.js');

const dungeon = readDungeon();
const game = await createMorvekDungeon();
const first = JSON.parse(game.ccall('morvek_replay', 'string', ['string', 'number', 'number'], ['', 0, dungeon.dungeon]));
if (first.over || first.pieces.length !== 1) {
  throw new Error('the game does not wait at a menu before any answer');
}

// A start tag, its attributes written name="value" (in double quotes) or as a
// bare name; and each attribute in it.
const START_TAG = /<([a-z][a-z0-9-]*)((?:\s+[a-z][\w:.-]*(?:="[^"]*")?)*)\s*>/g;
const ATTRIBUTE = /\s+([a-z][\w:.-]*)(?:="([^"]*)")?/g;

// `html` with the element whose id is `id` filled as screen.js says: its
// attributes set, those it had kept in their order, and what it holds, where
// given, in place of its text in index.html, where it holds no element. The
// element must be there once.
function fill(html, id, { attributes = {}, text, html: markup }) {
  const inner = text === undefined ? markup : escape(text);
  const found = [...html.matchAll(START_TAG)].filter((tag) =>
    [...tag[2].matchAll(ATTRIBUTE)].some(([, name, value]) => name === 'id' && value === id));
  if (found.length !== 1) {
    throw new Error(`${indexPath}: ${found.length} start tags with id="${id}", where the page's screen is ` +
                    'drawn once (attributes in double quotes)');
  }
  const [tag] = found;
  const written = new Map([...tag[2].matchAll(ATTRIBUTE)].map(([, name, value]) => [name, value]));
  for (const [name, value] of Object.entries(attributes)) {
    if (value === null) {
      written.delete(name);
    } else {
      written.set(name, value === '' ? undefined : escape(value));
    }
  }
  const startTag = `<${tag[1]}${[...written].map(([name, value]) => (value === undefined ? ` ${name}` : ` ${name}="${value}"`)).join('')}>`;
  let end = tag.index + tag[0].length;
  if (inner !== undefined) {
    const endTag = `</${tag[1]}>`;
    const held = html.slice(end).match(/^[^<]*/)[0];
    if (!html.startsWith(endTag, end + held.length)) {
      throw new Error(`${indexPath}: #${id} holds elements, where the page's screen draws what it holds`);
    }
    end += held.length + endTag.length;
    return html.slice(0, tag.index) + startTag + inner + endTag + html.slice(end);
  }
  return html.slice(0, tag.index) + startTag + html.slice(end);
}

const filled = {
  transcript: { html: `<span class="block">${escape(first.pieces[0])}</span>` },
  ...places(first, 0),
  ...bestLinePlace(dungeon.bestLine),
};
try {
  writeFileSync(outPath, Object.entries(filled).reduce((html, [id, what]) => fill(html, id, what),
    readFileSync(indexPath, 'utf8')));
} catch (error) {
  // Said plainly: thrown on, the module's handler would print its own source.
  console.error(error.message);
  process.exitCode = 1;
}
