// How fast the page is in headless Chromium: the first paint, against the
// same page's without its scripts, and the module taking the first menu
// over; per answer typed, over a whole golden game; one whole game replayed
// by the module inside the page; a link of 50,000 lines; and the hints at
// every menu of many games, and at the first menu of a sample of dealt
// dungeons, searched in the page's worker from a page just opened: the
// median at most 2 s and the 99th percentile at most 20 s. It prints figures, and whether the page's bounds
// hold: the first paint shows the first menu; as medians, the first paint at
// most 1.15 times the page's without its scripts, and the module taking the
// menu over at most 50 ms after it. Timing on a shared machine is noisy, so
// those two are printed, not enforced. It exits non-zero where the page
// without its scripts never shows the first menu at its first paint: then the
// page as built does not hold it (first-screen.mjs), no matter of timing.
// Usage: node bench.mjs PAGE_DIR GOLDEN_DIR [LOADS] [DEALS]
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { launchChromium, pageUrl } from './test/chromium.mjs';

const [pageDir, goldenDir, loadsArgument = '20', dealsArgument = '10'] = process.argv.slice(2);
const loads = Number(loadsArgument);
const answers = readFileSync(join(goldenDir, 'full_game.answers'), 'utf8')
  .split('\n').map((line) => line.trim()).filter((line) => line !== '');

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

function summary(values, unit = 'ms', digits = 1) {
  const sorted = [...values].sort((a, b) => a - b);
  const show = (value) => `${value.toFixed(digits)} ${unit}`;
  return `median ${show(median(values))}, min ${show(sorted[0])}, max ${show(sorted.at(-1))} (${values.length} runs)`;
}

const verdict = (holds) => (holds ? 'holds' : 'DOES NOT HOLD');

// The same page without its scripts, in a directory of its own: what the
// browser shows of the page as built.
function withoutScripts(dir) {
  const bare = mkdtempSync(join(tmpdir(), 'morvek-bare-'));
  cpSync(dir, bare, { recursive: true });
  const html = readFileSync(join(bare, 'index.html'), 'utf8');
  const stripped = html.replace(/<script\b[^>]*>[^]*?<\/script>\s*/g, '');
  if (stripped === html || /<script\b/.test(stripped)) {
    throw new Error(`${dir}/index.html: its scripts were not all found`);
  }
  writeFileSync(join(bare, 'index.html'), stripped);
  return bare;
}

// Notes, at every frame begun until the first contentful paint is known,
// whether the first menu is on the page: its options as buttons, and its
// question at the end of the transcript. Run before the page's own scripts.
function noteFrames() {
  window.benchFrames = [];
  const frame = (time) => {
    const status = document.getElementById('status')?.textContent ?? '';
    const menu = document.querySelectorAll('#options button.option').length > 0 && status !== '' &&
      (document.getElementById('transcript')?.textContent ?? '').includes(status);
    window.benchFrames.push({ time, menu });
    if (performance.getEntriesByName('first-contentful-paint').length === 0) {
      requestAnimationFrame(frame);
    }
  };
  requestAnimationFrame(frame);
}

// Loads `url` in a new tab: its first contentful paint, whether the frame
// painted then held the first menu, and the page's marks. A frame is shown
// some time after it begins, and the paint's time is coarse: the frame
// painted is one of those begun by then and the first begun after, so the
// menu was painted if all of those held it.
async function load(url, ready) {
  const page = await browser.newPage();
  await page.evaluateOnNewDocument(noteFrames);
  await page.goto(url);
  await page.waitForFunction(() => performance.getEntriesByName('first-contentful-paint').length > 0);
  await ready(page);
  const figures = await page.evaluate(() => {
    const paint = performance.getEntriesByName('first-contentful-paint')[0].startTime;
    const mark = (name) => performance.getEntriesByName(name)[0]?.startTime;
    return {
      paint, menu: mark('first-menu'), script: mark('script-start'),
      menuPainted: window.benchFrames.length > 0 && window.benchFrames
        .filter((frame, i, frames) => i === 0 || frames[i - 1].time <= paint).every((frame) => frame.menu),
    };
  });
  await page.close();
  return figures;
}

async function shown(page) {
  await page.waitForFunction(
    () => document.getElementById('transcript').dataset.address === location.hash);
}

const browser = await launchChromium();
const bareDir = withoutScripts(pageDir);
try {
  // The page and the same page without its scripts, loaded in turn.
  const built = [];
  const bare = [];
  for (let i = 0; i < loads; ++i) {
    built.push(await load(pageUrl(pageDir), shown));
    bare.push(await load(pageUrl(bareDir), async () => {}));
  }
  const paint = median(built.map((figures) => figures.paint));
  const barePaint = median(bare.map((figures) => figures.paint));
  const takeOver = built.map((figures) => figures.menu - figures.paint);
  const menuPainted = built.filter((figures) => figures.menuPainted).length;
  const bareMenuPainted = bare.filter((figures) => figures.menuPainted).length;

  console.log(`Loading to the first paint:      ${summary(built.map((figures) => figures.paint))}`);
  console.log(`  the same without its scripts:  ${summary(bare.map((figures) => figures.paint))}`);
  console.log(`Loading to the first menu shown: ${summary(built.map((figures) => figures.menu))}`);
  console.log(`  of which the module, its start:  ${summary(built.map((figures) => figures.menu - figures.script))}`);
  console.log(`The first paint shows the first menu: in ${menuPainted} of ${loads} loads, ${bareMenuPainted} ` +
              `of ${loads} without the scripts: ${verdict(menuPainted === loads && bareMenuPainted === loads)}`);
  console.log(`The first paint against the page's without its scripts: ${(paint / barePaint).toFixed(2)} times ` +
              `(${paint.toFixed(1)} against ${barePaint.toFixed(1)} ms), at most 1.15: ${verdict(paint <= 1.15 * barePaint)}`);
  console.log(`The module takes the menu over ${median(takeOver).toFixed(1)} ms after the first paint, ` +
              `at most 50: ${verdict(median(takeOver) <= 50)}`);
  if (bareMenuPainted === 0) {
    console.log('The page as built does not show the first menu at its first paint.');
    process.exitCode = 1;
  }

  const page = await browser.newPage();
  await page.goto(pageUrl(pageDir));
  await shown(page);
  for (const line of answers) {
    await page.type('#answer', line);
    await page.keyboard.press('Enter');
    await shown(page);
  }
  const perAnswer = await page.evaluate(
    () => performance.getEntriesByName('answer').map((entry) => entry.duration));
  console.log(`One answer, entered to shown:    ${summary(perAnswer)}, over the ${answers.length} ` +
              'lines of the golden full game');

  const text = answers.map((line) => line + '\n').join('');
  const replay = await page.evaluate(async (text) => {
    const game = await createMorvekDungeon();
    const seed = MORVEK_DATA.dungeon.dungeon;
    const play = () => game.ccall('morvek_replay', 'string', ['string', 'number', 'number'], [text, 0, seed]);
    const times = [];
    for (let round = 0; round < 20; ++round) {
      const start = performance.now();
      for (let i = 0; i < 50; ++i) {
        play();
      }
      times.push((performance.now() - start) * 1000 / 50);
    }
    return times;
  }, text);
  console.log(`A whole game replayed in the page: ${summary(replay, 'us', 0)} of 50 games each`);
  await page.close();

  // A link of 50,000 lines of 0 (each shows the menu again): loading it, and
  // answers after it.
  const zeros = 50_000;
  const longLoad = [];
  const longAnswer = [];
  for (let i = 0; i < 3; ++i) {
    const long = await browser.newPage();
    const started = Date.now();
    await long.goto(pageUrl(pageDir, '#' + Array(zeros).fill('0').join('.')));
    await shown(long);
    longLoad.push(Date.now() - started);
    for (let k = 0; k < 5; ++k) {
      await long.type('#answer', '0');
      await long.keyboard.press('Enter');
      await shown(long);
    }
    longAnswer.push(...await long.evaluate(
      () => performance.getEntriesByName('answer').map((entry) => entry.duration)));
    await long.close();
  }
  console.log(`A link of ${zeros} lines, loaded:  ${summary(longLoad)}`);
  console.log(`  then one answer, entered to shown: ${summary(longAnswer)}`);

  // Hints: from the menu shown to its hints shown, at every menu of the
  // golden games and of 20 games of random answers (the same each run).
  const hinted = await browser.newPage();
  await hinted.goto(pageUrl(pageDir));
  await shown(hinted);
  await hinted.click('#hints');
  const hints = [];  // { ms, where }
  const hintShown = async (where) => {
    await hinted.waitForFunction(() => [...document.querySelectorAll('#options button.option')]
      .every((button) => button.dataset.proven === 'true'));
    const [ms, address] = await hinted.evaluate(
      () => [performance.getEntriesByName('hint').at(-1)?.duration ?? 0, location.hash]);
    hints.push({ ms, where: `${where}, ${address || '#'}` });
  };
  let seed = 20261216;
  const random = (n) => {
    seed = (seed * 1103515245 + 12345) % 2147483648;
    return Math.floor((seed / 2147483648) * n);
  };
  const games = [...['death_in_fight', 'full_game', 'input_ends_in_trade'].map((name) =>
    readFileSync(join(goldenDir, `${name}.answers`), 'utf8').split(/\s+/).filter((word) => word !== '')),
  ...Array(20).fill(null)];
  for (const [g, words] of games.entries()) {
    await hinted.evaluate(() => performance.clearMeasures('hint'));
    await hinted.goto(pageUrl(pageDir, '#'));
    await shown(hinted);
    for (let k = 0; words === null || k <= words.length; ++k) {
      const buttons = await hinted.$$('#options button.option');
      if (buttons.length === 0) {
        break;
      }
      const where = `game ${g} after ${k} answers`;
      await hintShown(where);
      if (words !== null && k === words.length) {
        break;
      }
      await hinted.evaluate(() => performance.clearMeasures('hint'));
      if (words === null) {
        await buttons[random(buttons.length)].click();
      } else {
        await hinted.type('#answer', words[k]);
        await hinted.keyboard.press('Enter');
      }
      await shown(hinted);
    }
  }
  await hinted.evaluate(() => localStorage.clear());
  await hinted.close();
  const slowest = [...hints].sort((a, b) => b.ms - a.ms);
  const slow = slowest.filter((hint) => hint.ms > 300);
  console.log(`One hint, menu shown to hints shown: ${summary(hints.map((hint) => hint.ms))}, over ` +
              'every menu of the golden games (0 to 2) and 20 random ones');
  console.log(`  over 300 ms at ${slow.length} menus; the slowest, with their addresses:`);
  for (const hint of slowest.slice(0, 5)) {
    console.log(`    ${hint.ms.toFixed(0)} ms: ${hint.where}`);
  }

  // Dealt dungeons 1 to DEALS, each in a page just opened: from the hints
  // switched on at the first menu to their being proven, the worker started
  // and its module loaded on the way. A dungeon not proven within
  // DEAL_LIMIT_MS counts as that long, and is named.
  const DEAL_LIMIT_MS = 120_000;
  const allProven = () => [...document.querySelectorAll('#options button.option')]
    .every((button) => button.dataset.proven === 'true');
  const dealt = [];
  const open = [];
  for (let deal = 1; deal <= Number(dealsArgument); ++deal) {
    const page = await browser.newPage();
    await page.goto(pageUrl(pageDir, `#deal=${deal};`));
    await shown(page);
    await page.click('#hints');
    const start = Date.now();
    let proven = false;
    // Asked again and again: one wait as long as the search would pass the
    // browser's protocol time limit.
    while (!(proven = await page.evaluate(allProven)) && Date.now() - start < DEAL_LIMIT_MS) {
      await new Promise((resolve) => setTimeout(resolve, 20));
    }
    if (proven) {
      dealt.push(await page.evaluate(() => performance.getEntriesByName('hint').at(-1).duration));
    } else {
      dealt.push(DEAL_LIMIT_MS);
      open.push(deal);
    }
    await page.evaluate(() => localStorage.clear());
    await page.close();
  }
  const sortedDealt = [...dealt].sort((a, b) => a - b);
  const p99 = sortedDealt[Math.min(sortedDealt.length - 1, Math.ceil(0.99 * sortedDealt.length) - 1)];
  console.log(`Hints at a dealt dungeon's first menu, proven, in the worker: ${summary(dealt)}, 99th percentile ` +
              `${p99.toFixed(0)} ms (dungeons 1 to ${dealt.length})`);
  console.log(`  median at most 2 s: ${verdict(median(dealt) <= 2000)}; 99th percentile at most 20 s: ` +
              verdict(p99 <= 20000));
  if (open.length > 0) {
    console.log(`  not proven within ${DEAL_LIMIT_MS / 1000} s (counted as that long): dungeons ${open.join(', ')}`);
  }
} finally {
  await browser.close();
  rmSync(bareDir, { recursive: true, force: true });
}
