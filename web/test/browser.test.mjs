// The page played in headless Chromium as a player would: every golden game
// typed into the answer field, options clicked, Undo, reload, a shared link,
// the best line, a word where a number belongs, the page served over HTTP and
// on a phone-sized screen, the keyboard alone, axe-core's accessibility rules
// in the dark and the light scheme, forced colours; no console error
// anywhere. Saves a screenshot.
// Usage: node browser.test.mjs PAGE_DIR GOLDEN_DIR SCREENSHOT.png DEALT_GOLDEN_DIR
import assert from 'node:assert/strict';
import { readFileSync, readdirSync, statSync } from 'node:fs';
import { createRequire } from 'node:module';
import { createServer } from 'node:http';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before, test } from 'node:test';

import { readDungeon } from '../data.mjs';
import { launchChromium, pageUrl } from './chromium.mjs';
import { dealOfGolden, expectedOnPage, goldenGameNames } from './golden.mjs';

const { addressOf, readAddress } = createRequire(import.meta.url)('../screen.js');
const { dungeonOfDay } = createRequire(import.meta.url)('../days.js');

const [pageDir, goldenDir, screenshotPath, dealtDir] = process.argv.slice(2);
// What the explorer found of the fixed dungeon: its endings, and its Best line.
const dungeon = readDungeon();
// The game the Best line plays, at the first menu of its last room but one:
// potions held, and a room not entered.
const bestButTheLastRoom = addressOf(dungeon.bestLineRooms.slice(0, -2).flat());
const golden = (name, extension) => readFileSync(join(goldenDir, `${name}.${extension}`), 'utf8');
const answerLines = (text) => text.split('\n').map((line) => line.trim()).filter((line) => line !== '');
// A golden game's answers, one by one (a line may hold several).
const answerWords = (game) => golden(game, 'answers').split(/\s+/).filter((word) => word !== '');

let browser;
const consoleErrors = [];
// Pages that read the module's WebAssembly by fetching it as a data: address
// (slow) rather than decoding it in place, and how many pages were opened.
const wasmFetched = [];
let pagesOpened = 0;

before(async () => {
  browser = await launchChromium();
});
after(async () => {
  await browser?.close();
});

// The media features the page is shown with (CSS media queries), such as
// prefers-color-scheme and forced-colors, which puppeteer's own call refuses.
async function emulateMedia(page, features) {
  const session = await page.createCDPSession();
  await session.send('Emulation.setEmulatedMedia', {
    features: Object.entries(features).map(([name, value]) => ({ name, value })),
  });
}

// Opens the page at `url`, after `prepare(page)` where given (media features,
// a script to run before the page's own).
async function openPage(url = pageUrl(pageDir), viewport = { width: 900, height: 700 }, prepare = null) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  await prepare?.(page);
  page.on('console', (message) => {
    if (message.type() === 'error') {
      consoleErrors.push(`${message.text()} (${page.url()})`);
    }
  });
  page.on('pageerror', (error) => consoleErrors.push(`${error.message} (${page.url()})`));
  page.on('requestfailed', (request) => consoleErrors.push(`failed: ${request.url()}`));
  page.on('request', (request) => {
    if (request.url().startsWith('data:application/octet-stream')) {
      wasmFetched.push(page.url());
    }
  });
  ++pagesOpened;
  await page.goto(url);
  await shown(page);
  return page;
}

// The page has shown the game for the answers in its address.
async function shown(page) {
  await page.waitForFunction(
    () => document.getElementById('transcript').dataset.address === location.hash,
    { timeout: 10_000 });
}

const transcriptOf = (page) => page.$eval('#transcript', (element) => element.textContent);
const focusedId = (page) => page.evaluate(() => document.activeElement?.id ?? '');
// Once the game is over the focus is where its ending stands; until then, in
// the answer field.
const focusAfter = (over) => (over ? 'ending' : 'answer');
const echoesOf = (page) =>
  page.$$eval('#transcript .echo', (spans) => spans.map((span) => span.dataset.answer));
const optionsOf = (page) =>
  page.$$eval('#options button', (buttons) => buttons.map((button) => button.textContent));

async function typeLine(page, line) {
  await page.type('#answer', line);
  await page.keyboard.press('Enter');
  await shown(page);
}

// Types each line of answers; gives the transcript after each, the first
// before any.
async function typeLines(page, lines) {
  const seen = [await transcriptOf(page)];
  for (const line of lines) {
    await typeLine(page, line);
    seen.push(await transcriptOf(page));
  }
  return seen;
}

for (const name of goldenGameNames(goldenDir)) {
  test(`golden game ${name} typed into the field gives the golden transcript`, async () => {
    const page = await openPage();
    const lines = answerLines(golden(name, 'answers'));
    const expected = expectedOnPage(golden(name, 'transcript'));
    await typeLines(page, lines);
    assert.equal(await transcriptOf(page), expected.transcript);
    assert.equal((await optionsOf(page)).length === 0, expected.over);
    assert.ok(await scrolledToEnd(page), 'the newest line is in view');
    const echoes = await echoesOf(page);
    assert.deepEqual(echoes, lines.slice(0, echoes.length), 'each line read is echoed in turn');
    assert.equal(await focusedId(page), focusAfter(expected.over));
    await page.close();
  });
}

// --- The game at a glance ---------------------------------------------------

// What the panel shows, read from its attributes and text.
const panelOf = (page) => page.evaluate(() => {
  const state = document.getElementById('state');
  const bar = document.getElementById('health-bar');
  const all = (selector) => [...document.querySelectorAll(selector)];
  return {
    health: Number(state.dataset.health),
    maxHealth: Number(state.dataset.maxHealth),
    bonus: Number(state.dataset.bonus),
    meter: [bar.getAttribute('aria-valuenow'), bar.getAttribute('aria-valuemax')].map(Number),
    // What the player reads and hears of health, as numbers where it has any.
    said: [bar.getAttribute('aria-valuetext'), document.getElementById('health-text').textContent,
      document.getElementById('bonus-text').textContent].map((text) => text.match(/-?\d+/g)?.map(Number) ?? []),
    fill: parseFloat(document.getElementById('health-fill').style.width),
    counts: ['dungeon', 'inventory', 'hand'].map((key) => Number(document.getElementById(`count-${key}`).textContent)),
    inventory: all('#inventory .card').map((card) => ({ face: card.dataset.face, text: card.textContent })),
    rooms: all('#rooms .room').map((room) => ({
      visited: room.dataset.visited, face: room.dataset.face ?? null, text: room.textContent,
      current: room.getAttribute('aria-current'),
    })),
  };
});

// The state the module hands over for these lines, asked of the module in the page.
const moduleState = (page, lines) => page.evaluate(async (text, seed) => {
  const game = await createMorvekDungeon();
  return JSON.parse(game.ccall('morvek_replay', 'string', ['string', 'number', 'number'], [text, 0, seed])).state;
}, lines.map((line) => line + '\n').join(''), dungeon.dungeon);

const SYMBOLS = { C: '\u2663', D: '\u2666', H: '\u2665', S: '\u2660' };

// Read from the transcript, in the test only: the last status line, the last
// menu's header, the rooms entered, each with its encounter's name and value.
function seenInTranscript(transcript) {
  const status = [...transcript.matchAll(/^D: (\d+) I: (\d+) H: (\d+)$/gm)].at(-1);
  const header = [...transcript.matchAll(/^(-?\d+)hp(?: dmg\+(\d+))?> /gm)].at(-1);
  const health = [...transcript.matchAll(/^Your health is at (-?\d+) of (\d+)$/gm)].at(-1);
  return {
    counts: status.slice(1, 4).map(Number),
    header: header && { health: Number(header[1]), bonus: Number(header[2] ?? 0) },
    health: health && { health: Number(health[1]), max: Number(health[2]) },
    entered: [...transcript.matchAll(/^You enter the room and see (.*) (\d+)$/gm)]
      .map((match) => ({ name: match[1], value: Number(match[2]) })),
  };
}

// The faces of the twelve rooms' encounters, from the golden game that walks
// them all: each is discarded just before the room's closing status line.
function roomFacesOf(transcript) {
  const lines = transcript.split('\n');
  return lines.flatMap((line, i) => {
    const discard = i > 0 && /^D: \d+ I: \d+ H: \d+$/.test(line) && lines[i - 1].match(/^\((\w\d+)\) is discarded to hand deck$/);
    return discard ? [discard[1]] : [];
  });
}

for (const name of goldenGameNames(goldenDir)) {
  test(`golden game ${name}: the game at a glance after every answer, and nothing of a room not entered`, async () => {
    const faces = roomFacesOf(golden('full_game', 'transcript'));
    assert.equal(faces.length, 12, 'the golden full game walks the twelve rooms');
    const page = await openPage();
    // One answer at a time, so that the panel is seen at every menu: a line
    // of several answers passes menus by, in full_game the one whose next
    // draw has a bonus.
    const lines = answerWords(name);
    for (let count = 0; count <= lines.length; ++count) {
      if (count > 0) {
        await typeLine(page, lines[count - 1]);
      }
      const where = `${name} after ${count} answers`;
      const transcript = await transcriptOf(page);
      const over = (await optionsOf(page)).length === 0;
      const seen = seenInTranscript(transcript);
      const panel = await panelOf(page);
      const state = await moduleState(page, lines.slice(0, count));
      assert.deepEqual(panel.counts, seen.counts, `${where}: D, I and H as the last status line`);
      if (!over) {
        assert.deepEqual({ health: panel.health, bonus: panel.bonus }, seen.header, `${where}: the menu's header`);
      } else if (panel.health > 0) {
        assert.deepEqual({ health: panel.health, max: panel.maxHealth }, seen.health, `${where}: the last health line`);
      }
      assert.deepEqual([panel.health, panel.maxHealth, panel.bonus], [state.health, state.max_health, state.bonus], where);
      const shownHealth = Math.max(0, state.health);
      assert.deepEqual(panel.meter, [shownHealth, state.max_health], `${where}: the meter`);
      const share = Math.min(100, (100 * shownHealth) / state.max_health);
      assert.ok(Math.abs(panel.fill - share) < 0.001, `${where}: the bar filled to ${panel.fill}%, not ${share}%`);
      assert.deepEqual(panel.said, [[state.health, state.max_health], [state.health, state.max_health],
        state.bonus === 0 ? [] : [state.bonus]], `${where}: health and bonus as read and heard`);
      assert.deepEqual(panel.inventory.map((card) => card.face), state.inventory.map((card) => card.face), where);
      state.inventory.forEach((card, i) => assert.ok(panel.inventory[i].text.includes(card.name), where));
      assert.equal(panel.rooms.length, 12, `${where}: twelve rooms`);
      panel.rooms.forEach((room, i) => {
        const entered = seen.entered[i];
        assert.equal(room.visited, String(entered !== undefined), `${where}: room ${i + 1}`);
        assert.equal(room.current, !over && i === seen.entered.length - 1 ? 'step' : null, `${where}: room ${i + 1} played`);
        if (entered) {
          assert.equal(room.face, faces[i], `${where}: room ${i + 1}`);
          assert.equal(Number(room.face.slice(1)), entered.value, `${where}: room ${i + 1}`);
          assert.ok(room.text.includes(entered.name), `${where}: room ${i + 1} shows ${entered.name}`);
        } else {
          assert.equal(room.face, null, `${where}: room ${i + 1}`);
        }
      });
      const html = await page.content();
      for (const face of faces.slice(seen.entered.length)) {
        const corner = face.slice(1) + SYMBOLS[face[0]];
        assert.doesNotMatch(html, new RegExp(`\\b${face}\\b`), `${where}: ${face}, of a room not entered, is in the page`);
        assert.ok(!panel.rooms.some((room) => room.text.includes(corner)), `${where}: ${corner} shown`);
      }
    }
    assert.equal(await focusedId(page), focusAfter(expectedOnPage(golden(name, 'transcript')).over));
    assert.equal(await page.$$eval('#glance a, #glance button, #glance input, #glance [tabindex]',
      (found) => found.length), 0, 'nothing in the panel takes the focus from the keyboard\'s way');
    await page.close();
  });
}

// Each card's corner (value and suit) and name, on the wide screen and on
// phones: a word broken across lines (a range over it drawn as more than one
// box), or text reaching past the card's border.
test('a card\'s corner and name break only between words and stay inside the card, wide and narrow', async () => {
  const full = '#' + answerLines(golden('full_game', 'answers')).map(encodeURIComponent).join('.');
  for (const width of [1100, 900, 360, 320]) {
    for (const hash of [full, bestButTheLastRoom]) {
      const page = await openPage(pageUrl(pageDir, hash), { width, height: 760 });
      const texts = await page.evaluate(() => [...document.querySelectorAll('#glance .corner, #glance .name')]
        .filter((element) => element.getClientRects().length > 0)
        .map((element) => {
          const text = element.firstChild;
          const over = (start, end) => {
            const range = document.createRange();
            range.setStart(text, start);
            range.setEnd(text, end);
            return range;
          };
          const broken = [...text.textContent.matchAll(/\S+/g)]
            .filter((word) => over(word.index, word.index + word[0].length).getClientRects().length > 1);
          const card = element.closest('.card, .room');
          const inside = card.getBoundingClientRect().right - card.clientLeft;
          return { text: text.textContent, broken: broken.map((word) => word[0]),
                   outside: over(0, text.length).getBoundingClientRect().right > inside + 0.5 };
        }));
      const where = `${width}px, ${hash}`;
      assert.ok(texts.length >= (width > 500 ? 24 : 12), `${where}: ${texts.length} shown`);
      assert.deepEqual(texts.filter((text) => text.broken.length > 0 || text.outside), [], where);
      await page.close();
    }
  }
});

// --- Where an ending stands --------------------------------------------------

const chartOf = (page) => page.evaluate(() => {
  const ending = document.getElementById('ending');
  return {
    hidden: ending.hidden,
    health: ending.dataset.health ?? null,
    death: ending.dataset.death ?? null,
    text: document.getElementById('ending-text').textContent,
    bars: [...ending.querySelectorAll('svg rect.bar')].map((bar) => ({
      health: bar.dataset.health === undefined ? null : Number(bar.dataset.health),
      death: bar.dataset.death === 'true',
      count: Number(bar.dataset.count),
      height: Number(bar.getAttribute('height')),
      marked: bar.classList.contains('mine'),
    })),
  };
});

// The answer field and its Enter button, and what the field is described by.
const entryOf = (page) => page.evaluate(() => {
  const answer = document.getElementById('answer');
  return {
    disabled: [answer.disabled, document.getElementById('enter').disabled],
    placeholder: answer.placeholder,
    describedBy: answer.getAttribute('aria-describedby').split(' ')
      .map((id) => document.getElementById(id)).filter((element) => element && !element.hidden)
      .map((element) => element.textContent).join(' '),
  };
});

// Each game, how it ends (at the dungeon's best health, one short of it, or
// dead), and the button that then takes the ending back.
const endingCases = [
  ['the best line', () => dungeon.bestLine, 'best', '#undo'],
  ['golden game full_game', () => answerLines(golden('full_game', 'answers')), 'best', '#new-game'],
  ['a game one short of the best health', () => '1.2.2.1.1.1.2.1.1.3.1.1.1.2.1.1.2.1.1.2'.split('.'), 'short', '#undo'],
  ['golden game death_in_fight', () => answerLines(golden('death_in_fight', 'answers')), 'death', '#new-game'],
];
for (const [name, linesOf, ends, back] of endingCases) {
  test(`${name}: where its ending stands among the dungeon's endings, and the field closed until ${back}`, async () => {
    const endings = dungeon;
    const page = await openPage();
    const lines = linesOf();
    assert.equal((await chartOf(page)).hidden, true, 'no ending before the game is over');
    const open = await entryOf(page);
    await typeLines(page, lines);
    const transcript = await transcriptOf(page);
    const chart = await chartOf(page);
    assert.equal(chart.hidden, false);
    const healthBars = chart.bars.filter((bar) => !bar.death);
    assert.deepEqual(healthBars.map((bar) => [bar.health, bar.count]), endings.byHealth);
    assert.equal(healthBars.reduce((sum, bar) => sum + bar.count, 0), endings.endings);
    assert.deepEqual(chart.bars.filter((bar) => bar.death).map((bar) => bar.count), [endings.deaths]);
    const most = Math.max(...chart.bars.map((bar) => bar.count));
    assert.ok(chart.bars.every((bar) => bar.height > 0 && bar.height <= bar.count / most * 90 + 1), 'bars to scale');
    const marked = chart.bars.filter((bar) => bar.marked);
    assert.equal(marked.length, 1, 'one bar marked');
    const totalText = endings.endings.toLocaleString('en-US');
    const [best, sharing] = endings.byHealth.filter(([, count]) => count > 0)
      .reduce((most, pair) => (pair[0] > most[0] ? pair : most));
    if (ends === 'death') {
      assert.ok(transcript.endsWith('You die!\n'), 'the game ends in a death');
      assert.deepEqual([chart.death, chart.health], ['true', null]);
      assert.equal(marked[0].death, true, 'the death bar is marked');
      assert.ok(chart.text.includes(`better than 0% of the ${totalText} endings`), chart.text);
    } else {
      const health = Number([...transcript.matchAll(/^Your health is at (\d+) of \d+$/gm)].at(-1)[1]);
      assert.equal(health, ends === 'best' ? best : best - 1, `the game ends at health ${health}`);
      assert.deepEqual([chart.health, chart.death], [String(health), null]);
      assert.equal(marked[0].health, health);
      const lower = endings.byHealth.filter(([h]) => h < health).reduce((sum, [, count]) => sum + count, 0);
      const percent = Math.floor((100 * lower) / endings.endings);
      assert.equal(chart.text, `Your ending, at health ${health}, is ` + (health === best
        ? `the best there is, shared by ${sharing.toLocaleString('en-US')} of the ${totalText} endings.`
        : `better than ${percent}% of the ${totalText} endings.`));
    }
    const closed = await entryOf(page);
    assert.deepEqual(closed.disabled, [true, true], 'the field and its Enter button take nothing more');
    assert.match(closed.placeholder, /^The game is over/);
    assert.match(closed.describedBy, /^The game is over\. Undo takes back the last answer; New game starts again\.$/);
    assert.equal(await focusedId(page), 'ending', 'the focus is where the ending stands');
    await page.click(back);
    await shown(page);
    assert.deepEqual([(await chartOf(page)).hidden, (await chartOf(page)).health], [true, null], `${back} takes the ending back`);
    assert.deepEqual(await entryOf(page), open, `${back} opens the field again`);
    assert.equal(await focusedId(page), 'answer');
    await page.close();
  });
}

test('options clicked play as the numbers typed', async () => {
  const page = await openPage();
  for (const number of [1, 1, 1]) {
    await page.click(`#options button:nth-child(${number})`);
    await shown(page);
  }
  assert.equal(await transcriptOf(page), expectedOnPage(golden('input_ends_in_trade', 'transcript')).transcript);
  assert.deepEqual(await optionsOf(page), ['1 Remove Health Potion (8)', '2 Cancel', '3 Make Trade']);
  assert.deepEqual(await echoesOf(page), ['1', '1', '1']);
  assert.equal(await page.evaluate(() => document.activeElement.id), 'answer');
  await page.close();
});

test('an option chosen with the keyboard leaves the focus in the field', async () => {
  const page = await openPage();
  await page.focus('#options button:nth-child(2)');
  await page.keyboard.press('Enter');
  await shown(page);
  assert.equal(await page.evaluate(() => document.activeElement.id), 'answer');
  assert.deepEqual(await echoesOf(page), ['2']);
  await page.close();
});

test('Undo takes back each answer in turn, to the start', async () => {
  const page = await openPage();
  const seen = await typeLines(page, answerLines(golden('full_game', 'answers')));
  for (let count = seen.length - 2; count >= 0; --count) {
    await page.click('#undo');
    await shown(page);
    assert.equal(await transcriptOf(page), seen[count], `undone to ${count} lines`);
  }
  assert.equal(await page.$eval('#undo', (button) => button.disabled), true);
  await page.goBack();
  await shown(page);
  assert.equal(await transcriptOf(page), seen[1], 'Back goes to the address before the last Undo');
  await page.close();
});

test('reloading and the shared link replay the same game, and New game starts again', async () => {
  const page = await openPage();
  // A dot and blanks in a line survive the address: "2.5" answers 2, and
  // ".5" is no number.
  const lines = ['2.5', '1 1', '1', '1', '2 1'];
  await typeLines(page, lines);
  const transcript = await transcriptOf(page);
  const echoes = await echoesOf(page);
  assert.deepEqual(echoes, lines);
  await page.reload();
  await shown(page);
  assert.equal(await transcriptOf(page), transcript, 'after reload');
  assert.deepEqual(await echoesOf(page), echoes);

  const shared = await openPage(page.url());
  assert.equal(await transcriptOf(shared), transcript, 'from the shared link');
  assert.deepEqual(await echoesOf(shared), echoes);
  await shared.close();

  await page.bringToFront();
  await page.click('#new-game');
  await shown(page);
  assert.equal(await transcriptOf(page), await firstScreen(), 'after New game');
  assert.deepEqual(await echoesOf(page), []);
  await page.close();
});

// --- Dealt dungeons -----------------------------------------------------------

// The module under Node, for what the page should show of a dealt dungeon.
const nodeModule = await createRequire(import.meta.url)(join(resolve(pageDir), 'morveks-dungeon.js'))();
const replayed = (seed, lines) => nodeModule.ccall('morvek_replay', 'string', ['string', 'number', 'number'],
  [lines.map((line) => line + '\n').join(''), 0, seed]);
const programTranscript = (seed, lines) => JSON.parse(replayed(seed, lines)).pieces.join('');
const dungeonShown = (page) => page.$eval('#dungeon', (element) => ({ text: element.textContent, deal: element.dataset.deal ?? null }));
const hashOf = (page) => page.evaluate(() => location.hash);

test('a dealt dungeon\'s link round trips, and Undo, reload and New game keep to its dungeon', async () => {
  const deal = 42;
  const lines = ['1', '2', '1'];
  assert.notEqual(programTranscript(deal, lines), programTranscript(dungeon.dungeon, lines), 'another dungeon');
  const page = await openPage(pageUrl(pageDir, addressOf(lines, deal)));
  assert.equal(await hashOf(page), '#deal=42;1.2.1');
  assert.equal(await transcriptOf(page), programTranscript(deal, lines));
  assert.deepEqual(await dungeonShown(page), { text: 'Dungeon 42', deal: '42' });
  await typeLine(page, '1');
  assert.equal(await hashOf(page), '#deal=42;1.2.1.1');
  assert.equal(await transcriptOf(page), programTranscript(deal, [...lines, '1']));
  await page.click('#undo');
  await shown(page);
  assert.equal(await hashOf(page), '#deal=42;1.2.1');
  await page.reload();
  await shown(page);
  assert.equal(await transcriptOf(page), programTranscript(deal, lines), 'after reload');
  await page.click('#new-game');
  await shown(page);
  assert.equal(await hashOf(page), '#deal=42;');
  assert.equal(await transcriptOf(page), programTranscript(deal, []), 'New game keeps the dungeon');
  assert.deepEqual(await dungeonShown(page), { text: 'Dungeon 42', deal: '42' });
  for (const [address, seed, said] of [['#1.2.1', dungeon.dungeon, { text: 'The classic dungeon', deal: null }],
    ['#deal=0;1.2', 0, { text: 'Dungeon 0', deal: '0' }],
    ['#deal=4294967295;1', 4294967295, { text: 'Dungeon 4294967295', deal: '4294967295' }]]) {
    await page.goto(pageUrl(pageDir, address));
    await shown(page);
    assert.equal(await transcriptOf(page), programTranscript(seed, readAddress(address).lines), address);
    assert.deepEqual(await dungeonShown(page), said, address);
    assert.equal(await page.$eval('#best-line', (link) => link.hidden), address.startsWith('#deal='),
      `${address}: the Best line shown for the classic dungeon only`);
  }
  await page.close();
});

test('an address whose dungeon number is no dungeon\'s says so, and plays the classic dungeon on its answers', async () => {
  const lines = ['1', '2'];
  const page = await openPage();
  for (const number of ['abc', '-1', '4294967296', '99999999999', '', '1e3', '4.2', '0x10']) {
    const address = `#deal=${encodeURIComponent(number)};1.2`;
    await page.goto(pageUrl(pageDir, address));
    await shown(page);
    assert.equal(await transcriptOf(page), programTranscript(dungeon.dungeon, lines), address);
    assert.deepEqual(await dungeonShown(page), { text: 'The classic dungeon', deal: null }, address);
    assert.ok((await page.$eval('#status', (element) => element.textContent)).includes(`dungeon "${number}"`),
      `${address}: the status line says what was asked for`);
    await typeLine(page, '1');
    assert.equal(await hashOf(page), '#1.2.1', `${address}: no answer lost`);
    assert.ok(!(await page.$eval('#status', (element) => element.textContent)).includes('dungeon "'),
      `${address}: said once`);
  }
  await page.close();
});

test('Today\'s dungeon is the day\'s (UTC), one that can be survived, and New game keeps it', async () => {
  const page = await openPage(pageUrl(pageDir, '#1.2'));
  await page.click('#today');
  await shown(page);
  const survivable = (seed) => nodeModule.ccall('morvek_survivable', 'number', ['number'], [seed]) === 1;
  const today = dungeonOfDay(new Date(), survivable);
  assert.equal(await hashOf(page), `#deal=${today};`);
  assert.deepEqual(await dungeonShown(page), { text: `Dungeon ${today}`, deal: String(today) });
  assert.equal(await transcriptOf(page), programTranscript(today, []));
  await page.click('#new-game');
  await shown(page);
  assert.equal(await hashOf(page), `#deal=${today};`);
  await page.close();
});

// What the module under Node proves at the menu the lines leave the dungeon
// dealt from `seed` at: the hints ({best, worst} an option), and the best of
// the dungeon (before any answer).
function moduleHints(seed, lines) {
  nodeModule.ccall('morvek_new_game', 'string', ['string', 'number'], [lines.map((line) => line + '\n').join(''), seed]);
  return JSON.parse(nodeModule.ccall('morvek_hints', 'string', [], [])).map(({ best, worst }) => ({
    best: String(best), worst: String(worst),
  }));
}
const dungeonBest = (seed) => Math.max(...moduleHints(seed, []).map(({ best }) => (best === 'death' ? 0 : Number(best))));

// Every hint the page shows from now on, as the options' data attributes,
// recorded in the page (window.hintsSeen).
const recordHints = (page) => page.evaluate(() => {
  window.hintsSeen = [];
  new MutationObserver(() => {
    const buttons = [...document.querySelectorAll('#options button.option')];
    if (buttons.some((button) => button.dataset.best !== undefined)) {
      window.hintsSeen.push(buttons.map(({ dataset }) => ({ best: dataset.best, worst: dataset.worst, proven: dataset.proven })));
    }
  }).observe(document.getElementById('options'), { subtree: true, attributes: true, childList: true });
});

test('hints on a dealt dungeon: a range while the search narrows it, then the module\'s own at each menu, the field never waiting', async () => {
  const deal = 42;
  const page = await openPage(pageUrl(pageDir, addressOf([], deal)));
  try {
    await recordHints(page);
    await page.click('#hints');
    await page.waitForFunction(() => window.hintsSeen.length > 0, { timeout: 10_000 });
    const first = await page.evaluate(() => window.hintsSeen[0]);
    assert.ok(first.some((hint) => hint.proven === 'false' &&
      [hint.best, hint.worst].some((value) => /^(\d+|death)-\d+$/.test(value))),
      `the first hints shown are ranges, low-high: ${JSON.stringify(first)}`);
    // An answer while the search is under way is shown at once.
    const searching = await page.evaluate(() => [...document.querySelectorAll('#options button.option')]
      .filter((button) => button.dataset.proven === 'false').map((button) => button.textContent));
    assert.ok(searching.length > 0, 'the search still under way at the first menu');
    assert.ok(searching.every((text) => /\(best \S+ \u00b7 worst \S+\u2026\)$/.test(text)), searching.join(' | '));
    await typeLine(page, '1');
    const answerMs = await page.evaluate(() => performance.getEntriesByName('answer').at(-1).duration);
    assert.ok(answerMs < 1000, `the answer took ${answerMs} ms to show, the search under way`);
    for (const lines of [['1'], [], ['1', '1', '1', '1', '1', '2']]) {
      await page.goto(pageUrl(pageDir, addressOf(lines, deal)));
      const hints = await hintsShown(page);
      assert.deepEqual(hints.options.map(({ best, worst }) => ({ best, worst })), moduleHints(deal, lines),
        addressOf(lines, deal));
    }
  } finally {
    await page.evaluate(() => localStorage.clear());
    await page.close();
  }
});

const dealtGolden = (name, extension) => readFileSync(join(dealtDir, `${name}.${extension}`), 'utf8');

for (const name of goldenGameNames(dealtDir)) {
  test(`dealt golden game ${name} typed into the field gives its transcript`, async () => {
    const page = await openPage(pageUrl(pageDir, addressOf([], dealOfGolden(name))));
    const lines = answerLines(dealtGolden(name, 'answers'));
    const expected = expectedOnPage(dealtGolden(name, 'transcript'));
    await typeLines(page, lines);
    assert.equal(await transcriptOf(page), expected.transcript);
    assert.equal((await optionsOf(page)).length === 0, expected.over);
    assert.equal(await hashOf(page), addressOf(lines, dealOfGolden(name)));
    await page.close();
  });
}

test('hints on dealt dungeons: the explorer\'s own figures at every menu of their golden games', async () => {
  const page = await openPage();
  try {
    await page.click('#hints');
    await hintsShown(page);
    const cases = explorerHints('golden-dealt-hints.txt');
    const words = (game) => dealtGolden(game, 'answers').split(/\s+/).filter((word) => word !== '');
    const menus = goldenGameNames(dealtDir).map((game) => words(game).length + 1);
    assert.equal(cases.length, menus.reduce((sum, count) => sum + count, 0), 'every menu, every game');
    for (const { game, count, over, options } of cases) {
      await page.goto(pageUrl(pageDir, addressOf(words(game).slice(0, count), dealOfGolden(game))));
      const hints = await hintsShown(page);
      const where = `${game} after ${count} answers`;
      if (over) {
        assert.deepEqual(hints.options, [], `${where}: ${over}`);
        continue;
      }
      assert.deepEqual(hints.options.map(({ best, worst }) => ({ best, worst })), options, where);
    }
  } finally {
    await page.evaluate(() => localStorage.clear());
    await page.close();
  }
});

test('a worker\'s answer about a menu left by Undo is never shown', async () => {
  const deal = 42;
  const page = await browser.newPage();
  // The worker's answers held back on demand, to be let through in turn.
  await page.evaluateOnNewDocument(() => {
    const Started = Worker;
    window.heldAnswers = null;
    window.Worker = class extends Started {
      addEventListener(type, listener, ...rest) {
        super.addEventListener(type, type !== 'message' ? listener : (event) => {
          if (window.heldAnswers) {
            window.heldAnswers.push({ data: event.data, deliver: () => listener(event) });
          } else {
            listener(event);
          }
        }, ...rest);
      }
    };
  });
  page.on('pageerror', (error) => consoleErrors.push(`${error.message} (${page.url()})`));
  await page.goto(pageUrl(pageDir, addressOf([], deal)));
  await shown(page);
  try {
    await page.click('#hints');
    await hintsShown(page);
    await page.evaluate(() => {
      window.heldAnswers = [];
      document.querySelector('#options button.option').click();
    });
    await shown(page);
    await page.waitForFunction(() => window.heldAnswers.some(({ data }) => data.hints), { timeout: 10_000 });
    const held = await page.evaluate(() => window.heldAnswers.length);
    await page.click('#undo');
    await shown(page);
    await recordHints(page);
    await page.evaluate((count) => window.heldAnswers.splice(0, count).forEach(({ deliver }) => deliver()), held);
    assert.deepEqual(await page.evaluate(() => window.hintsSeen), [], 'the answers about the menu after "1" dropped');
    await page.evaluate(() => {
      const rest = window.heldAnswers;
      window.heldAnswers = null;
      rest.forEach(({ deliver }) => deliver());
    });
    const hints = await hintsShown(page);
    assert.deepEqual(hints.options.map(({ best, worst }) => ({ best, worst })), moduleHints(deal, []));
  } finally {
    await page.evaluate(() => localStorage.clear());
    await page.close();
  }
});

test('the end of a dealt game says how it stands against the best the dungeon allows', async () => {
  const page = await openPage(pageUrl(pageDir, addressOf([], 42)));
  const best = dungeonBest(42);
  const endingOf = async () => {
    await page.waitForFunction(() => !document.getElementById('ending').hidden &&
      !document.getElementById('ending-text').textContent.endsWith('\u2026'), { timeout: 60_000 });
    return page.evaluate(() => ({
      text: document.getElementById('ending-text').textContent,
      chart: getComputedStyle(document.getElementById('ending-chart')).display,
    }));
  };
  await page.waitForFunction(() => !document.getElementById('best-line').hidden, { timeout: 60_000 });
  await page.click('#best-line');
  await shown(page);
  assert.deepEqual(await endingOf(), { text: `Your ending, at health ${best}, is the best there is.`, chart: 'none' });
  const cases = [
    [42, '1.1.1.1.1.2.1.1.2.1.1.1.2.1', `Your ending, at health 14, is ${best - 14} short of the best, ${best}.`],
    [42, '1.1.1.1.1.2.1.1.2.1.1.1.1.1', `Your ending, at health 9, is ${best - 9} short of the best, ${best}.`],
    [7, '1.1.1.1.1.1.1.1.1.1.1', `You died. The best there was: an ending at health ${dungeonBest(7)}.`],
  ];
  for (const [deal, answers, said] of cases) {
    await page.goto(pageUrl(pageDir, `#deal=${deal};${answers}`));
    await shown(page);
    assert.deepEqual(await endingOf(), { text: said, chart: 'none' }, `#deal=${deal};${answers}`);
  }
  await page.goto(pageUrl(pageDir, '#' + dungeon.bestLine.join('.')));
  await shown(page);
  assert.notEqual((await endingOf()).chart, 'none', 'the chart of all endings for the classic dungeon');
  await page.close();
});

let firstTranscript;
async function firstScreen() {
  if (firstTranscript === undefined) {
    const page = await openPage();
    firstTranscript = await transcriptOf(page);
    await page.close();
  }
  return firstTranscript;
}

test('a word where a number belongs is answered as on the terminal', async () => {
  const page = await openPage();
  const first = await transcriptOf(page);
  const menu = first.slice(first.lastIndexOf('15hp> What will you do?'));
  assert.equal(menu.split('\n').length, 5, 'the first menu is four lines');
  await typeLine(page, 'abc');
  assert.equal(await transcriptOf(page), first + 'Please enter a number.\n' + menu);
  await typeLine(page, '0');
  assert.equal(await transcriptOf(page), first + 'Please enter a number.\n' + menu + menu);
  assert.deepEqual(await echoesOf(page), ['abc', '0']);
  const drawn = await page.$$eval('#transcript .echo',
    (spans) => spans.map((span) => getComputedStyle(span, '::before').content));
  assert.deepEqual(drawn.map((content) => content.match(/^"([^\\]*)\\a ?"$/)?.[1]), ['abc', '0'],
    `the echoes are drawn on lines of their own: ${drawn}`);
  await page.close();
});

test('the Best line plays the explorer\'s shortest way to the best ending, each answer a line', async () => {
  const page = await openPage();
  assert.equal(await page.$eval('#best-line', (link) => link.getAttribute('href')), addressOf(dungeon.bestLine));
  await page.click('#best-line');
  await shown(page);
  const transcript = await transcriptOf(page);
  const health = transcript.match(/Your health is at \d+ of \d+/g);
  assert.equal(health.length, 12, 'twelve rooms');
  assert.equal(health.at(-1), `Your health is at ${dungeon.best} of 15`);
  assert.deepEqual(await optionsOf(page), [], 'the game is over');
  assert.deepEqual(await echoesOf(page), dungeon.bestLine);
  await page.close();
});

// --- Hints -------------------------------------------------------------------
// The explorer's hints at every menu of the golden games (made by
// data/make.sh, and made again by CI, which fails on any difference).
function explorerHints(file = 'golden-hints.txt') {
  const text = readFileSync(join(dirname(fileURLToPath(import.meta.url)), '..', 'data', file), 'utf8');
  return text.split('== ').slice(1).map((block) => {
    const [title, where, ...optionLines] = block.trim().split('\n');
    const [game, count] = title.split(' ');
    if (where.startsWith('over: ')) {
      return { game, count: Number(count), over: where, options: [] };
    }
    const options = optionLines.map((line) => {
      const [, best, worst] = line.match(/^option \d+: best (\d+|death), worst (\d+|death)(?:, |$)/);
      return { best, worst };
    });
    return { game, count: Number(count), options };
  });
}

const hintsOf = (page) => page.evaluate(() => ({
  switched: document.getElementById('hints').getAttribute('aria-checked'),
  options: [...document.querySelectorAll('#options button.option')].map((button) => ({
    best: button.dataset.best, worst: button.dataset.worst, name: button.textContent,
  })),
  status: document.getElementById('status').textContent,
}));

async function hintsShown(page) {
  await shown(page);
  await page.waitForFunction(() => [...document.querySelectorAll('#options button.option')]
    .every((button) => button.dataset.proven === 'true'), { timeout: 10_000 });
  return hintsOf(page);
}

test('hints: off at first, remembered once on, and the explorer\'s own figures at every menu', async () => {
  const page = await openPage();
  try {
    const off = await hintsOf(page);
    assert.equal(off.switched, 'false');
    assert.ok(off.options.length > 0 && off.options.every((option) => option.best === undefined));
    await page.click('#hints');
    const first = await hintsShown(page);
    assert.equal(first.switched, 'true');
    assert.match(first.status, /Best still within reach: 15\.$/);
    await page.reload();
    assert.equal((await hintsShown(page)).switched, 'true', 'remembered across a reload');

    const cases = explorerHints();
    const menus = goldenGameNames(goldenDir).map((game) => answerWords(game).length + 1);
    assert.equal(cases.length, menus.reduce((sum, count) => sum + count, 0), 'every menu, every game');
    for (const { game, count, over, options } of cases) {
      const words = answerWords(game);
      await page.goto(pageUrl(pageDir) + '#' + words.slice(0, count).join('.'));
      const hints = await hintsShown(page);
      const where = `${game} after ${count} answers`;
      if (over) {
        assert.deepEqual(hints.options, [], `${where}: ${over}`);
        assert.match(hints.status, /^The game is over\./, where);
        continue;
      }
      assert.deepEqual(hints.options.map(({ best, worst }) => ({ best, worst })), options, where);
      for (const option of hints.options) {
        const shownText = option.best === 'death' ? 'every way dies'
          : `best ${option.best} \u00b7 ${option.worst === 'death' ? 'can die' : 'worst ' + option.worst}`;
        assert.ok(option.name.includes(shownText), `${where}: ${option.name}`);
      }
      const bests = options.map((option) => option.best).filter((best) => best !== 'death');
      assert.ok(hints.status.endsWith(bests.length === 0 ? 'Every way on from here dies.'
        : `Best still within reach: ${Math.max(...bests.map(Number))}.`), `${where}: ${hints.status}`);
    }
    await page.click('#hints');
    const again = await hintsOf(page);
    assert.equal(again.switched, 'false');
    assert.ok(again.options.every((option) => option.best === undefined), 'switched off');
  } finally {
    await page.evaluate(() => localStorage.clear());
    await page.close();
  }
});

// The transcript is scrolled to its newest line.
const scrolledToEnd = (page) => page.$eval('#transcript',
  (element) => element.scrollTop + element.clientHeight >= element.scrollHeight - 2);

// The program's first screen, from a golden game: the banner and the first
// room up to its menu; 0 shows that menu again.
function programFirstScreen() {
  const whole = golden('full_game', 'transcript');
  const menuEnd = '\n2 Use Item\n';
  const first = whole.slice(0, whole.indexOf(menuEnd) + menuEnd.length);
  return { first, menu: first.slice(first.lastIndexOf('15hp> What will you do?')) };
}

test('a link of 50,000 answers loads in seconds, answers at once, and shows the program\'s transcript', async () => {
  const count = 50_000;
  const { first, menu } = programFirstScreen();
  assert.equal(menu.split('\n').length, 5, 'the first menu is four lines');
  const started = Date.now();
  const page = await openPage(pageUrl(pageDir, '#' + Array(count).fill('0').join('.')));
  const loaded = Date.now() - started;
  assert.equal(await transcriptOf(page), first + menu.repeat(count));
  assert.ok(loaded < 10_000, `loaded in ${loaded} ms`);
  assert.ok(await scrolledToEnd(page), 'the newest line is in view');
  for (const extra of [1, 2]) {
    await typeLine(page, '0');
    assert.equal(await transcriptOf(page), first + menu.repeat(count + extra), `answer ${extra}`);
  }
  const answers = await page.evaluate(
    () => performance.getEntriesByName('answer').map((entry) => entry.duration));
  assert.ok(answers.every((ms) => ms < 1000), `answers took ${answers} ms`);
  assert.equal(await page.$eval('#transcript', (element) => element.querySelectorAll('.echo').length),
    count + 2);
  await page.click('#undo');
  await shown(page);
  assert.equal(await transcriptOf(page), first + menu.repeat(count + 1), 'Undo');
  console.log(`# ${count} answers: loaded in ${loaded} ms, answers in ${answers.map(Math.round)} ms`);
  await page.close();
});

// The first screen as the page holds it: each part as a tree of tags, sorted
// attributes and text, and where it stands on the screen.
const firstScreenOf = (page) => page.evaluate(() => {
  const tree = (node) => {
    if (node.nodeType === Node.TEXT_NODE) {
      return node.data;
    }
    const attributes = [...node.attributes].filter((a) => a.name !== 'data-address')  // the page's own note
      .map((a) => `${a.name}="${a.value}"`).sort().join(' ');
    return `<${node.localName} ${attributes}>${[...node.childNodes].map(tree).join('')}</${node.localName}>`;
  };
  const parts = ['transcript', 'status', 'options', 'glance', 'undo', 'ending'].map((id) => document.getElementById(id));
  return {
    trees: parts.map(tree),
    boxes: parts.map((part) => JSON.stringify(part.getBoundingClientRect())),
    text: document.getElementById('transcript').textContent,
  };
});

test('the page as built holds the first screen, the same as the module then shows', async () => {
  const still = await browser.newPage();
  await still.setViewport({ width: 900, height: 700 });
  await still.setJavaScriptEnabled(false);
  await still.goto(pageUrl(pageDir));
  const built = await firstScreenOf(still);
  await still.close();
  assert.equal(built.text, programFirstScreen().first, 'the banner and the first menu, as the program writes them');
  const page = await openPage();
  const played = await firstScreenOf(page);
  assert.deepEqual(played.trees, built.trees, 'what the module shows is what the page held');
  assert.deepEqual(played.boxes, built.boxes, 'nothing moves');
  await page.close();
});

// Runs `use(origin)` with the page served over HTTP at `origin`.
async function served(use) {
  const server = createServer((request, response) => {
    const file = join(pageDir, new URL(request.url, 'http://localhost').pathname.replace(/^\/$/, '/index.html'));
    try {
      const body = readFileSync(file);
      const type = { html: 'text/html', css: 'text/css', js: 'text/javascript' }[file.split('.').pop()];
      response.writeHead(200, { 'content-type': type ?? 'application/octet-stream' }).end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  try {
    await use(`http://127.0.0.1:${server.address().port}/`);
  } finally {
    server.close();
  }
}

test('the page served over HTTP plays the same game', () => served(async (origin) => {
  const lines = answerLines(golden('full_game', 'answers'));
  const hash = '#' + lines.map(encodeURIComponent).join('.');
  const page = await openPage(origin + hash);
  assert.equal(await transcriptOf(page), expectedOnPage(golden('full_game', 'transcript')).transcript);
  await page.close();
}));

test('on a phone-sized screen nothing is wider than the screen; screenshot', async () => {
  const best = addressOf(dungeon.bestLine);  // over, with its ending shown
  for (const [width, hash] of [[360, '#1.2.1%201.2%202.1'], [375, '#1.2.1%201.2%202.1'], [375, best]]) {
    const narrow = await openPage(pageUrl(pageDir, hash), { width, height: 667 });
    const layout = await narrow.evaluate(() => {
      const box = (element) => element.getBoundingClientRect();
      const wide = [...document.querySelectorAll('body *')].filter((element) => box(element).right > window.innerWidth + 0.5);
      return {
        scroll: document.documentElement.scrollWidth <= window.innerWidth,
        wide: wide.map((element) => element.id || element.className),
        rooms: [...document.querySelectorAll('#rooms .room')].map((room) => [box(room).left, box(room).right]),
        above: box(document.getElementById('glance')).bottom <= box(document.getElementById('transcript')).top,
      };
    });
    assert.ok(layout.scroll, `${width}px: the page is wider than the screen`);
    assert.deepEqual(layout.wide, [], `${width}px: wider than the screen`);
    assert.equal(layout.rooms.length, 12);
    assert.ok(layout.rooms.every(([left, right]) => left >= 0 && right <= width), `${width}px: rooms ${layout.rooms}`);
    assert.ok(layout.above, `${width}px: the game at a glance is above the transcript`);
    assert.ok(await scrolledToEnd(narrow), `${width}px: the newest line is in view`);
    await narrow.close();
  }
  // Hints make the option buttons taller and the transcript shorter: its
  // newest line stays in view, and one scrolled back to stays put.
  const hinted = await openPage(pageUrl(pageDir, bestButTheLastRoom), { width: 375, height: 667 });
  try {
    await hinted.click('#hints');
    await hintsShown(hinted);
    assert.ok(await scrolledToEnd(hinted), 'hints shown: the newest line is in view');
    await hinted.$eval('#transcript', (element) => { element.scrollTop = 0; });
    await hinted.click('#hints');
    await hinted.click('#hints');
    await hintsShown(hinted);
    assert.equal(await hinted.$eval('#transcript', (element) => element.scrollTop), 0, 'scrolled back: stays');
  } finally {
    await hinted.evaluate(() => localStorage.clear());
    await hinted.close();
  }

  const phone = await openPage(pageUrl(pageDir, '#1.1.1'), { width: 360, height: 640 });
  assert.ok(await phone.evaluate(() => document.documentElement.scrollWidth <= window.innerWidth));
  const buttons = await phone.$$eval('#options button', (list) => list.map((b) => b.getBoundingClientRect().width));
  assert.ok(buttons.every((width) => width > 300), `option buttons ${buttons} fill the width`);
  await phone.close();

  const page = await openPage(pageUrl(pageDir, '#1.2.1%201.2%202.1'), { width: 820, height: 860 });
  await page.screenshot({ path: screenshotPath });
  await page.close();
});

// --- For every player ------------------------------------------------------

const linkOf = (lines) => '#' + lines.map(encodeURIComponent).join('.');

// axe-core's rules for WCAG 2.1 A and AA, and its best practices, run in the
// page served over HTTP, where axe can read the stylesheet's rules (for the
// screen's orientation, say), which a page from file:// does not let it fetch.
const axeScript = join(dirname(fileURLToPath(import.meta.url)), '..', 'node_modules', 'axe-core', 'axe.min.js');

async function axeViolations(page) {
  await page.addScriptTag({ path: axeScript });
  return page.evaluate(async () => {
    const results = await axe.run(document, {
      runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'best-practice'] },
      resultTypes: ['violations'],
    });
    return results.violations.map((rule) =>
      `${rule.id} (${rule.impact}) at ${rule.nodes.map((node) => node.target.join(' ')).join(', ')}`);
  });
}

// The page's background from 0 (black) to 1 (white).
const backgroundLightness = (page) => page.evaluate(() => {
  const [r, g, b] = getComputedStyle(document.body).backgroundColor.match(/\d+/g).map(Number);
  return (0.2126 * r + 0.7152 * g + 0.0722 * b) / 255;
});

const axeScreens = [
  // what, address, width, hints on
  ['the first screen', '', 900, false],
  ['mid-game with hints, some ways dying', linkOf(answerWords('death_in_fight').slice(0, 4)), 900, true],
  ['a 375 px screen with hints', '#1.2.1%201.2%202.1', 375, true],
  ['a death', linkOf(answerLines(golden('death_in_fight', 'answers'))), 900, false],
  ['the end, with its chart', linkOf(answerLines(golden('full_game', 'answers'))), 900, false],
  ['a dealt dungeon with hints', '#deal=42;1.1', 900, true],
  ['a dealt dungeon\'s ending', '#deal=42;1.1.1.1.1.2.1.1.2.1.1.1.2.1', 900, false],
  ['an address with no dungeon\'s number', '#deal=abc;1.2', 375, false],
];

test('axe-core finds no violation at any screen, in the dark scheme and the light', () => served(async (origin) => {
  const found = [];
  for (const scheme of ['dark', 'light']) {
    for (const [what, hash, width, hints] of axeScreens) {
      const page = await openPage(origin + hash, { width, height: 700 },
        (opened) => emulateMedia(opened, { 'prefers-color-scheme': scheme }));
      try {
        const lightness = await backgroundLightness(page);
        assert.ok(scheme === 'dark' ? lightness < 0.2 : lightness > 0.8, `${scheme}: a background of ${lightness}`);
        if (hints) {
          await page.click('#hints');
          const shownHints = await hintsShown(page);
          if (what.includes('dying')) {
            assert.ok(shownHints.options.some((option) => option.worst === 'death'), `${what}: ${shownHints.options.map((o) => o.name)}`);
          }
        }
        found.push(...(await axeViolations(page)).map((violation) => `${scheme}, ${what}: ${violation}`));
      } finally {
        await page.evaluate(() => localStorage.clear());
        await page.close();
      }
    }
  }
  assert.deepEqual(found, []);
}));

test('the whole game by the keyboard alone: answers, the transcript reached and scrolled, the end, Undo, New game', async () => {
  const page = await openPage();
  const press = async (key, shift = false) => {
    if (shift) {
      await page.keyboard.down('Shift');
    }
    await page.keyboard.press(key);
    if (shift) {
      await page.keyboard.up('Shift');
    }
  };
  // Shift+Tab until `id` has the focus.
  const backTo = async (id) => {
    const path = [];
    while (path.length < 20 && (await focusedId(page)) !== id) {
      await press('Tab', true);
      path.push(await focusedId(page));
    }
    assert.equal(path.at(-1), id, `Shift+Tab went through ${path}`);
  };
  const answerByKeyboard = async (line) => {
    await page.keyboard.type(line);
    await press('Enter');
    await shown(page);
  };
  const lines = answerLines(golden('death_in_fight', 'answers'));
  const expected = expectedOnPage(golden('death_in_fight', 'transcript')).transcript;
  assert.equal(await focusedId(page), 'answer', 'the field has the focus from the start');
  for (const line of lines) {
    await answerByKeyboard(line);
  }
  assert.equal(await transcriptOf(page), expected);
  assert.equal(await focusedId(page), 'ending');

  await backTo('transcript');
  const log = await page.$eval('#transcript', (element) => ({
    role: element.getAttribute('role'), label: element.getAttribute('aria-label'),
    outline: getComputedStyle(element).outlineStyle,
    longer: element.scrollHeight > element.clientHeight * 2, top: element.scrollTop,
  }));
  assert.deepEqual([log.role, log.label], ['log', 'The game']);
  assert.notEqual(log.outline, 'none', 'the transcript shows it has the focus');
  assert.ok(log.longer && log.top > 0, 'a transcript longer than its box, scrolled to its end');
  // A key, and where the transcript is once it has scrolled.
  const scrollWith = async (key) => {
    const scrolled = page.$eval('#transcript', (element) => new Promise((resolve) => {
      element.addEventListener('scrollend', () => resolve(
        { top: element.scrollTop, bottom: element.scrollHeight - element.scrollTop - element.clientHeight }), { once: true });
    }));
    await press(key);
    return scrolled;
  };
  assert.equal((await scrollWith('Home')).top, 0, 'Home: the transcript\'s first line');
  assert.ok((await scrollWith('End')).bottom < 2, 'End: its last');

  await backTo('undo');
  await press('Enter');
  await shown(page);
  assert.equal(await focusedId(page), 'answer', 'Undo: back in the field');
  await answerByKeyboard(lines.at(-1));
  assert.equal(await transcriptOf(page), expected, 'the last answer again');
  await backTo('new-game');
  await press(' ');
  await shown(page);
  assert.equal(await transcriptOf(page), await firstScreen());
  assert.equal(await focusedId(page), 'answer', 'New game: back in the field');
  await page.close();
});

// Records the text added to the transcript once the page's script has
// started: what a screen reader reads out of a live region. What was added
// before is the page as built, read by the browser (the module may take the
// page over before the browser has marked the page as read).
function recordTranscriptAdded() {
  window.transcriptAdded = [];
  new MutationObserver((records) => {
    if (performance.getEntriesByName('script-start').length === 0) {
      return;
    }
    for (const record of records) {
      if (record.target.closest?.('#transcript')) {
        window.transcriptAdded.push(...[...record.addedNodes].map((node) => node.textContent));
      }
    }
  }).observe(document, { childList: true, subtree: true });
}

test('a screen reader hears each line once: the transcript is the one live region, and adds only what it did not show', async () => {
  const recording = (opened) => opened.evaluateOnNewDocument(recordTranscriptAdded);
  const page = await openPage(pageUrl(pageDir), undefined, recording);
  const added = (from = page) => from.evaluate(() => window.transcriptAdded.splice(0).join(''));
  assert.deepEqual(await page.$$eval('[aria-live], [role="log"], [role="status"], [role="alert"], output',
    (found) => found.map((element) => element.id)), ['transcript']);
  assert.equal(await added(), '', 'the module takes over the first screen the page holds, adding nothing');
  const lines = answerLines(golden('full_game', 'answers')).slice(0, 4);
  const seen = [await transcriptOf(page)];
  for (const line of lines) {
    await typeLine(page, line);
    const now = await transcriptOf(page);
    assert.ok(now.startsWith(seen.at(-1)), `${line}: the transcript goes on`);
    assert.equal(await added(), now.slice(seen.at(-1).length), `${line}: its lines only`);
    seen.push(now);
  }
  for (let count = lines.length - 1; count >= 1; --count) {
    await page.click('#undo');
    await shown(page);
    assert.equal(await transcriptOf(page), seen[count]);
    assert.equal(await added(), seen[count].slice(seen[count - 1].length), `Undo to ${count} lines: the menu it waits at`);
  }
  await page.click('#new-game');
  await shown(page);
  assert.equal(await added(), seen[0], 'New game: the first screen');
  await page.close();

  const shared = await openPage(pageUrl(pageDir, linkOf(lines)), undefined, recording);
  assert.equal(await added(shared), seen.at(-1).slice(seen[0].length), 'a link: what follows the first screen');
  await shared.close();
});

// In forced colours: pairs of things to tell apart, and the computed
// properties of which at least one differs between them.
const forcedColoursPairs = [
  ['a red suit and a black one', '.room[data-suit="H"] .corner', '.room[data-suit="S"] .corner', ['color', 'background-color']],
  ['the room being played and another entered', '.room[aria-current]', '.room[data-visited="true"]:not([aria-current])',
    ['outline-style', 'outline-color']],
  ['a room entered and one not', '.room[data-visited="true"]:not([aria-current])', '.room[data-visited="false"]',
    ['border-top-style', 'border-top-color']],
  ['the health bar and its fill', '#health-bar', '#health-fill', ['background-color']],
];

test('in forced colours the suits, the room being played, the rooms entered and the health bar stay apart', async () => {
  for (const scheme of ['dark', 'light']) {
    const page = await openPage(pageUrl(pageDir, bestButTheLastRoom), undefined,
      (opened) => emulateMedia(opened, { 'forced-colors': 'active', 'prefers-color-scheme': scheme }));
    assert.ok(await page.evaluate(() => matchMedia('(forced-colors: active)').matches));
    for (const [what, first, second, properties] of forcedColoursPairs) {
      const [one, other] = await page.evaluate((selectors, names) => selectors.map((selector) => {
        const style = getComputedStyle(document.querySelector(selector));
        return names.map((name) => style.getPropertyValue(name)).join(', ');
      }), [first, second], properties);
      assert.notEqual(one, other, `${scheme}: ${what}, alike in ${properties}`);
    }
    await page.close();
  }
});

test('the page announces new lines and weighs at most 500 KB', () => {
  const html = readFileSync(join(pageDir, 'index.html'), 'utf8');
  assert.match(html, /<pre id="transcript" role="log" aria-live="polite"/);
  const bytes = readdirSync(pageDir).reduce((sum, file) => sum + statSync(join(pageDir, file)).size, 0);
  assert.ok(bytes <= 500 * 1024, `the page is ${bytes} bytes`);
  console.log(`# page: ${bytes} bytes in ${readdirSync(pageDir).join(', ')}`);
});

test('no page logged a console error', () => {
  assert.deepEqual(consoleErrors, []);
});

test('no page fetched the module\'s WebAssembly: each decoded it in place', () => {
  assert.ok(pagesOpened > 10, `${pagesOpened} pages opened`);
  assert.deepEqual(wasmFetched, []);
});
