// SPDX-License-Identifier: MIT
// The one file that knows the WebAssembly module's exports (web/web_api.h): sessions,
// one translation, the status numbers and their messages. verbalix.js builds the public
// interface on what this gives.
import createVerbalixModule from './verbalix_module.js';

// vxweb_status, by the names of the library's error codes.
const kCodes = ['ok', 'notEnoughMemory', 'ioError', 'cancelled', 'invalidArgument'];
const kStyles = { old: 0, modern: 1 };
const kRealClock = -1;

// The module, loaded once for every session. It runs one translation at a time: a
// translation suspended at a progress report (Asyncify) must be the one that resumes.
let loading = null;
let running = null; // the progress callback of the translation in the module
let queue = Promise.resolve();

// Runs job() (async) when the translations queued before it have finished.
function exclusive(job) {
  const turn = queue.then(job);
  queue = turn.catch(() => {});
  return turn;
}

function onTranslationProgress(done, total) {
  return running(done, total);
}

export function loadBinding() {
  if (!loading) {
    loading = createVerbalixModule({ onTranslationProgress }).then((vx) => ({
      newSession: (seed) => vx._vxweb_session_new(seed >>> 0),
      freeSession: (handle) => vx._vxweb_session_free(handle),
      message: (code) => vx.UTF8ToString(vx._vxweb_strerror(kCodes.indexOf(code))),
      translate: (handle, style, bytes, lf, clockHundredths, progress) =>
        translate(vx, handle, style, bytes, lf, clockHundredths, progress),
      exclusive,
    }));
    // A module that failed to load may load another time.
    loading.catch(() => { loading = null; });
  }
  return loading;
}

// Translates bytes (a Uint8Array) in a session; only inside exclusive(). progress(done, total) is asked after
// each piece of input and answers true to go on, false to cancel, or a Promise of that
// (the translation waits for it). Resolves to { code, output }: code 'ok' or an error
// code, output the bytes written (null when cancelled or for invalid arguments).
async function translate(vx, handle, style, bytes, lf, clockHundredths, progress) {
  const inputAt = vx._malloc(Math.max(bytes.length, 1));
  const resultAt = vx._malloc(8);
  if (!inputAt || !resultAt) {
    vx._free(inputAt);
    vx._free(resultAt);
    return { code: 'notEnoughMemory', output: null };
  }
  vx.HEAPU8.set(bytes, inputAt);
  running = progress;
  let status;
  try {
    status = await vx.ccall(
      'vxweb_translate', 'number',
      ['number', 'number', 'number', 'number', 'number', 'number', 'number', 'number'],
      [handle, kStyles[style], inputAt, bytes.length, lf ? 1 : 0,
        clockHundredths ?? kRealClock, resultAt, resultAt + 4],
      { async: true });
  } finally {
    running = null;
    vx._free(inputAt);
  }
  // The heap may have grown during the call: its views are taken afresh.
  const outAt = vx.HEAPU32[resultAt >> 2];
  const outLength = vx.HEAPU32[(resultAt >> 2) + 1];
  vx._free(resultAt);
  const output = outAt ? vx.HEAPU8.slice(outAt, outAt + outLength) : null;
  vx._vxweb_free(outAt);
  return { code: kCodes[status] ?? 'invalidArgument', output };
}
