// Headless Chromium for the page's tests and benchmark: the system's browser
// (CHROMIUM overrides /usr/bin/chromium), a fresh profile each time, nothing
// fetched from the network. puppeteer-core comes from web/node_modules.
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';

async function loadPuppeteer() {
  try {
    return (await import('puppeteer-core')).default;
  } catch (error) {
    console.error(`puppeteer-core cannot be loaded (${error.code ?? error.message}).\n` +
                  'Run `npm ci` in web/ first: the browser tests need web/node_modules.');
    process.exit(1);
  }
}

const flags = [
  '--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
  '--no-default-browser-check', '--disable-dev-shm-usage',
];

export async function launchChromium() {
  const puppeteer = await loadPuppeteer();
  const profile = mkdtempSync(join(tmpdir(), 'morvek-chromium-'));
  const args = [...flags, `--user-data-dir=${profile}`];
  if (process.getuid?.() === 0) {
    args.push('--no-sandbox');  // Chromium refuses to start its sandbox as root
  }
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
    headless: true,
    args,
    protocolTimeout: 60_000,
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

export function pageUrl(pageDir, hash = '') {
  return pathToFileURL(join(resolve(pageDir), 'index.html')).href + hash;
}
