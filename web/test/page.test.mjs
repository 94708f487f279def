// The page dist/web/dat2vlb.html in a real browser: the system's Chromium,
// headless, driven through puppeteer-core, the page opened from file:// as a
// person opens it. What the page makes is held against what the Linux
// programs make of the same files (build/dat2vlb, build/vlbdump); libraries
// are compared by tests/windows/vlb_compare.py, the comparison the Windows
// programs pass.
//
//   node --test web/test/       (scripts/test-web builds everything first)
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { fileURLToPath, pathToFileURL } from 'node:url';

import { launchChromium } from './chromium.mjs';

const repository = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const pagePath = path.join(repository, 'dist', 'web', 'dat2vlb.html');
const pageUrl = pathToFileURL(pagePath).href;
const linuxConverter = path.join(repository, 'build', 'dat2vlb');
const linuxVlbdump = path.join(repository, 'build', 'vlbdump');
const screenshotPath = path.join(repository, 'dist', 'web', 'dat2vlb-page.png');
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'dat2vlb-web-test-'));

let browser;
let browserSession;
let page;
const downloads = path.join(work, 'downloads');
const strayRequests = [];  // every request that would leave the page

before(async () => {
  browser = await launchChromium(work);
  page = await browser.newPage();
  await page.setViewport({ width: 1500, height: 1100 });
  await page.setRequestInterception(true);
  page.on('request', (request) => {
    const url = request.url();
    if (url === pageUrl || url.startsWith('blob:') || url.startsWith('data:')) {
      request.continue();
    } else {
      strayRequests.push(url);
      request.abort();
    }
  });
  // Downloads go into the test's folder, each under a name of its own, and
  // are announced (Browser.downloadWillBegin, Browser.downloadProgress).
  fs.mkdirSync(downloads);
  browserSession = await browser.target().createCDPSession();
  await browserSession.send('Browser.setDownloadBehavior',
    { behavior: 'allowAndName', downloadPath: downloads, eventsEnabled: true });
  await page.goto(pageUrl);
  await page.waitForFunction(() => window.dat2vlbPage && (window.dat2vlbPage.ready || window.dat2vlbPage.failure),
    { timeout: 120000 });
  assert.equal(await page.evaluate(() => window.dat2vlbPage.failure), undefined);
});

after(async () => {
  if (browser) await browser.close();
  fs.rmSync(work, { recursive: true, force: true });
});

// The bytes behind one of the page's object URLs, as the link gives them.
async function bytesOfLink(selector) {
  const text = await page.$eval(selector, async (link) => {
    const bytes = new Uint8Array(await (await fetch(link.href)).arrayBuffer());
    let binary = '';
    for (let i = 0; i < bytes.length; i += 0x8000) binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    return btoa(binary);
  });
  return Buffer.from(text, 'base64');
}

// Clicks what makes the page download a file (`click` does) and waits until
// the browser has written it: its suggested name and its bytes.
async function download(click) {
  let guid = null;
  let suggestedName = null;
  let settle;
  const finished = new Promise((resolve, reject) => { settle = { resolve, reject }; });
  const began = (event) => {
    if (guid !== null) return;
    guid = event.guid;
    suggestedName = event.suggestedFilename;
  };
  const progressed = (event) => {
    if (event.guid !== guid) return;
    if (event.state === 'completed') settle.resolve();
    if (event.state === 'canceled') settle.reject(new Error('the download was cancelled'));
  };
  browserSession.on('Browser.downloadWillBegin', began);
  browserSession.on('Browser.downloadProgress', progressed);
  try {
    await click();
    await finished;
  } finally {
    browserSession.off('Browser.downloadWillBegin', began);
    browserSession.off('Browser.downloadProgress', progressed);
  }
  return { name: suggestedName, bytes: fs.readFileSync(path.join(downloads, guid)) };
}

// Converts `file` in the page as a person does: the encoding chosen, the file
// given to the file chooser. Returns the library, the lines of #remarks and
// the state the page reports.
async function convertInPage(file, encoding = '') {
  await page.select('#encoding', encoding);
  const runs = await page.evaluate(() => (window.dat2vlbPage.converted = null));
  assert.equal(runs, null);
  const chooser = await page.$('#dat-file');
  await chooser.uploadFile(file);
  await page.waitForFunction(() => window.dat2vlbPage.converted && window.dat2vlbPage.converted.done,
    { timeout: 300000 });
  const converted = await page.evaluate(() => {
    const { name, code, charts, seconds } = window.dat2vlbPage.converted;
    return { name, code, charts, seconds, progressShown: window.dat2vlbPage.progressShown };
  });
  converted.bar = await page.$eval('#progress', (bar) => ({ value: bar.value, max: bar.max }));
  const remarks = await page.$$eval('#remarks li', (items) => items.map((item) => item.textContent));
  const link = await page.$eval('#vlb-download', (a) => ({ download: a.download, href: a.href, hidden: a.hidden }));
  const library = await bytesOfLink('#vlb-download');
  return { converted, remarks, link, library };
}

// The Linux converter on the same file, in a folder of its own.
function convertOnLinux(file, encoding = '') {
  const folder = fs.mkdtempSync(path.join(work, 'linux-'));
  const args = ['--jobs', '1'];
  if (encoding) args.push('--encoding=' + encoding);
  args.push(file);
  const run = spawnSync(linuxConverter, args, { cwd: folder, encoding: 'utf8', env: { ...process.env, LANG: 'C.UTF-8' } });
  assert.equal(run.status, 0, run.stderr);
  const libraryName = path.basename(file).replace(/\.[^.]*$/, '') + '.vlb';
  const libraryPath = path.join(folder, libraryName);
  return { libraryPath, library: fs.readFileSync(libraryPath), errorLines: run.stderr.split('\n').filter((l) => l) };
}

// vlb_compare.py on the two libraries: its report, and whether it passed.
function compareLibraries(pageLibrary, linuxLibraryPath, label) {
  const pageLibraryPath = path.join(work, label + '-page.vlb');
  fs.writeFileSync(pageLibraryPath, pageLibrary);
  const comparison = spawnSync('python3', [path.join(repository, 'tests', 'windows', 'vlb_compare.py'),
    pageLibraryPath, linuxLibraryPath], { encoding: 'utf8' });
  console.log('  ' + label + ' (page against Linux): ' + comparison.stdout.trim().replace(/\n/g, '\n    '));
  return comparison;
}

function cp866ToText(bytes) {
  return new TextDecoder('ibm866').decode(bytes);
}

// DAT files of the tests, made from the sample.
const sample = path.join(repository, 'examples', 'sample.dat');
const varied = path.join(repository, 'tests', 'fixtures', 'golden', 'varied.dat');

function writeUtf8Sample() {
  const file = path.join(work, 'utf8-sample.dat');
  fs.writeFileSync(file, Buffer.from(cp866ToText(fs.readFileSync(sample)), 'utf8'));
  return file;
}

function writeCp1251Sample() {
  // Every character of the sample's names and places is one CP1251 can hold.
  const text = cp866ToText(fs.readFileSync(sample));
  const bytes = [];
  for (const character of text) {
    const code = character.codePointAt(0);
    if (code < 0x80) bytes.push(code);
    else if (code >= 0x410 && code <= 0x44f) bytes.push(code - 0x410 + 0xc0);
    else if (code === 0x401) bytes.push(0xa8);
    else if (code === 0x451) bytes.push(0xb8);
    else throw new Error('no CP1251 byte for ' + character);
  }
  const file = path.join(work, 'cp1251-sample.dat');
  fs.writeFileSync(file, Buffer.from(bytes));
  return file;
}

function writePolarFile() {
  const file = path.join(work, 'polar.dat');
  fs.writeFileSync(file, [
    '"Tromso Birth","12 Jun 1980",1,1,"STD","-01:00","10:30 am","Tromso","018E57","69N39"',
    '"Equator Birth","3 Mar 1975",1,1,"STD","-03:00","08:15 am","Nairobi","036E49","01S17"',
    '"Longyearbyen Birth","21 Dec 1990",1,1,"STD","-01:00","11:00 pm","Longyearbyen","015E38","78N13"',
    '',
  ].join('\r\n'));
  return file;
}

describe('converting in the page gives the Linux converter\'s charts', () => {
  const cases = [
    { label: 'sample', file: () => sample, encoding: '', charts: 20 },
    { label: 'varied', file: () => varied, encoding: '', charts: 3000 },
    { label: 'utf8', file: writeUtf8Sample, encoding: '', charts: 20 },
    { label: 'cp1251', file: writeCp1251Sample, encoding: 'cp1251', charts: 20 },
    { label: 'polar', file: writePolarFile, encoding: '', charts: 3 },
  ];
  for (const testCase of cases) {
    test(testCase.label, async () => {
      const file = testCase.file();
      const inPage = await convertInPage(file, testCase.encoding);
      const linux = convertOnLinux(file, testCase.encoding);
      assert.equal(inPage.converted.code, 0);
      assert.equal(inPage.converted.charts, testCase.charts);
      assert.equal(inPage.link.hidden, false);
      assert.ok(inPage.link.href.startsWith('blob:'), inPage.link.href);
      assert.equal(inPage.link.download, path.basename(linux.libraryPath));
      if (testCase.label === 'sample') {
        // The link downloads what it points at.
        const downloaded = await download(() => page.click('#vlb-download'));
        assert.equal(downloaded.name, 'sample.vlb');
        assert.ok(downloaded.bytes.equals(inPage.library));
      }
      const comparison = compareLibraries(inPage.library, linux.libraryPath, testCase.label);
      assert.equal(comparison.status, 0, comparison.stdout + comparison.stderr);
      // Every notice and remark of the run, as the console program writes them.
      assert.deepEqual(inPage.remarks, linux.errorLines);
      assert.equal(inPage.converted.bar.value, inPage.converted.bar.max);
      if (testCase.label === 'varied') {
        // The bar moved while the run went on, not only at its end.
        assert.ok(inPage.converted.progressShown >= 10, 'progress shown ' + inPage.converted.progressShown + ' times');
        console.log('  varied: ' + testCase.charts + ' charts in ' + inPage.converted.seconds.toFixed(2) +
          ' s in the page (' + Math.round(testCase.charts / inPage.converted.seconds) + ' charts per second)');
      }
    });
  }

  test('the UTF-8 and the CP1251 file give the sample\'s library', async () => {
    const fromSample = await convertInPage(sample);
    for (const [file, encoding] of [[writeUtf8Sample(), ''], [writeCp1251Sample(), 'cp1251']]) {
      const inPage = await convertInPage(file, encoding);
      // The title comes from the file's name; the charts are the sample's.
      assert.ok(inPage.library.subarray(58).equals(fromSample.library.subarray(58)), file);
    }
  });

  test('a file dropped on the page is converted', async () => {
    await page.select('#encoding', '');
    await page.evaluate(() => { window.dat2vlbPage.converted = null; });
    const bytes = fs.readFileSync(sample).toString('base64');
    await page.evaluate((base64) => {
      const binary = atob(base64);
      const data = Uint8Array.from(binary, (character) => character.charCodeAt(0));
      const transfer = new DataTransfer();
      transfer.items.add(new File([data], 'Dropped.dat'));
      document.querySelector('main').dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
    }, bytes);
    await page.waitForFunction(() => window.dat2vlbPage.converted && window.dat2vlbPage.converted.done,
      { timeout: 120000 });
    assert.equal(await page.$eval('#vlb-download', (a) => a.download), 'Dropped.vlb');
    const library = await bytesOfLink('#vlb-download');
    const fromChooser = await convertInPage(sample);
    assert.ok(library.subarray(58).equals(fromChooser.library.subarray(58)));
  });

  test('a polar file shows its notices, each naming its line', async () => {
    const inPage = await convertInPage(writePolarFile());
    const notices = inPage.remarks.filter((line) => line.startsWith('Строка '));
    assert.ok(notices.some((line) => line.startsWith('Строка 1 (Tromso Birth): ')), inPage.remarks.join('\n'));
    assert.ok(notices.some((line) => line.startsWith('Строка 3 (Longyearbyen Birth): ')), inPage.remarks.join('\n'));
    assert.ok(!notices.some((line) => line.startsWith('Строка 2 ')), inPage.remarks.join('\n'));
  });
});

// vlbdump of the Linux build on `args`, run beside the library.
function vlbdumpOnLinux(libraryPath, args) {
  return execFileSync(linuxVlbdump, [path.basename(libraryPath), ...args],
    { cwd: path.dirname(libraryPath), env: { ...process.env, LANG: 'C.UTF-8' }, maxBuffer: 1 << 30 });
}

describe('looking at a library in the page', () => {
  let linux;
  before(async () => {
    linux = convertOnLinux(sample);
    const chooser = await page.$('#vlb-file');
    await chooser.uploadFile(linux.libraryPath);
    await page.waitForFunction(() => window.dat2vlbPage.library && window.dat2vlbPage.library.name === 'sample.vlb' &&
      document.querySelectorAll('#charts tr[data-record]').length > 0, { timeout: 60000 });
  });

  test('lists every chart with its name, date, time and place', async () => {
    const rows = await page.$$eval('#charts tr[data-record]',
      (all) => all.map((row) => [row.dataset.record, ...Array.from(row.cells, (cell) => cell.textContent)]));
    const json = JSON.parse(vlbdumpOnLinux(linux.libraryPath, ['--json']).toString('utf8'));
    assert.equal(rows.length, json.Records.length);
    rows.forEach((row, i) => {
      const record = json.Records[i];
      assert.equal(row[0], String(record.Record));
      assert.equal(row[2], record.Name);
      assert.equal(row[3], record.Date);
      assert.match(row[4], /^\d\d:\d\d:\d\d/);
      assert.equal(row[5], record.Place);
    });
  });

  test('the search by name keeps the charts of that name', async () => {
    await page.type('#chart-search', 'ANNA');
    const shown = await page.$$eval('#charts tr[data-record]:not([hidden])', (all) => all.map((row) => row.cells[1].textContent));
    assert.ok(shown.length > 0 && shown.length < 20, shown.join(', '));
    for (const name of shown) assert.match(name, /anna/i);
    await page.$eval('#chart-search', (input) => { input.value = ''; input.dispatchEvent(new Event('input')); });
    assert.equal(await page.$$eval('#charts tr[data-record]:not([hidden])', (all) => all.length), 20);
  });

  test('a chosen chart draws vlbdump\'s wheel and shows its positions', async () => {
    await page.click('#charts tr[data-record="3"]');
    await page.waitForSelector('#wheel svg.chart-wheel[data-record="3"]', { timeout: 60000 });
    const marks = await page.$$eval('#wheel svg.chart-wheel .point-mark',
      (all) => all.map((mark) => [mark.dataset.point, mark.dataset.longitude]));
    const svgFile = path.join(path.dirname(linux.libraryPath), 'chart-3.svg');
    vlbdumpOnLinux(linux.libraryPath, ['3', '--svg', svgFile]);
    const linuxSvg = fs.readFileSync(svgFile, 'utf8');
    const linuxMarks = [...linuxSvg.matchAll(/<[^>]*\bclass="point-mark"[^>]*>/g)].map((match) => [
      /data-point="([^"]*)"/.exec(match[0])[1], /data-longitude="([^"]*)"/.exec(match[0])[1]]);
    assert.ok(marks.length > 10, 'point marks: ' + marks.length);
    assert.deepEqual(marks, linuxMarks);
    const positions = await page.$eval('#positions', (pre) => pre.textContent);
    assert.equal(positions, vlbdumpOnLinux(linux.libraryPath, ['3', '--encoding=utf8']).toString('utf8'));
    const drawing = await download(() => page.click('#svg-download'));
    assert.equal(drawing.name, 'sample-3.svg');
    assert.equal(drawing.bytes.toString('utf8'), await page.evaluate(() => window.dat2vlbPage.svg));
    assert.ok(drawing.bytes.toString('utf8').includes('class="chart-wheel"'));
    await page.evaluate(() => window.scrollTo(0, 0));
    await page.screenshot({ path: screenshotPath });
    console.log('  screenshot: ' + path.relative(repository, screenshotPath));
  });

  for (const form of ['json', 'csv', 'dat']) {
    test('the library as ' + form.toUpperCase() + ', as vlbdump writes it', async () => {
      const exported = await download(() => page.click('#' + form + '-export'));
      assert.equal(exported.name, 'sample.' + form);
      assert.ok(exported.bytes.length > 0);
      assert.ok(exported.bytes.equals(vlbdumpOnLinux(linux.libraryPath, ['--' + form])), form + ' differs');
    });
  }
});

test('a library dropped on the page opens, whatever its name', async () => {
  const linux = convertOnLinux(sample);
  const bytes = fs.readFileSync(linux.libraryPath).toString('base64');
  await page.evaluate((base64) => {
    const data = Uint8Array.from(atob(base64), (character) => character.charCodeAt(0));
    const transfer = new DataTransfer();
    transfer.items.add(new File([data], '-sample.vlb'));
    document.querySelector('main').dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
  }, bytes);
  await page.waitForFunction(() => window.dat2vlbPage.library && window.dat2vlbPage.library.name === '-sample.vlb',
    { timeout: 120000 });
  assert.equal(await page.$$eval('#charts tr[data-record]', (all) => all.length), 20);
});

test('a library of 3,000 charts lists every one of them', async () => {
  const linux = convertOnLinux(varied);
  const chooser = await page.$('#vlb-file');
  const started = Date.now();
  await chooser.uploadFile(linux.libraryPath);
  await page.waitForFunction(() => window.dat2vlbPage.library && window.dat2vlbPage.library.name === 'varied.vlb',
    { timeout: 120000 });
  console.log('  varied.vlb listed in ' + ((Date.now() - started) / 1000).toFixed(1) + ' s');
  const rows = await page.$$eval('#charts tr[data-record]',
    (all) => all.map((row) => [row.dataset.record, row.cells[1].textContent, row.cells[4].textContent]));
  const json = JSON.parse(vlbdumpOnLinux(linux.libraryPath, ['--json']).toString('utf8'));
  assert.equal(rows.length, 3000);
  assert.deepEqual(rows, json.Records.map((record) => [String(record.Record), record.Name, record.Place]));
  // Every stored value of the 3,000 charts, written as the shortest text that
  // reads back (the browser's own digits in the page, std::to_chars on Linux).
  const exported = await download(() => page.click('#csv-export'));
  assert.equal(exported.name, 'varied.csv');
  assert.ok(exported.bytes.equals(vlbdumpOnLinux(linux.libraryPath, ['--csv'])), 'the CSV of varied.vlb differs');
});

test('the page\'s policy refuses a request to anywhere else', async () => {
  const policy = await page.$eval('meta[http-equiv="Content-Security-Policy"]', (meta) => meta.content);
  assert.match(policy, /default-src 'none'/);
  assert.doesNotMatch(policy, /https?:|\*/);
  // A connection, a script and an image from elsewhere are refused before
  // any request is made.
  const refused = await page.evaluate(async () => {
    const violations = [];
    document.addEventListener('securitypolicyviolation', (event) => violations.push(event.violatedDirective));
    let fetched = 'made';
    try {
      await fetch('http://127.0.0.1:9/');
    } catch (error) {
      fetched = 'refused';
    }
    const script = document.createElement('script');
    script.src = 'http://127.0.0.1:9/script.js';
    document.body.appendChild(script);
    const image = new Image();
    image.src = 'http://127.0.0.1:9/image.png';
    await new Promise((resolve) => setTimeout(resolve, 500));
    script.remove();
    return { fetched, violations };
  });
  assert.equal(refused.fetched, 'refused');
  for (const directive of ['connect-src', 'script-src', 'img-src']) {
    assert.ok(refused.violations.some((violated) => violated.startsWith(directive)), refused.violations.join(', '));
  }
  assert.equal(await page.$eval('#privacy', (line) => line.textContent),
    'Your data stays on this computer: this page works offline and sends nothing anywhere.');
});

test('every request of the page stayed inside the page', () => {
  assert.deepEqual(strayRequests, []);
});
