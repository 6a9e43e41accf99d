// SPDX-License-Identifier: MIT
// The page's worker: the WebAssembly module and one session (one program run) in it.
// This script follows, in the same file, the module's loader (createVerbalixModule) and
// the module itself as kVerbalixWasmBase64: a worker started from a page on disk can
// fetch nothing.
//
// Page to worker: {type: 'newRun', seed}, {type: 'translate', id, style, input
// (ArrayBuffer or Blob), lf, clock (hundredths since midnight, or -1), progress, changes},
// {type: 'cancel'}.
// Worker to page: {type: 'ready', outputNames, changes (whether the module reports them)},
// {type: 'progress', id, done, total},
// {type: 'done', id, status, message, output (ArrayBuffer), ms (the module's time),
//  inputLength, endAt (the first Ctrl-Z, -1 for none), hasNul (a NUL before it),
//  and when changes were asked for and the module gives them: changes
//  ([{outputOffset, outputLength, inputOffset, inputLength, kind}], byte offsets) and
//  input (ArrayBuffer, the bytes the input offsets count in)},
// {type: 'failed', reason}.
'use strict';

(() => {
  // A running translation lets the event loop in this often, so that Cancel is seen.
  const kYieldEveryMs = 40;
  const kProgressEveryMs = 50;
  // vxweb_status values (web_api.h).
  const kStatusNotEnoughMemory = 1;
  const kStatusIoError = 2;
  const kStatusCancelled = 3;

  let vx = null;
  let session = 0;
  let running = null;  // { id, progress, cancelled, lastYield, lastReport }
  // Messages are handled one after another; a translation may wait for the module.
  let queue = null;

  // Lets the messages that are waiting run, then tells whether to go on.
  function yieldToMessages() {
    const current = running;
    return new Promise((resolve) => {
      const channel = new MessageChannel();
      channel.port1.onmessage = () => resolve(!current.cancelled);
      channel.port2.postMessage(null);
    });
  }

  function onTranslationProgress(done, total) {
    const now = performance.now();
    if (running.progress && (done === total || now - running.lastReport >= kProgressEveryMs)) {
      running.lastReport = now;
      postMessage({ type: 'progress', id: running.id, done, total });
    }
    if (running.cancelled) return false;
    if (now - running.lastYield < kYieldEveryMs) return true;
    running.lastYield = now;
    return yieldToMessages();
  }

  function newRun(seed) {
    if (session) vx._vxweb_session_free(session);
    session = vx._vxweb_session_new(seed >>> 0);
    if (!session) throw new Error('Not enough memory');
  }

  // The page's input: the bytes of typed text, or a File, read here.
  async function readInput(input) {
    return new Uint8Array(input instanceof Blob ? await input.arrayBuffer() : input);
  }

  function answer(request, status, output = new ArrayBuffer(0), ms = 0, extra = {}) {
    const message = status === 0 ? '' : vx.UTF8ToString(vx._vxweb_strerror(status));
    const transfer = [output];
    if (extra.input) transfer.push(extra.input);
    postMessage({ type: 'done', id: request.id, status, message, output, ms, ...extra }, transfer);
  }

  // The reader stops at the first Ctrl-Z; the page tells what that leaves out.
  function describeInput(input) {
    const endAt = input.indexOf(26);
    const read = endAt < 0 ? input : input.subarray(0, endAt);
    return { inputLength: input.length, endAt, hasNul: read.includes(0) };
  }

  // A module that reports changes has vxweb_translate_with_changes; one without is used
  // as it is, and the page says that it has no changes to show.
  const canReportChanges = () => typeof vx._vxweb_translate_with_changes === 'function';
  // vxweb_change's kind values (web_api.h), by name.
  const kChangeKinds = ['replaced', 'insertedWord', 'insertedLine'];

  // The module's list of count changes at address at: five 32-bit words each.
  function readChanges(at, count) {
    const words = vx.HEAPU32.subarray(at >> 2, (at >> 2) + 5 * count);
    const changes = new Array(count);
    for (let i = 0, w = 0; i < count; i++, w += 5) {
      changes[i] = { outputOffset: words[w], outputLength: words[w + 1], inputOffset: words[w + 2],
                     inputLength: words[w + 3], kind: kChangeKinds[words[w + 4]] };
    }
    return changes;
  }

  async function translate(request) {
    const now = performance.now();
    running = { id: request.id, progress: request.progress, cancelled: false,
                lastYield: now, lastReport: now };
    let input;
    try {
      input = await readInput(request.input);
    } catch (error) {
      // The file changed or went away since it was chosen.
      running = null;
      answer(request, kStatusIoError);
      return;
    }
    if (running.cancelled) {
      running = null;
      answer(request, kStatusCancelled);
      return;
    }
    const withChanges = request.changes && canReportChanges();
    const inputAt = vx._malloc(Math.max(input.length, 1));
    // The output's address and length, then those of the changes.
    const resultAt = vx._malloc(16);
    if (!inputAt || !resultAt) {
      vx._free(inputAt);
      vx._free(resultAt);
      running = null;
      answer(request, kStatusNotEnoughMemory);
      return;
    }
    vx.HEAPU8.set(input, inputAt);
    let status;
    const start = performance.now();
    try {
      const args = [session, request.style, inputAt, input.length, request.lf ? 1 : 0, request.clock,
                    resultAt, resultAt + 4, ...(withChanges ? [resultAt + 8, resultAt + 12] : [])];
      status = await vx.ccall(withChanges ? 'vxweb_translate_with_changes' : 'vxweb_translate', 'number',
                              args.map(() => 'number'), args, { async: true });
    } finally {
      running = null;
      vx._free(inputAt);
    }
    const ms = performance.now() - start;
    const [outAt, outLength, changesAt, changeCount] = vx.HEAPU32.subarray(resultAt >> 2, (resultAt >> 2) + 4);
    vx._free(resultAt);
    const output = vx.HEAPU8.slice(outAt, outAt + outLength).buffer;
    vx._vxweb_free(outAt);
    const extra = describeInput(input);
    // A failure gives no list, and the page shows no marks.
    if (withChanges && status === 0) {
      Object.assign(extra, { changes: changeCount ? readChanges(changesAt, changeCount) : [],
                             input: input.buffer });
    }
    if (withChanges) vx._vxweb_free(changesAt);
    answer(request, status, output, ms, extra);
  }

  function handle(message) {
    if (message.type === 'newRun') return newRun(message.seed);
    if (message.type === 'translate') return translate(message);
    return undefined;
  }

  const wasmBinary = Uint8Array.from(atob(kVerbalixWasmBase64), (c) => c.charCodeAt(0));
  const loaded = createVerbalixModule({ onTranslationProgress, wasmBinary }).then((module) => {
    vx = module;
    return [0, 1].map((style) => vx.UTF8ToString(vx._vxweb_output_name(style)));
  });

  queue = loaded.then((outputNames) => {
    if (!session) newRun(0);
    postMessage({ type: 'ready', outputNames, changes: canReportChanges() });
  });

  // A fault of the module while a suspended translation resumes surfaces here, outside
  // the queue; the page must hear of it rather than wait for that translation forever.
  self.addEventListener('unhandledrejection', (event) => {
    event.preventDefault();
    const error = event.reason;
    postMessage({ type: 'failed', reason: String(error && error.message || error) });
  });

  self.onmessage = (event) => {
    const message = event.data;
    if (message.type === 'cancel') {
      if (running && running.id === message.id) running.cancelled = true;
      return;
    }
    queue = queue.then(() => handle(message)).catch((error) => {
      postMessage({ type: 'failed', reason: String(error && error.message || error) });
    });
  };
})();
