// SPDX-License-Identifier: MIT
// The page: input, settings and output around one worker that holds the translator.
'use strict';

(() => {
  // Inputs above this size show a progress bar and a Cancel button.
  const kProgressThreshold = 1000000;
  // The input and output areas show at most this many bytes of a text.
  const kShownBytes = 256 * 1024;
  const kStyles = [
    { id: 'convert-old', name: 'old-fashioned' },
    { id: 'convert-modern', name: 'modern' },
  ];
  const kStatusCancelled = 3;

  const $ = (id) => document.getElementById(id);
  const inputArea = $('input');
  const outputArea = $('output');
  const fileInput = $('file');
  const statusLine = $('status');
  const progressRow = $('progress-row');
  const progressBar = $('progress');
  const download = $('download');
  const seedField = $('seed');
  const clockField = $('clock');
  const encoder = new TextEncoder();
  const decoder = new TextDecoder('utf-8');

  const page = {
    worker: null,
    ready: false,
    outputNames: [],
    seed: 0,
    file: null,  // the File, while a chosen or dropped file is the input
    output: null,  // { bytes, text, style }
    running: null,  // { id, style, focusBack }
    nextId: 1,
    downloadUrl: '',
  };

  const formatBytes = (n) => `${n.toLocaleString('en-US')} byte${n === 1 ? '' : 's'}`;

  function setStatus(text) {
    statusLine.textContent = text;
  }

  // "HH:MM:SS.CC" as verbalix-cli's --clock takes it, in hundredths of a second since
  // midnight; -1 for an empty field (the real clock), null when it is not a time.
  function parseClock(text) {
    const value = text.trim();
    if (value === '') return -1;
    const m = /^(\d\d):(\d\d):(\d\d)\.(\d\d)$/.exec(value);
    if (!m) return null;
    const [h, min, s, cs] = m.slice(1).map(Number);
    if (h > 23 || min > 59 || s > 59) return null;
    return ((h * 60 + min) * 60 + s) * 100 + cs;
  }

  function parseSeed(text) {
    const value = text.trim();
    if (!/^\d{1,10}$/.test(value)) return null;
    const n = Number(value);
    return n <= 0xffffffff ? n : null;
  }

  function decodeShown(bytes) {
    const shown = bytes.length > kShownBytes ? bytes.subarray(0, kShownBytes) : bytes;
    return decoder.decode(shown);
  }

  // ---- the worker ----

  function startWorker() {
    const source = $('worker-source').textContent;
    const url = URL.createObjectURL(new Blob([source], { type: 'text/javascript' }));
    page.worker = new Worker(url);
    URL.revokeObjectURL(url);
    page.worker.onmessage = (event) => onWorkerMessage(event.data);
    page.worker.onerror = (event) => {
      event.preventDefault();
      onWorkerLost(event.message || 'the translator stopped');
    };
    page.worker.postMessage({ type: 'newRun', seed: page.seed });
    // The worker takes requests at once and answers them in order once its module is
    // loaded, so the buttons work from the start.
    page.ready = true;
    updateControls();
    if (performance.getEntriesByName('verbalix-interactive').length === 0) {
      performance.mark('verbalix-interactive');
    }
  }

  function onWorkerLost(reason) {
    page.worker.terminate();
    page.ready = false;
    const wasRunning = page.running;
    endRunning();
    setStatus(`${wasRunning ? 'The translation failed' : 'The translator failed'}: ${reason}. ` +
              'A new run has started.');
    startWorker();
  }

  function onWorkerMessage(message) {
    switch (message.type) {
      case 'ready':
        page.outputNames = message.outputNames;
        if (!page.running && statusLine.textContent.startsWith('Loading')) setStatus('Ready.');
        // How long the module takes to load, for whoever measures it.
        if (performance.getEntriesByName('verbalix-ready').length === 0) performance.mark('verbalix-ready');
        break;
      case 'progress':
        if (page.running && message.id === page.running.id) {
          progressBar.max = message.total;
          progressBar.value = message.done;
        }
        break;
      case 'done':
        if (page.running && message.id === page.running.id) onTranslated(message);
        break;
      case 'failed':
        onWorkerLost(message.reason);
        break;
      default:
        break;
    }
  }

  // ---- translating ----

  // A file goes to the worker as it is, to be read there; the typed text as its bytes.
  function inputForWorker() {
    if (page.file) return { input: page.file, size: page.file.size, transfer: [] };
    const bytes = encoder.encode(inputArea.value);
    return { input: bytes.buffer, size: bytes.length, transfer: [bytes.buffer] };
  }

  function convert(style) {
    if (!page.ready || page.running) return;
    const clock = parseClock(clockField.value);
    if (clock === null) {
      $('settings').open = true;
      clockField.focus();
      setStatus('The fixed clock must be a time of day as HH:MM:SS.CC, or empty.');
      return;
    }
    const { input, size, transfer } = inputForWorker();
    const id = page.nextId++;
    const showProgress = size > kProgressThreshold;
    page.running = { id, style, focusBack: document.activeElement };
    page.worker.postMessage(
      { type: 'translate', id, style, input, lf: $('lf').checked, clock, progress: showProgress },
      transfer);
    progressBar.value = 0;
    progressBar.max = Math.max(size, 1);
    progressRow.hidden = !showProgress;
    setStatus(`Translating ${formatBytes(size)} in the ${kStyles[style].name} style…`);
    updateControls();
    if (showProgress) $('cancel').focus();
  }

  function endRunning() {
    const running = page.running;
    page.running = null;
    progressRow.hidden = true;
    updateControls();
    // Focus that was on Cancel, or was lost when its button was disabled, goes back.
    const active = document.activeElement;
    if (running && running.focusBack && (active === $('cancel') || active === document.body)) {
      running.focusBack.focus();
    }
  }

  function onTranslated(message) {
    const style = page.running.style;
    endRunning();
    if (message.status === kStatusCancelled) {
      setStatus('Cancelled. The run goes on as it was before that translation.');
      return;
    }
    const bytes = new Uint8Array(message.output);
    // The module's own time, for whoever measures its speed.
    performance.mark('verbalix-translated', { detail: { ms: message.ms } });
    showOutput(bytes, style);
    const what = `${kStyles[style].name} style: ${formatBytes(bytes.length)}`;
    setStatus(message.message ? `${message.message} (${what} written)` : `Translated into the ${what}.`);
  }

  function showOutput(bytes, style) {
    if (page.downloadUrl) URL.revokeObjectURL(page.downloadUrl);
    page.output = { bytes, style, text: null };
    outputArea.textContent = decodeShown(bytes);
    $('output-status').textContent = bytes.length > kShownBytes
      ? `The first ${formatBytes(kShownBytes)} of ${formatBytes(bytes.length)} are shown; ` +
        'Copy and Download take all of it.'
      : '';
    page.downloadUrl = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    download.href = page.downloadUrl;
    download.download = page.outputNames[style];
    download.removeAttribute('aria-disabled');
    download.title = `Save as ${page.outputNames[style]}`;
    updateControls();
  }

  function cancel() {
    if (page.running) page.worker.postMessage({ type: 'cancel', id: page.running.id });
  }

  function newRun(seed) {
    page.seed = seed;
    if (page.running) {
      // The running translation belongs to the old run: it goes with it.
      page.worker.terminate();
      page.ready = false;
      endRunning();
      startWorker();
    } else {
      page.worker.postMessage({ type: 'newRun', seed });
    }
    setStatus(`New run with seed ${seed}.`);
  }

  function updateControls() {
    const idle = page.ready && !page.running;
    for (const style of kStyles) $(style.id).disabled = !idle;
    $('file-button').disabled = !!page.running;
    $('copy').disabled = !page.output;
    $('new-run').disabled = !page.ready && !page.running;
  }

  // ---- input ----

  async function useFile(file) {
    if (!file) return;
    // Only the part shown is read here; the worker reads the whole file when it translates.
    let shown;
    try {
      shown = new Uint8Array(await file.slice(0, kShownBytes).arrayBuffer());
    } catch (error) {
      setStatus(`${file.name}: File not found`);
      return;
    }
    page.file = file;
    inputArea.value = decoder.decode(shown);
    $('input-status').textContent = `File ${file.name}: ${formatBytes(file.size)}` +
      (file.size > kShownBytes ? `, the first ${formatBytes(kShownBytes)} shown` : '') +
      '. Typing here translates the typed text instead.';
    setStatus(`${file.name} is the input.`);
  }

  function onTyped() {
    page.file = null;
    $('input-status').textContent = `Typed text: ${formatBytes(encoder.encode(inputArea.value).length)}`;
  }

  function setUpDrop() {
    const overlay = $('drop-overlay');
    const hasFiles = (event) => [...event.dataTransfer.types].includes('Files');
    let depth = 0;
    window.addEventListener('dragenter', (event) => {
      if (!hasFiles(event)) return;
      depth += 1;
      overlay.hidden = false;
    });
    window.addEventListener('dragleave', (event) => {
      if (!hasFiles(event)) return;
      depth = Math.max(0, depth - 1);
      if (depth === 0) overlay.hidden = true;
    });
    window.addEventListener('dragover', (event) => {
      if (!hasFiles(event)) return;
      event.preventDefault();
      event.dataTransfer.dropEffect = page.running ? 'none' : 'copy';
    });
    window.addEventListener('drop', (event) => {
      if (!hasFiles(event)) return;
      event.preventDefault();
      depth = 0;
      overlay.hidden = true;
      if (!page.running) useFile(event.dataTransfer.files[0]);
    });
  }

  // ---- output ----

  async function copyOutput() {
    if (!page.output) return;
    if (page.output.text === null) page.output.text = decoder.decode(page.output.bytes);
    try {
      await navigator.clipboard.writeText(page.output.text);
      setStatus('The translation is on the clipboard.');
    } catch (error) {
      // Outside a secure context there is no clipboard API; a selection can still be copied.
      const scratch = document.createElement('textarea');
      scratch.value = page.output.text;
      scratch.setAttribute('readonly', '');
      scratch.className = 'visually-hidden';
      document.body.append(scratch);
      scratch.select();
      const copied = document.execCommand('copy');
      scratch.remove();
      $('copy').focus();
      setStatus(copied ? 'The translation is on the clipboard.' : 'The browser refused to copy.');
    }
  }

  // ---- help ----

  function setUpHelp() {
    const dialog = $('help-dialog');
    $('help').addEventListener('click', () => {
      dialog.showModal();
      dialog.querySelector('.help-text').scrollTop = 0;
      $('help-close').focus();
    });
    $('help-close').addEventListener('click', () => dialog.close());
    dialog.addEventListener('close', () => $('help').focus());
  }

  // ---- settings ----

  function setUpSettings() {
    const applySeed = () => {
      const seed = parseSeed(seedField.value);
      seedField.setAttribute('aria-invalid', seed === null ? 'true' : 'false');
      if (seed === null) {
        setStatus('The seed must be a whole number from 0 to 4294967295.');
        return null;
      }
      return seed;
    };
    seedField.addEventListener('change', () => {
      const seed = applySeed();
      if (seed !== null && seed !== page.seed) newRun(seed);
    });
    $('new-run').addEventListener('click', () => {
      const seed = applySeed();
      if (seed !== null) newRun(seed);
    });
    clockField.addEventListener('change', () => {
      clockField.setAttribute('aria-invalid', parseClock(clockField.value) === null ? 'true' : 'false');
    });
  }

  kStyles.forEach((style, index) => $(style.id).addEventListener('click', () => convert(index)));
  $('cancel').addEventListener('click', cancel);
  $('copy').addEventListener('click', copyOutput);
  $('file-button').addEventListener('click', () => fileInput.click());
  fileInput.addEventListener('change', () => {
    useFile(fileInput.files[0]);
    fileInput.value = '';
  });
  download.addEventListener('click', (event) => {
    if (!page.output) event.preventDefault();
  });
  inputArea.addEventListener('input', onTyped);
  // As in the dialog, Enter with no control focused presses the default button.
  window.addEventListener('keydown', (event) => {
    if (event.key === 'Enter' && document.activeElement === document.body && !$('help-dialog').open) {
      event.preventDefault();
      convert(0);
    }
  });
  setUpDrop();
  setUpHelp();
  setUpSettings();
  startWorker();
})();
