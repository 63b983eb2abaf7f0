// How fast the page is in headless Chromium: the time from the start of
// loading to the first menu shown, and per answer typed, over a whole golden
// game; one whole game replayed by the module inside the page; a link of
// 50,000 lines; and the hints at every menu of many games. It prints
// figures and checks nothing: the tests are in test/.
// Usage: node bench.mjs PAGE_DIR GOLDEN_DIR [LOADS]
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

import { launchChromium, pageUrl } from './test/chromium.mjs';

const [pageDir, goldenDir, loadsArgument = '20'] = process.argv.slice(2);
const loads = Number(loadsArgument);
const answers = readFileSync(join(goldenDir, 'full_game.answers'), 'utf8')
  .split('\n').map((line) => line.trim()).filter((line) => line !== '');

function summary(values, unit = 'ms', digits = 1) {
  const sorted = [...values].sort((a, b) => a - b);
  const median = sorted[Math.floor(sorted.length / 2)];
  const show = (value) => `${value.toFixed(digits)} ${unit}`;
  return `median ${show(median)}, min ${show(sorted[0])}, max ${show(sorted.at(-1))} (${values.length} runs)`;
}

async function shown(page) {
  await page.waitForFunction(
    () => document.getElementById('transcript').dataset.address === location.hash);
}

const browser = await launchChromium();
try {
  const firstMenu = [];
  const moduleToMenu = [];
  const firstPaint = [];
  for (let i = 0; i < loads; ++i) {
    const page = await browser.newPage();
    await page.goto(pageUrl(pageDir));
    await shown(page);
    const marks = await page.evaluate(() => ({
      menu: performance.getEntriesByName('first-menu')[0].startTime,
      script: performance.getEntriesByName('script-start')[0].startTime,
      paint: performance.getEntriesByName('first-contentful-paint')[0]?.startTime,
    }));
    firstMenu.push(marks.menu);
    moduleToMenu.push(marks.menu - marks.script);
    if (marks.paint !== undefined) {
      firstPaint.push(marks.paint);
    }
    await page.close();
  }
  // The floor: a page of one line, painted by the same browser on the same machine.
  const floorDir = mkdtempSync(join(tmpdir(), 'morvek-floor-'));
  writeFileSync(join(floorDir, 'index.html'), '<!doctype html><title>floor</title><p>Floor</p>');
  const floorPaint = [];
  for (let i = 0; i < loads; ++i) {
    const page = await browser.newPage();
    await page.goto(pathToFileURL(join(floorDir, 'index.html')).href);
    await page.waitForFunction(() => performance.getEntriesByName('first-contentful-paint').length > 0);
    floorPaint.push(await page.evaluate(
      () => performance.getEntriesByName('first-contentful-paint')[0].startTime));
    await page.close();
  }
  rmSync(floorDir, { recursive: true, force: true });

  console.log(`Loading to the first menu shown: ${summary(firstMenu)}`);
  console.log(`  of which the module, its start:  ${summary(moduleToMenu)}`);
  if (firstPaint.length > 0) {
    console.log(`Loading to the first paint:      ${summary(firstPaint)}`);
  }
  console.log(`A page of one line, first paint: ${summary(floorPaint)}`);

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
    const play = () => game.ccall('morvek_replay', 'string', ['string', 'number'], [text, 0]);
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
      .every((button) => button.dataset.best !== undefined));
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
} finally {
  await browser.close();
}
