// SPDX-License-Identifier: MIT
// The page: the text, the settings and the translation around one worker that holds the
// translator.
'use strict';

(() => {
  // Inputs above this size show a progress bar and a Cancel button.
  const kProgressThreshold = 1000000;
  // The output area shows at most this many bytes of a translation.
  const kShownBytes = 256 * 1024;
  // A chosen file's preview shows at most this many bytes. The input box is a text area,
  // which the browser lays out as a node or two per line, on every layout of the page:
  // 256 KiB there made each frame 5 to 7 ms longer, during a translation as well.
  const kPreviewBytes = 32 * 1024;
  // The shown translation is laid out in blocks of about this many characters, each cut
  // after a line end, and the browser lays out only the blocks near the view: a long text
  // is on screen without waiting for all of its lines.
  const kBlockChars = 8192;
  const kLineHeightEm = 1.45;
  // Above this input size the changes are not asked for: finding them and handing their
  // list over would take several times as long as the translation (15 MB: 4.6 s with
  // them, 0.5 s without; 4 MB: 1.8 s).
  const kChangesLimit = 4 * 1024 * 1024;
  // What the page reads of a chosen file when it is chosen: all of a file up to this
  // size, else its start. It gives the preview and the notices, and it is the first piece
  // of the translation's input, so that the translation starts at once and, up to this
  // size, has all of its input at hand: reading a file beside the translation takes a
  // tenth of the translation's speed on two cores (the page's thread and the browser's
  // file reading beside the worker).
  const kHeadBytes = 32 * 1024 * 1024;
  // A file is read to the worker at most this far ahead of what the worker reports done.
  // Only a file above kProgressThreshold gets those reports, and no smaller one gets here.
  const kReadAhead = 32 * 1024 * 1024;
  // The largest translation whose buffer the worker takes back for the next one (it keeps
  // it until then, or a minute). Copied into fresh memory instead, a 100 MB file took 7 to
  // 9 % longer from the click to its translation on screen.
  const kRecycledBytes = 256 * 1024 * 1024;
  const kStyles = [
    { id: 'convert-old', name: 'old-fashioned' },
    { id: 'convert-modern', name: 'modern' },
  ];
  const kCtrlZ = 26;
  const kSettingsKey = 'verbalix-settings';
  const kTextKey = 'verbalix-text';

  const $ = (id) => document.getElementById(id);
  const inputArea = $('input');
  const outputArea = $('output');
  const outputPane = $('output-pane');
  const fileInput = $('file');
  const statusLine = $('status');
  const progressRow = $('progress-row');
  const progressBar = $('progress');
  const seedField = $('seed');
  const clockField = $('clock');
  const continueSwitch = $('continue');
  const changesSwitch = $('show-changes');
  const keepTextSwitch = $('keep-text');
  const encoder = new TextEncoder();
  const decoder = new TextDecoder('utf-8');
  const darkQuery = window.matchMedia('(prefers-color-scheme: dark)');

  const page = {
    worker: null,
    ready: false,
    outputNames: [],
    canMarkChanges: null,  // whether the translator reports changes, once it is loaded
    // The next translation starts a new run from the seed (with Continue on, only after
    // the seed was typed or the translator restarted).
    restart: true,
    // { file, utf8, head (its first kHeadBytes), whole (whether head is all of it) } while a
    // chosen or dropped file is the input
    file: null,
    output: null,  // { bytes, style, text, changes, input, changesAsked }
    // { id, style, focusBack, source (the file, or null), clock (the real one read), done
    // (the input bytes the worker has reported done), wake (what a file's read that waits
    // for those reports is woken by) }
    running: null,
    nextId: 1,
    // The download's blob: URL, made when Download is first pressed: a copy of the
    // translation that many conversions never need.
    downloadUrl: '',
    theme: null,  // 'light' or 'dark' when chosen here, else the system's
  };

  const plural = (n, one, many = `${one}s`) => `${n.toLocaleString('en-US')} ${n === 1 ? one : many}`;
  const formatBytes = (n) => plural(n, 'byte');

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

  function formatClock(hundredths) {
    const two = (n) => String(n).padStart(2, '0');
    const s = Math.floor(hundredths / 100);
    return `${two(Math.floor(s / 3600))}:${two(Math.floor(s / 60) % 60)}:${two(s % 60)}.${two(hundredths % 100)}`;
  }

  function localClockNow() {
    const d = new Date();
    return ((d.getHours() * 60 + d.getMinutes()) * 60 + d.getSeconds()) * 100 +
      Math.floor(d.getMilliseconds() / 10);
  }

  function parseSeed(text) {
    const value = text.trim();
    if (!/^\d{1,10}$/.test(value)) return null;
    const n = Number(value);
    return n <= 0xffffffff ? n : null;
  }

  const shownPart = (bytes) => (bytes.length > kShownBytes ? bytes.subarray(0, kShownBytes) : bytes);

  // ---- remembered settings ----

  function loadStored(key) {
    try {
      return window.localStorage.getItem(key);
    } catch {
      return null;  // storage turned off in this browser
    }
  }

  function store(key, value) {
    try {
      if (value === null) window.localStorage.removeItem(key);
      else window.localStorage.setItem(key, value);
      return true;
    } catch {
      return false;
    }
  }

  function saveSettings() {
    const seed = parseSeed(seedField.value);
    const clock = parseClock(clockField.value);
    const saved = JSON.parse(loadStored(kSettingsKey) || '{}');
    store(kSettingsKey, JSON.stringify({
      // A value being typed that is not valid yet leaves the last valid one.
      seed: seed === null ? saved.seed : seed,
      clock: clock === null ? saved.clock : clockField.value.trim(),
      lf: $('lf').checked,
      continueRun: continueSwitch.checked,
      showChanges: changesSwitch.checked,
      keepText: keepTextSwitch.checked,
      theme: page.theme,
    }));
  }

  function restoreSettings() {
    let saved;
    try {
      saved = JSON.parse(loadStored(kSettingsKey) || '{}') || {};
    } catch {
      saved = {};
    }
    if (typeof saved.seed === 'number' && parseSeed(String(saved.seed)) !== null) {
      seedField.value = String(saved.seed);
    }
    if (typeof saved.clock === 'string' && parseClock(saved.clock) !== null) clockField.value = saved.clock;
    if (typeof saved.lf === 'boolean') $(saved.lf ? 'lf' : 'crlf').checked = true;
    if (typeof saved.continueRun === 'boolean') continueSwitch.checked = saved.continueRun;
    if (typeof saved.showChanges === 'boolean') changesSwitch.checked = saved.showChanges;
    if (saved.keepText === true) {
      keepTextSwitch.checked = true;
      inputArea.value = loadStored(kTextKey) || '';
    }
    if (saved.theme === 'light' || saved.theme === 'dark') page.theme = saved.theme;
  }

  let textSaveTimer = 0;
  function rememberText() {
    clearTimeout(textSaveTimer);
    if (!keepTextSwitch.checked) {
      store(kTextKey, null);
      return;
    }
    // The text as typed now: by the time it is stored, a file's preview may have taken its place.
    const text = inputArea.value;
    textSaveTimer = setTimeout(() => {
      if (!store(kTextKey, text)) setStatus('The text is too long for this browser to remember.');
    }, 300);
  }

  // ---- dark mode ----

  function applyTheme() {
    const dark = page.theme ? page.theme === 'dark' : darkQuery.matches;
    if (page.theme) document.documentElement.dataset.theme = page.theme;
    else delete document.documentElement.dataset.theme;
    $('theme').setAttribute('aria-checked', String(dark));
  }

  function toggleTheme() {
    const dark = $('theme').getAttribute('aria-checked') !== 'true';
    // Choosing what the system has anyway goes back to following the system.
    page.theme = dark === darkQuery.matches ? null : (dark ? 'dark' : 'light');
    applyTheme();
    saveSettings();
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
    page.restart = true;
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
              'The next translation starts from the seed.');
    startWorker();
  }

  function onWorkerMessage(message) {
    switch (message.type) {
      case 'ready':
        page.outputNames = message.outputNames;
        page.canMarkChanges = message.changes === true;
        if (!page.running && statusLine.textContent.startsWith('Loading')) setStatus('Ready.');
        renderSummary();
        updateControls();
        // How long the module takes to load, for whoever measures it.
        if (performance.getEntriesByName('verbalix-ready').length === 0) performance.mark('verbalix-ready');
        break;
      case 'progress':
        if (page.running && message.id === page.running.id) {
          progressBar.max = message.total;
          progressBar.value = message.done;
          page.running.done = message.done;
          page.running.wake?.();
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

  // What stops Convert: a seed or clock that is not valid. null when nothing does.
  function settingsProblem() {
    if (parseSeed(seedField.value) === null) {
      return 'Convert is blocked: the seed must be a whole number from 0 to 4294967295.';
    }
    if (parseClock(clockField.value) === null) {
      return 'Convert is blocked: the clock must be a time of day as HH:MM:SS.CC, such as ' +
        '12:34:56.78, or empty for the real time.';
    }
    return null;
  }

  function checkSettings() {
    seedField.setAttribute('aria-invalid', String(parseSeed(seedField.value) === null));
    clockField.setAttribute('aria-invalid', String(parseClock(clockField.value) === null));
    const problem = settingsProblem();
    const blocked = $('blocked');
    blocked.textContent = problem || '';
    blocked.hidden = !problem;
    if (problem) blocked.setAttribute('role', 'alert');
    updateControls();
  }

  // A file goes to the worker in pieces, read here while it is translated (sendFile); the
  // typed text as its bytes.
  function inputForWorker() {
    if (page.file) return { input: 'stream', size: page.file.file.size, transfer: [] };
    const bytes = encoder.encode(inputArea.value);
    return { input: bytes.buffer, size: bytes.length, transfer: [bytes.buffer] };
  }

  function convert(style) {
    if (!page.ready || page.running || settingsProblem()) return;
    const seed = parseSeed(seedField.value);
    let clock = parseClock(clockField.value);
    // The real clock is read here, so that the page can tell which time the text came from.
    const realClock = clock === -1 && style === 1;
    if (realClock) clock = localClockNow();
    const { input, size, transfer } = inputForWorker();
    const clockText = clock === -1 ? null : formatClock(clock);
    if (page.restart || !continueSwitch.checked) {
      page.worker.postMessage({ type: 'newRun', seed });
      page.restart = false;
    }
    const id = page.nextId++;
    const showProgress = size > kProgressThreshold;
    // The worker knows whether its translator can give them; the page may not yet.
    const changesAsked = size <= kChangesLimit;
    page.running = { id, style, focusBack: document.activeElement, source: page.file,
                     clock: realClock ? clock : null, changesAsked, done: 0, wake: null };
    page.worker.postMessage(
      { type: 'translate', id, style, input, size, lf: $('lf').checked, clock: clockText,
        progress: showProgress, changes: changesAsked },
      transfer);
    if (page.file) sendFile(page.running, page.file);
    progressBar.value = 0;
    progressBar.max = Math.max(size, 1);
    progressRow.hidden = !showProgress;
    setStatus(`Translating ${formatBytes(size)} in the ${kStyles[style].name} style…`);
    if (page.output) {
      outputPane.setAttribute('aria-busy', 'true');
      $('summary').textContent = 'The translation below is the previous one; the new one is on its way.';
    }
    updateControls();
    if (showProgress) $('cancel').focus();
  }

  function endRunning() {
    const running = page.running;
    page.running = null;
    running?.wake?.();
    // A chosen file's head comes back with the worker's answer (onTranslated). One lost with
    // the worker is read again, after the frame that shows the page, which the read would
    // only delay.
    const chosen = running?.source;
    if (chosen && !chosen.head) {
      afterNextFrame(() => readHead(chosen.file).then((head) => { chosen.head = head; }, () => {}));
    }
    progressRow.hidden = true;
    outputPane.removeAttribute('aria-busy');
    renderSummary();
    updateControls();
    // Focus that was on Cancel, or was lost when its button was disabled, goes back.
    const active = document.activeElement;
    if (running && running.focusBack && (active === $('cancel') || active === document.body)) {
      running.focusBack.focus();
    }
  }

  function onTranslated(message) {
    const { style, source, clock, changesAsked } = page.running;
    if (source && message.head) source.head = new Uint8Array(message.head);
    if (message.code === 'cancelled') {
      endRunning();
      setStatus('Cancelled. The run goes on as it was before that translation.');
      return;
    }
    const bytes = message.output;
    // What the rest of a file longer than its head holds, once the translation is on screen.
    if (source && !source.whole) {
      afterNextFrame(() => scanFile(source.file).then((found) => {
        if (found && source === page.file) showInputNotices(source.utf8, found.length, found.endAt, found.hasNul);
      }));
    }
    // The module's own time, for whoever measures its speed.
    performance.mark('verbalix-translated', { detail: { ms: message.ms } });
    showOutput({ bytes, style, text: null, changes: message.changes || null,
                 input: message.input ? new Uint8Array(message.input) : null, changesAsked });
    // Only now: the focus that goes back needs the page styled, and so the browser styles
    // it once, with the translation that replaces the one before.
    endRunning();
    const what = `${kStyles[style].name} style: ${formatBytes(bytes.length)}`;
    if (!message.message) setStatus(`Translated into the ${what}.`);
    else setStatus(bytes.length > 0 ? `${message.message} (${what} written)` : `${message.message}.`);
    showClockUsed(clock);
    outputArea.dataset.translation = String(message.id);
    bringIntoView(outputPane);
  }

  // Runs fn (work in the background) once the browser has drawn the next frame and has
  // nothing more urgent to do, or within half a second; where idle callbacks are unknown,
  // in a task after that frame.
  function afterNextFrame(fn) {
    requestAnimationFrame(() => {
      if (window.requestIdleCallback) {
        window.requestIdleCallback(fn, { timeout: 500 });
        return;
      }
      const channel = new MessageChannel();
      channel.port1.onmessage = () => {
        channel.port1.close();
        fn();
      };
      channel.port2.postMessage(null);
    });
  }

  function showClockUsed(clock) {
    $('clock-used').hidden = clock === null;
    if (clock === null) return;
    const time = formatClock(clock);
    $('clock-used-text').textContent = `This modern text comes from the real clock at ${time}.`;
    $('fix-clock').textContent = `Fix the clock to ${time}`;
    $('fix-clock').dataset.time = time;
  }

  function fixClock() {
    const time = $('fix-clock').dataset.time;
    clockField.value = time;
    checkSettings();
    saveSettings();
    $('clock-used').hidden = true;
    setStatus(`The clock is fixed to ${time} under Settings: the same text converted again from ` +
              'the seed gives this modern translation.');
    $('convert-modern').focus();
  }

  function bringIntoView(element) {
    const box = element.getBoundingClientRect();
    if (box.top < 0 || box.top > window.innerHeight - 80) element.scrollIntoView({ block: 'start' });
  }

  function showOutput(output) {
    if (page.downloadUrl) URL.revokeObjectURL(page.downloadUrl);
    page.downloadUrl = '';
    // Copy and Download take the translation on screen only, and the download's Blob is a
    // copy: the bytes of the one before go back to the worker for the next translation.
    const before = page.output?.bytes.buffer;
    if (before && before.byteLength > 0 && before.byteLength <= kRecycledBytes) {
      page.worker.postMessage({ type: 'recycle', buffer: before }, [before]);
    }
    page.output = output;
    renderOutput();
    $('output-status').textContent = output.bytes.length > kShownBytes
      ? `The first ${formatBytes(kShownBytes)} of ${formatBytes(output.bytes.length)} are shown; ` +
        'Copy and Download take all of it.'
      : '';
    $('download').title = `Save as ${page.outputNames[output.style]}`;
    updateControls();
  }

  function cancel() {
    if (page.running) page.worker.postMessage({ type: 'cancel', id: page.running.id });
  }

  function updateControls() {
    const idle = page.ready && !page.running;
    const blocked = settingsProblem() !== null;
    for (const style of kStyles) $(style.id).disabled = !idle || blocked;
    $('file-button').disabled = !!page.running;
    $('edit-file').disabled = !!page.running;
    $('copy').disabled = !page.output;
    $('download').disabled = !page.output;
    changesSwitch.disabled = page.canMarkChanges === false;
  }

  // ---- the changes ----

  // The shown part of the output, with each change in it marked. A mark holds the text
  // it replaced in data-was, which the style sheet shows and says.
  function renderOutput() {
    const output = page.output;
    if (!output) return;
    const bytes = output.bytes;
    const shownEnd = Math.min(bytes.length, kShownBytes);
    if (!changesSwitch.checked || !output.changes || !output.input) {
      outputArea.replaceChildren(...inBlocks([decoder.decode(shownPart(bytes))]));
      renderSummary();
      return;
    }
    const parts = [];
    let at = 0;
    for (const change of output.changes) {
      if (change.outputOffset >= shownEnd) break;
      if (change.outputOffset > at) parts.push(decoder.decode(bytes.subarray(at, change.outputOffset)));
      const end = Math.min(change.outputOffset + change.outputLength, shownEnd);
      const mark = document.createElement('mark');
      mark.className = `change ${change.kind}`;
      mark.dataset.was = decoder.decode(
        output.input.subarray(change.inputOffset, change.inputOffset + change.inputLength));
      mark.tabIndex = -1;
      mark.textContent = decoder.decode(bytes.subarray(change.outputOffset, end));
      parts.push(mark);
      at = end;
    }
    if (at < shownEnd) parts.push(decoder.decode(bytes.subarray(at, shownEnd)));
    const first = parts.find((part) => typeof part !== 'string');
    if (first) first.tabIndex = 0;
    outputArea.replaceChildren(...inBlocks(parts));
    renderSummary();
  }

  // The parts of the shown output (strings, and marks, which are never cut) in blocks of
  // about kBlockChars. A block ends with a line end, so it looks, reads and copies as the
  // text does in one piece; each is sized by its lines until it is laid out.
  function inBlocks(parts) {
    const blocks = [];
    let block = null;
    let size = 0;
    let lines = 0;
    const add = (part, length, lineEnds) => {
      if (!block) {
        block = document.createElement('span');
        block.className = 'block';
        blocks.push(block);
      }
      block.append(part);
      size += length;
      lines += lineEnds;
    };
    const close = () => {
      block.style.containIntrinsicBlockSize = `auto ${Math.max(lines, 1) * kLineHeightEm}em`;
      block = null;
      size = 0;
      lines = 0;
    };
    for (const part of parts) {
      if (typeof part !== 'string') {
        add(part, part.textContent.length, countLineEnds(part.textContent));
        continue;
      }
      let text = part;
      for (;;) {
        const cut = text.indexOf('\n', Math.max(0, kBlockChars - size - 1));
        if (cut < 0) break;
        const head = text.slice(0, cut + 1);
        add(head, head.length, countLineEnds(head));
        close();
        text = text.slice(cut + 1);
      }
      if (text) add(text, text.length, countLineEnds(text));
    }
    if (block) close();
    return blocks;
  }

  function countLineEnds(text) {
    let n = 0;
    for (let at = text.indexOf('\n'); at >= 0; at = text.indexOf('\n', at + 1)) n += 1;
    return n;
  }

  function countChanges(output) {
    const counts = { replaced: 0, insertedWord: 0, insertedLine: 0 };
    for (const change of output.changes) {
      if (change.kind !== 'insertedLine') {
        counts[change.kind] += 1;
        continue;
      }
      let lines = 0;
      const end = change.outputOffset + change.outputLength;
      for (let i = change.outputOffset; i < end; i++) if (output.bytes[i] === 10) lines += 1;
      counts.insertedLine += Math.max(lines, 1);
    }
    return counts;
  }

  function renderSummary() {
    const summary = $('summary');
    const output = page.output;
    if (page.canMarkChanges === false) {
      summary.textContent = 'Changes are not available: this translator does not report them.';
      return;
    }
    if (!output || !changesSwitch.checked) {
      summary.textContent = '';
      return;
    }
    if (!output.changes) {
      // Asked for and not given: the translation failed.
      summary.textContent = output.changesAsked ? '' : `Changes are marked in texts up to ${formatBytes(kChangesLimit)}.`;
      return;
    }
    const counts = countChanges(output);
    const legend = (kind, text) => {
      const part = document.createElement('span');
      part.className = `legend ${kind}`;
      part.textContent = text;
      return part;
    };
    const parts = [
      counts.replaced && legend('replaced', `${plural(counts.replaced, 'word or phrase', 'words or phrases')} replaced`),
      counts.insertedWord && legend('insertedWord', `${plural(counts.insertedWord, 'word')} added`),
      counts.insertedLine && legend('insertedLine', `${plural(counts.insertedLine, 'line')} added`),
    ].filter(Boolean).flatMap((part, i) => (i === 0 ? [part] : [', ', part]));
    summary.replaceChildren(...parts, parts.length === 0 ? 'Nothing was changed.'
      : '. Point at a mark, or focus it and use the arrow keys, to see what it replaced.');
  }

  // The marks are one stop for the Tab key; the arrow keys move between them.
  function onOutputKey(event) {
    const mark = event.target.closest('mark.change');
    if (!mark) return;
    const marks = [...outputArea.querySelectorAll('mark.change')];
    const i = marks.indexOf(mark);
    const next = { ArrowRight: i + 1, ArrowDown: i + 1, ArrowLeft: i - 1, ArrowUp: i - 1,
                   Home: 0, End: marks.length - 1 }[event.key];
    if (next === undefined) return;
    event.preventDefault();
    const target = marks[Math.max(0, Math.min(marks.length - 1, next))];
    mark.tabIndex = -1;
    target.tabIndex = 0;
    target.focus();
  }

  // ---- input ----

  function isUtf8(bytes, cut) {
    try {
      new TextDecoder('utf-8', { fatal: true }).decode(bytes, { stream: cut });
      return true;
    } catch {
      return false;
    }
  }

  // What the translator will do with the input that its reader may not expect: the
  // Ctrl-Z ends it (endAt, -1 for none; unknown when the part seen holds none), NULs.
  function showInputNotices(utf8, length, endAt, hasNul) {
    const notes = [];
    if (!utf8) {
      notes.push('This file is not UTF-8 text: the preview shows its bytes as Windows-1252 ' +
                 'characters. It is translated byte for byte all the same.');
    }
    if (endAt >= 0 && length - endAt - 1 > 0) {
      notes.push(`The text ends at the Ctrl-Z, as in the desktop program; ${formatBytes(length - endAt - 1)} ` +
                 'after it are not translated.');
    }
    if (hasNul) {
      notes.push('The text holds NUL bytes, so it may not be a text file; they are translated ' +
                 'as any other character.');
    }
    const notice = $('input-notice');
    notice.replaceChildren(...notes.map((text) => {
      const p = document.createElement('p');
      p.textContent = text;
      return p;
    }));
    notice.hidden = notes.length === 0;
  }

  // Reads a chosen file to the worker while it is translated: its head (read when it was
  // chosen) at once, then the rest in the pieces that the file's stream gives, each moved
  // rather than copied, at most kReadAhead bytes ahead of what the worker reports done.
  // Reading here, the worker's translation never waits for its own turns of the event loop
  // to take more of the file, nor does it ever hold all of a long one. The pieces are not
  // looked at here: that would take the processor from the translation (scanFile does it
  // after). Stops when the translation ends, which may be at a Ctrl-Z before the end.
  async function sendFile(running, chosen) {
    const { file, head } = chosen;
    // The head moves to the worker, which gives it back with its answer (onTranslated): a
    // file is read once, however often it is translated.
    chosen.head = null;
    const post = (message) => page.worker.postMessage({ type: 'input', id: running.id, ...message },
                                                      message.chunk ? [message.chunk.buffer] : []);
    let at = 0;
    // Only a buffer of the piece's own can move; its length is taken before it does.
    const send = (piece, isHead = false) => {
      at += piece.length;
      post({ chunk: piece.byteLength === piece.buffer.byteLength ? piece : piece.slice(), head: isHead });
    };
    try {
      if (head) send(head, true);
      // The head was read when the file was chosen: a byte read now makes a file that has
      // changed or gone since fail, as the rest of a longer one does.
      const asChosen = file.slice(Math.max(file.size - 1, 0)).arrayBuffer().then(() => true, () => false);
      const reader = file.slice(at).stream().getReader();
      for (;;) {
        while (page.running === running && at - running.done > kReadAhead) {
          await new Promise((resolve) => { running.wake = resolve; });
        }
        const { done, value } = await reader.read();
        if (page.running !== running || done) break;
        send(value);
      }
      reader.cancel().catch(() => {});
      if (page.running !== running) return;
      if (!await asChosen) throw new Error('the file has changed');
      post({ end: true });
    } catch {
      if (page.running === running) post({ failed: true });
    }
  }

  // A file's first Ctrl-Z and whether a NUL comes before it, read once its translation is on
  // screen. null when it cannot be read.
  async function scanFile(file) {
    const reader = file.stream().getReader();
    let at = 0;
    let hasNul = false;
    try {
      for (;;) {
        const { done, value } = await reader.read();
        if (done) return { endAt: -1, length: file.size, hasNul };
        const piece = scanBytes(value, file.size, false);
        hasNul = hasNul || piece.hasNul;
        if (piece.endAt >= 0) {
          reader.cancel().catch(() => {});
          return { endAt: at + piece.endAt, length: file.size, hasNul };
        }
        at += value.length;
      }
    } catch {
      return null;
    }
  }

  // The start of a file, for the preview and the next translation.
  async function readHead(file) {
    return new Uint8Array(await file.slice(0, kHeadBytes).arrayBuffer());
  }

  function scanBytes(bytes, length, whole) {
    const z = bytes.indexOf(kCtrlZ);
    const translated = z < 0 ? bytes : bytes.subarray(0, z);
    return { endAt: z >= 0 || whole ? z : -1, length, hasNul: translated.includes(0) };
  }

  async function useFile(file) {
    if (!file) return;
    // Of a long file only the start is read now; the rest when it is translated.
    let head;
    try {
      head = await readHead(file);
    } catch (error) {
      setStatus(`${file.name}: File not found`);
      return;
    }
    const shown = head.subarray(0, kPreviewBytes);
    const cut = file.size > shown.length;
    const utf8 = isUtf8(shown, cut);
    const whole = head.length === file.size;
    page.file = { file, utf8, head, whole };
    inputArea.value = new TextDecoder(utf8 ? 'utf-8' : 'windows-1252').decode(shown);
    inputArea.readOnly = true;
    $('edit-file').hidden = false;
    $('input-status').textContent = `File ${file.name}: ${formatBytes(file.size)}` +
      (cut ? `, the first ${formatBytes(shown.length)} shown` : '') +
      '. The preview cannot be edited.';
    const scan = scanBytes(head, file.size, whole);
    showInputNotices(utf8, scan.length, scan.endAt, scan.hasNul);
    setStatus(`${file.name} is the input.`);
  }

  // The file's preview becomes typed text; the file is no longer the input.
  function editAsText() {
    if (!page.file) return;
    const { file, utf8 } = page.file;
    const shownLength = Math.min(file.size, kPreviewBytes);
    page.file = null;
    inputArea.readOnly = false;
    $('edit-file').hidden = true;
    onTyped();
    const parts = [`The preview of ${file.name} is now typed text: Convert translates what the box holds, not the file`];
    if (shownLength < file.size) parts.push(`, only the first ${formatBytes(shownLength)} of it`);
    if (!utf8) parts.push(', written as UTF-8');
    setStatus(`${parts.join('')}.`);
    inputArea.focus();
  }

  function onTyped() {
    if (page.file) return;
    const bytes = encoder.encode(inputArea.value);
    $('input-status').textContent = `Typed text: ${formatBytes(bytes.length)}`;
    const scan = scanBytes(bytes, bytes.length, true);
    showInputNotices(true, scan.length, scan.endAt, scan.hasNul);
    rememberText();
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

  function downloadOutput() {
    if (!page.output) return;
    if (!page.downloadUrl) {
      const file = new Blob([page.output.bytes], { type: 'application/octet-stream' });
      page.downloadUrl = URL.createObjectURL(file);
    }
    const link = document.createElement('a');
    link.href = page.downloadUrl;
    link.download = page.outputNames[page.output.style];
    link.click();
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
    restoreSettings();
    applyTheme();
    darkQuery.addEventListener('change', applyTheme);
    $('theme').addEventListener('click', toggleTheme);
    // Typing a seed, even the one there was, starts the next translation from it.
    seedField.addEventListener('input', () => {
      if (parseSeed(seedField.value) !== null) page.restart = true;
      checkSettings();
      saveSettings();
    });
    clockField.addEventListener('input', () => {
      checkSettings();
      saveSettings();
    });
    for (const control of [$('lf'), $('crlf'), continueSwitch]) control.addEventListener('change', saveSettings);
    changesSwitch.addEventListener('change', () => {
      saveSettings();
      renderOutput();
    });
    keepTextSwitch.addEventListener('change', () => {
      saveSettings();
      rememberText();
    });
    $('fix-clock').addEventListener('click', fixClock);
    checkSettings();
  }

  // Served over http(s), the page can be installed and opened offline; from disk it
  // needs neither.
  function setUpInstall() {
    if (!/^https?:$/.test(window.location.protocol) || !('serviceWorker' in navigator)) return;
    const manifest = document.createElement('link');
    manifest.rel = 'manifest';
    manifest.href = '@MANIFEST_NAME@';
    document.head.append(manifest);
    window.addEventListener('load', () => {
      navigator.serviceWorker.register('@SERVICE_WORKER_NAME@').catch(() => {
        // Without it the page works as it does from disk.
      });
    });
  }

  kStyles.forEach((style, index) => $(style.id).addEventListener('click', () => convert(index)));
  $('cancel').addEventListener('click', cancel);
  $('copy').addEventListener('click', copyOutput);
  $('download').addEventListener('click', downloadOutput);
  $('file-button').addEventListener('click', () => fileInput.click());
  $('edit-file').addEventListener('click', editAsText);
  fileInput.addEventListener('change', () => {
    useFile(fileInput.files[0]);
    fileInput.value = '';
  });
  inputArea.addEventListener('input', onTyped);
  outputArea.addEventListener('keydown', onOutputKey);
  // As in the desktop dialog, Enter with no control focused presses the default button.
  window.addEventListener('keydown', (event) => {
    if (event.key === 'Enter' && document.activeElement === document.body && !$('help-dialog').open) {
      event.preventDefault();
      convert(0);
    }
  });
  setUpDrop();
  setUpHelp();
  setUpSettings();
  onTyped();
  setUpInstall();
  startWorker();
})();
