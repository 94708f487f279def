// Charts per second of the page (dist/web/dat2vlb.html, the converter as
// WebAssembly in a worker of the system's Chromium) beside the Linux
// converter on one thread, over the same varied lines.
//
//   node bench/web_speed.mjs [LINES]      (default 10,000; scripts/build and
//                                          scripts/test-web first)
//
// Each side converts three times; the fastest run counts. The page's time is
// the converter's run in the worker (the file already there); the Linux
// time is the whole program, started for the run.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

import { launchChromium, openPage } from '../web/test/chromium.mjs';

const repository = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const lines = Number(process.argv[2] || 10000);
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'dat2vlb-web-speed-'));
const input = path.join(work, 'varied.dat');
spawnSync('python3', [path.join(repository, 'bench', 'generate_dat.py'), String(lines), input, '14'], { stdio: 'inherit' });

function fastest(runs) { return Math.min(...runs); }

const linuxRuns = [];
for (let i = 0; i < 3; ++i) {
  const started = process.hrtime.bigint();
  const run = spawnSync(path.join(repository, 'build', 'dat2vlb'), ['--jobs', '1', input], { cwd: work });
  if (run.status !== 0) throw new Error('the Linux converter failed: ' + run.stderr);
  linuxRuns.push(Number(process.hrtime.bigint() - started) / 1e9);
}

const browser = await launchChromium(work);
const pageRuns = [];
try {
  const page = await openPage(browser, pathToFileURL(path.join(repository, 'dist', 'web', 'dat2vlb.html')).href);
  for (let i = 0; i < 3; ++i) {
    await page.evaluate(() => { window.dat2vlbPage.converted = null; });
    const chooser = await page.$('#dat-file');
    await chooser.uploadFile(input);
    await page.waitForFunction(() => window.dat2vlbPage.converted && window.dat2vlbPage.converted.done,
      { timeout: 600000 });
    const converted = await page.evaluate(() => {
      const { code, charts, seconds } = window.dat2vlbPage.converted;
      return { code, charts, seconds };
    });
    if (converted.code !== 0 || converted.charts !== lines) throw new Error('the page converted ' + converted.charts);
    pageRuns.push(converted.seconds);
    // The same file again: the chooser fires only on a change.
    await page.$eval('#dat-file', (element) => { element.value = ''; });
  }
} finally {
  await browser.close();
  fs.rmSync(work, { recursive: true, force: true });
}

const linux = lines / fastest(linuxRuns);
const inPage = lines / fastest(pageRuns);
console.log(lines + ' varied lines, one thread, fastest of three runs:');
console.log('  Linux converter (--jobs 1): ' + Math.round(linux) + ' charts per second (' +
  fastest(linuxRuns).toFixed(3) + ' s)');
console.log('  page in Chromium:           ' + Math.round(inPage) + ' charts per second (' +
  fastest(pageRuns).toFixed(3) + ' s), ' + (inPage / linux).toFixed(2) + ' of the Linux speed');
