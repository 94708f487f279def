// The system's Chromium, headless, through puppeteer-core: no browser is
// downloaded; a fresh profile; no sandbox only where it cannot work (root).
import { spawnSync } from 'node:child_process';
import path from 'node:path';

import puppeteer from 'puppeteer-core';

export function systemChromium() {
  for (const name of ['chromium', 'chromium-browser']) {
    const found = spawnSync('sh', ['-c', 'command -v ' + name], { encoding: 'utf8' });
    if (found.status === 0 && found.stdout.trim()) return found.stdout.trim();
  }
  throw new Error('no Chromium on PATH (scripts/install-web-deps installs it)');
}

export function launchChromium(folder) {
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--user-data-dir=' + path.join(folder, 'profile')];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: systemChromium(), headless: true, args });
}

// Opens the page and waits until its worker has started the programs.
export async function openPage(browser, pageUrl) {
  const page = await browser.newPage();
  await page.goto(pageUrl);
  await page.waitForFunction(() => window.dat2vlbPage && (window.dat2vlbPage.ready || window.dat2vlbPage.failure),
    { timeout: 120000 });
  return page;
}
