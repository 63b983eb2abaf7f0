// The page's pictures for the documentation, in headless Chromium: mid-game
// with hints on, in the dark scheme (doc/web.png) and the light
// (doc/web-light.png), and a game's end with its ending among the dungeon's
// (doc/web-end.png), dark.
// Usage: node screenshots.mjs PAGE_DIR OUT_DIR
import { createRequire } from 'node:module';
import { join } from 'node:path';

import { readDungeon } from './data.mjs';
import { launchChromium, pageUrl } from './test/chromium.mjs';

const { addressOf } = createRequire(import.meta.url)('./screen.js');

const [pageDir, outDir] = process.argv.slice(2);
// The Best line, whole and at the first menu of its last room but one.
const { bestLine, bestLineRooms } = readDungeon();
const shown = (page) =>
  page.waitForFunction(() => document.getElementById('transcript').dataset.address === location.hash);
const browser = await launchChromium();
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 1100, height: 760 });
  await page.goto(pageUrl(pageDir, addressOf(bestLineRooms.slice(0, -2).flat())));
  await shown(page);
  await page.click('#hints');
  await page.waitForFunction(() => [...document.querySelectorAll('#options button.option')]
    .every((button) => button.dataset.best !== undefined));
  for (const [scheme, file] of [['dark', 'web.png'], ['light', 'web-light.png']]) {
    await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme }]);
    await page.screenshot({ path: join(outDir, file) });
  }
  await page.evaluate(() => localStorage.clear());
  await page.goto(pageUrl(pageDir, addressOf(bestLine)));
  await page.waitForFunction(() => !document.getElementById('ending').hidden);
  await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: 'dark' }]);
  await page.screenshot({ path: join(outDir, 'web-end.png') });
} finally {
  await browser.close();
}
