// The page: hands files to the worker (web/worker.js), which runs the
// converter and vlbdump, and shows what they wrote. Nothing is computed,
// parsed or drawn here: the page only places the programs' results.
(function () {
  'use strict';

  const $ = (id) => document.getElementById(id);

  // The page's own parts: the program as base64 text, the worker's script,
  // the ephemeris files.
  function bytesOfBase64(text) {
    const binary = atob(text.trim());
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
    return bytes;
  }

  const workerSource = new TextDecoder('utf-8').decode(bytesOfBase64($('worker-code').textContent));
  const workerUrl = URL.createObjectURL(new Blob([workerSource], { type: 'text/javascript' }));
  const worker = new Worker(workerUrl);
  const wasm = bytesOfBase64($('program-code').textContent);
  const ephemeris = Array.from(document.querySelectorAll('script.ephemeris-file'), (element) => {
    const bytes = bytesOfBase64(element.textContent);
    element.textContent = '';
    return { name: element.dataset.name, bytes: bytes.buffer };
  });
  $('program-code').textContent = '';
  $('worker-code').textContent = '';
  worker.postMessage({ type: 'start', wasm: wasm.buffer, ephemeris },
    [wasm.buffer, ...ephemeris.map((file) => file.bytes)]);

  // What the page shows of its state, for people and for the tests.
  // progressShown: how often the bar moved during the last run.
  const state = { ready: false, busy: false, converted: null, library: null, urls: {}, progressShown: 0 };
  window.dat2vlbPage = state;

  function setStatus(text) { $('status').textContent = text; }

  // One object URL per link, given up when the link gets another.
  function offer(link, key, bytes, type, fileName) {
    if (state.urls[key]) URL.revokeObjectURL(state.urls[key]);
    state.urls[key] = URL.createObjectURL(new Blob([bytes], { type }));
    link.href = state.urls[key];
    link.download = fileName;
    link.hidden = false;
  }

  function addRemark(line) {
    const item = document.createElement('li');
    item.textContent = line;
    $('remarks').appendChild(item);
  }

  // Converting.
  let pendingConversion = null;

  function convertFile(file) {
    if (!state.ready || state.busy) {
      pendingConversion = file;
      return;
    }
    state.busy = true;
    state.converted = null;
    state.progressShown = 0;
    $('remarks').textContent = '';
    $('vlb-download').hidden = true;
    $('open-converted').hidden = true;
    $('progress').value = 0;
    $('progress').max = 1;
    setStatus('Reading ' + file.name + '…');
    file.arrayBuffer().then((buffer) => {
      setStatus('Converting ' + file.name + '…');
      worker.postMessage({
        type: 'convert', name: file.name, bytes: buffer,
        encoding: $('encoding').value, underscores: $('underscores').checked,
      }, [buffer]);
    });
  }

  function converted(message) {
    state.busy = false;
    $('progress').max = Math.max(message.lines, 1);
    $('progress').value = message.code === 0 ? $('progress').max : $('progress').value;
    const count = /--> (\d+) records converted/.exec(message.output);
    if (message.code === 0 && count) {
      setStatus(count[1] + ' charts converted into ' + message.libraryName + ' in ' +
        message.seconds.toFixed(2) + ' s.');
    } else {
      setStatus('The conversion ended with exit code ' + message.code + ' (see the lines below).');
    }
    state.converted = { name: message.libraryName, code: message.code, seconds: message.seconds,
      charts: count ? Number(count[1]) : 0, output: message.output };
    if (message.library) {
      const bytes = new Uint8Array(message.library);
      state.converted.bytes = bytes;
      offer($('vlb-download'), 'library', bytes, 'application/octet-stream', message.libraryName);
      $('vlb-download').textContent = 'Download ' + message.libraryName;
      $('open-converted').hidden = false;
    }
    state.converted.done = true;
    if (pendingConversion) {
      const next = pendingConversion;
      pendingConversion = null;
      convertFile(next);
    }
  }

  $('dat-file').addEventListener('change', () => {
    if ($('dat-file').files.length > 0) convertFile($('dat-file').files[0]);
  });
  document.addEventListener('dragover', (event) => {
    event.preventDefault();
    document.body.classList.add('dragging');
  });
  document.addEventListener('dragleave', () => document.body.classList.remove('dragging'));
  document.addEventListener('drop', (event) => {
    event.preventDefault();
    document.body.classList.remove('dragging');
    const files = event.dataTransfer && event.dataTransfer.files;
    if (!files || files.length === 0) return;
    const file = files[0];
    if (/\.vlb$/i.test(file.name)) openLibrary(file.name, file);
    else convertFile(file);
  });

  // Looking at a library.
  function openLibrary(name, source) {
    $('library-status').textContent = 'Opening ' + name + '…';
    const send = (buffer) => worker.postMessage({ type: 'open', name, bytes: buffer }, [buffer]);
    if (source instanceof Uint8Array) send(source.slice().buffer);
    else source.arrayBuffer().then(send);
  }

  function opened(message) {
    state.library = { name: message.name, title: message.title, code: message.code, charts: message.charts };
    const body = $('charts').tBodies[0];
    body.textContent = '';
    for (const chart of message.charts) {
      const row = body.insertRow();
      row.dataset.record = String(chart.record);
      row.tabIndex = 0;
      for (const text of [chart.record, chart.name, chart.date, chart.time, chart.place]) {
        row.insertCell().textContent = String(text);
      }
    }
    const damage = message.errors.length > 0 ? ' ' + message.errors.join(' ') : '';
    $('library-status').textContent = message.name + ' (“' + message.title + '”): ' +
      message.charts.length + ' charts.' + damage;
    $('library-tools').hidden = message.charts.length === 0 && message.code !== 0;
    $('chart-view').hidden = true;
    $('chart-search').value = '';
  }

  function chooseRow(row) {
    for (const other of $('charts').querySelectorAll('tr.chosen')) other.classList.remove('chosen');
    row.classList.add('chosen');
    worker.postMessage({ type: 'chart', record: Number(row.dataset.record) });
  }

  function showChart(message) {
    const wheel = $('wheel');
    wheel.textContent = '';
    state.svg = message.svg;
    if (message.svg) {
      const drawing = new DOMParser().parseFromString(message.svg, 'image/svg+xml').documentElement;
      const svg = document.importNode(drawing, true);
      svg.removeAttribute('width');
      svg.removeAttribute('height');
      wheel.appendChild(svg);
      const baseName = state.library.name.replace(/\.[^.]*$/, '');
      offer($('svg-download'), 'svg', message.svg, 'image/svg+xml',
        baseName + '-' + message.record + '.svg');
    }
    $('positions').textContent = message.positions + message.errors.join('\n');
    $('chart-view').hidden = false;
    $('chart-view').dataset.record = String(message.record);
  }

  $('charts').addEventListener('click', (event) => {
    const row = event.target.closest('tr[data-record]');
    if (row) chooseRow(row);
  });
  $('charts').addEventListener('keydown', (event) => {
    const row = event.target.closest('tr[data-record]');
    if (row && (event.key === 'Enter' || event.key === ' ')) {
      event.preventDefault();
      chooseRow(row);
    }
  });
  $('chart-search').addEventListener('input', () => {
    const wanted = $('chart-search').value.trim().toLocaleLowerCase();
    const charts = state.library ? state.library.charts : [];
    const rows = $('charts').tBodies[0].rows;
    for (let i = 0; i < rows.length; ++i) {
      rows[i].hidden = wanted !== '' && !charts[i].name.toLocaleLowerCase().includes(wanted);
    }
  });
  $('vlb-file').addEventListener('change', () => {
    const file = $('vlb-file').files[0];
    if (file) openLibrary(file.name, file);
  });
  $('open-converted').addEventListener('click', () => {
    if (state.converted && state.converted.bytes) openLibrary(state.converted.name, state.converted.bytes);
  });

  const exportTypes = { json: 'application/json', csv: 'text/csv', dat: 'text/plain' };
  for (const form of Object.keys(exportTypes)) {
    $(form + '-export').addEventListener('click', () => worker.postMessage({ type: 'export', form }));
  }

  function exported(message) {
    const link = $('export-download');
    const baseName = state.library.name.replace(/\.[^.]*$/, '');
    offer(link, 'export', new Uint8Array(message.bytes), exportTypes[message.form], baseName + '.' + message.form);
    link.textContent = 'Download ' + link.download;
    link.dataset.form = message.form;
    link.click();
  }

  worker.onmessage = (event) => {
    const message = event.data;
    switch (message.type) {
      case 'ready':
        state.ready = true;
        setStatus('Ready: choose or drop a DAT file.');
        if (pendingConversion) {
          const file = pendingConversion;
          pendingConversion = null;
          convertFile(file);
        }
        break;
      case 'progress':
        $('progress').max = Math.max(message.lines, 1);
        $('progress').value = Math.min(message.charts, message.lines);
        setStatus('Converting: ' + message.charts + ' of ' + message.lines + ' lines…');
        state.progressShown += 1;
        break;
      case 'line': addRemark(message.line); break;
      case 'converted': converted(message); break;
      case 'opened': opened(message); break;
      case 'chart': showChart(message); break;
      case 'exported': exported(message); break;
      case 'failed':
        state.busy = false;
        state.failure = message.error;
        setStatus('The page failed: ' + message.error);
        break;
    }
  };
  worker.onerror = (event) => {
    state.failure = event.message;
    setStatus('The page failed: ' + event.message);
  };
})();
