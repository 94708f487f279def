// The page's worker: runs the converter and vlbdump, compiled to WebAssembly
// from the same sources as the console programs, over Emscripten's file
// system in memory. The page sends it files and requests; it writes the files
// where the programs read them, runs a program with the command line a
// console user would type, and sends back what the program wrote: the
// library, a drawing, an export, and its output lines.
//
// Folders of the file system:
//   /app/dat2vlb   the converter's own path (it finds its ephemeris files in
//                  /app/ephem, the default folder beside the program)
//   /input/NAME    the DAT file being converted
//   /output/       the current folder of a conversion: the library is made there
//   /library/NAME  the library being looked at
//   /drawing/      the drawing of one chart
//
// The script of the Emscripten module (createDat2vlbModule) comes before this
// one in the worker's source.
/* global createDat2vlbModule */

let wasmModule = null;      // the Emscripten module, once started
let outputSink = null;      // where the bytes of standard output go
let errorSink = null;       // where the bytes of standard error go
let openLibrary = null;     // the name of the library being looked at, in /library

// A growing buffer of bytes.
class ByteSink {
  constructor() {
    this.bytes = new Uint8Array(1 << 16);
    this.length = 0;
  }
  push(byte) {
    if (this.length === this.bytes.length) {
      const larger = new Uint8Array(this.bytes.length * 2);
      larger.set(this.bytes);
      this.bytes = larger;
    }
    this.bytes[this.length++] = byte;
  }
  text() {
    return new TextDecoder('utf-8').decode(this.bytes.subarray(0, this.length));
  }
  take() {
    return this.bytes.slice(0, this.length);
  }
}

// Standard error as lines: each complete line goes to `onLine` as it comes.
class LineSink {
  constructor(onLine) {
    this.onLine = onLine;
    this.pending = [];
  }
  push(byte) {
    if (byte === 10) {
      this.onLine(new TextDecoder('utf-8').decode(new Uint8Array(this.pending)));
      this.pending = [];
    } else {
      this.pending.push(byte);
    }
  }
  finish() {
    if (this.pending.length > 0) this.push(10);
  }
}

function removeTree(path) {
  const FS = wasmModule.FS;
  if (!FS.analyzePath(path).exists) return;
  for (const name of FS.readdir(path)) {
    if (name === '.' || name === '..') continue;
    const child = path + '/' + name;
    if (FS.isDir(FS.stat(child).mode)) removeTree(child);
    else FS.unlink(child);
  }
  FS.rmdir(path);
}

function freshFolder(path) {
  removeTree(path);
  wasmModule.FS.mkdir(path);
}

// A folder whose listing the programs may trust at once: its change time is
// dated back. (The ephemeris search lists again, for every chart, a folder
// changed within the last two seconds, as a file could have been added in the
// same tick of the clock; nothing but this worker changes these folders.)
function settle(path) {
  wasmModule.FS.utime(path, 0, 0);
}

// Runs one of the two programs with `args` (without the program's name);
// returns its exit code. `onOutputByte` and `onErrorByte` take what it writes.
function run(entry, programPath, args, onOutputByte, onErrorByte) {
  outputSink = onOutputByte;
  errorSink = onErrorByte;
  const argv = [programPath, ...args];
  const pointers = argv.map((text) => {
    const size = wasmModule.lengthBytesUTF8(text) + 1;
    const pointer = wasmModule._malloc(size);
    wasmModule.stringToUTF8(text, pointer, size);
    return pointer;
  });
  const table = wasmModule._malloc(4 * (pointers.length + 1));
  pointers.forEach((pointer, i) => { wasmModule.HEAP32[(table >> 2) + i] = pointer; });
  wasmModule.HEAP32[(table >> 2) + pointers.length] = 0;
  try {
    return entry(pointers.length, table);
  } finally {
    pointers.forEach((pointer) => wasmModule._free(pointer));
    wasmModule._free(table);
    outputSink = null;
    errorSink = null;
  }
}

// vlbdump runs in the library's folder, given the library's own name, so
// that it names the file as it was opened.
function runVlbdump(args, onErrorLine) {
  const output = new ByteSink();
  const errors = new LineSink(onErrorLine || (() => {}));
  wasmModule.FS.chdir('/library');
  try {
    const code = run(wasmModule._VlbdumpForPage, '/app/vlbdump', args, (b) => output.push(b), (b) => errors.push(b));
    errors.finish();
    return { code, output };
  } finally {
    wasmModule.FS.chdir('/');
  }
}

let startMessage = null;    // what the programs were started with, to start them again

async function start(message) {
  startMessage = message;
  wasmModule = await createDat2vlbModule({
    wasmBinary: new Uint8Array(message.wasm),
    noInitialRun: true,
    stdin: () => null,
    stdout: (byte) => { if (outputSink) outputSink(byte & 255); },
    stderr: (byte) => { if (errorSink) errorSink(byte & 255); },
  });
  const FS = wasmModule.FS;
  // A library grows by one record at a time: its storage doubles, instead of
  // growing by an eighth and being copied again every few hundred records.
  const memfs = FS.filesystems.MEMFS;
  const expand = memfs.expandFileStorage;
  memfs.expandFileStorage = (node, capacity) => {
    const had = node.contents ? node.contents.length : 0;
    expand(node, capacity > had ? Math.max(capacity, 2 * had) : capacity);
  };
  wasmModule.ENV.LANG = 'C.UTF-8';
  FS.mkdir('/app');
  FS.mkdir('/app/ephem');
  for (const file of message.ephemeris) FS.writeFile('/app/ephem/' + file.name, new Uint8Array(file.bytes));
  settle('/app/ephem');
  settle('/app');
  postMessage({ type: 'ready' });
}

// The input's lines, for the progress bar: the converter prints a dot for
// every ten charts.
function countLines(bytes) {
  let lines = 0;
  for (let i = 0; i < bytes.length; ++i) if (bytes[i] === 10) ++lines;
  if (bytes.length > 0 && bytes[bytes.length - 1] !== 10) ++lines;
  return lines;
}

function convert(message) {
  const FS = wasmModule.FS;
  const input = new Uint8Array(message.bytes);
  freshFolder('/input');
  FS.writeFile('/input/' + message.name, input);
  freshFolder('/output');
  // The library's name is made before the run, so that the folder the
  // converter also searches for ephemeris files is settled from its first chart.
  const libraryName = message.name.replace(/\.[^.]*$/, '') + '.vlb';
  FS.writeFile('/output/' + libraryName, new Uint8Array(0));
  settle('/output');
  FS.chdir('/output');
  const lines = countLines(input);
  const args = ['--jobs', '1'];
  if (message.encoding) args.push('--encoding=' + message.encoding);
  args.push('/input/' + message.name);
  if (message.underscores) args.push('x');
  const output = new ByteSink();
  let charts = 0;
  let shown = 0;
  const errors = new LineSink((line) => postMessage({ type: 'line', line }));
  const started = performance.now();
  const code = run(wasmModule._ConvertForPage, '/app/dat2vlb', args, (byte) => {
    output.push(byte);
    if (byte !== 46) return;  // '.'
    charts += 10;
    if (charts - shown >= Math.max(10, lines / 200)) {
      shown = charts;
      postMessage({ type: 'progress', charts, lines });
    }
  }, (byte) => errors.push(byte));
  errors.finish();
  const seconds = (performance.now() - started) / 1000;
  FS.chdir('/');
  const made = FS.readdir('/output').filter((name) => name.toLowerCase().endsWith('.vlb'));
  const library = made.length > 0 ? FS.readFile('/output/' + made[0]) : null;
  const result = {
    type: 'converted', code, lines, seconds, output: output.text(),
    libraryName: made.length > 0 ? made[0] : libraryName,
    library: library && library.length > 0 ? library.buffer : null,
  };
  postMessage(result, result.library ? [result.library] : []);
}

// The stored Universal Time of a chart, seconds from the midnight of its
// date: below 0 on the day before, from 86400 on the day after.
function formatUniversalTime(seconds) {
  const two = (n) => String(n).padStart(2, '0');
  const day = 86400;
  const s = ((Math.round(seconds) % day) + day) % day;
  const time = two(Math.floor(s / 3600)) + ':' + two(Math.floor(s / 60) % 60) + ':' + two(s % 60);
  if (seconds < 0) return time + ' (day before)';
  if (seconds >= day) return time + ' (day after)';
  return time;
}

// Opens a library: vlbdump's JSON of it, cut down to the table's columns.
// The JSON holds every point of every chart (some 8.5 KB a chart), so it is
// taken a range of records at a time: the memory stays that of one range
// whatever the size of the library.
const kChartsPerRange = 1000;

function tableRows(records) {
  return records.map((record) => ({
    record: record.Record,
    name: record.Name,
    date: record.Date,
    time: formatUniversalTime(record.Time),
    place: record.Place,
  }));
}

function open(message) {
  freshFolder('/library');
  // A name that begins with '-' would be read as an option.
  openLibrary = message.name.startsWith('-') ? './' + message.name : message.name;
  wasmModule.FS.writeFile('/library/' + message.name, new Uint8Array(message.bytes));
  const errors = [];
  const noteError = (line) => { if (!errors.includes(line)) errors.push(line); };
  // The first chart tells the count (and any damage of the file).
  const first = runVlbdump([openLibrary, '1', '--json'], noteError);
  let charts = [];
  let title = '';
  let code = first.code;
  if (first.output.length > 0) {
    const library = JSON.parse(first.output.text());
    title = library.Title;
    charts = tableRows(library.Records);
    for (let from = 2; from <= library.RecordCount; from += kChartsPerRange) {
      const to = Math.min(from + kChartsPerRange - 1, library.RecordCount);
      const range = runVlbdump([openLibrary, from + '-' + to, '--json'], noteError);
      if (range.code !== 0) code = range.code;
      if (range.output.length > 0) charts = charts.concat(tableRows(JSON.parse(range.output.text()).Records));
    }
  }
  postMessage({ type: 'opened', name: message.name, title, code, charts, errors });
}

// One chart: its wheel as `vlbdump --svg` draws it and its positions as
// vlbdump prints them.
function chart(message) {
  const record = String(message.record);
  freshFolder('/drawing');
  const drawingPath = '/drawing/chart-' + record + '.svg';
  const errors = [];
  const drawn = runVlbdump([openLibrary, record, '--svg', drawingPath], (line) => errors.push(line));
  const svg = wasmModule.FS.analyzePath(drawingPath).exists ? wasmModule.FS.readFile(drawingPath, { encoding: 'utf8' }) : '';
  const shown = runVlbdump([openLibrary, record, '--encoding=utf8'], (line) => errors.push(line));
  postMessage({ type: 'chart', record: message.record, code: drawn.code, svg, positions: shown.output.text(), errors });
}

// The library as JSON, CSV or DAT lines, as vlbdump writes them.
function exportLibrary(message) {
  const errors = [];
  const { code, output } = runVlbdump([openLibrary, '--' + message.form], (line) => errors.push(line));
  const bytes = output.take();
  postMessage({ type: 'exported', form: message.form, code, bytes: bytes.buffer, errors }, [bytes.buffer]);
}

const handlers = { start, convert, open, chart, export: exportLibrary };

self.onmessage = async (event) => {
  const message = event.data;
  try {
    await handlers[message.type](message);
  } catch (error) {
    postMessage({ type: 'failed', request: message.type, error: String(error && error.stack ? error.stack : error) });
    // A program that stopped in the middle (out of memory, a trap) leaves
    // the module as it stood: the programs are started afresh for the next
    // request.
    if (message.type !== 'start' && startMessage) {
      wasmModule = null;
      await start(startMessage);
    }
  }
};
