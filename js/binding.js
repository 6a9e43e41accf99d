// SPDX-License-Identifier: MIT
// The one file that knows the WebAssembly module's exports (web_api.h): sessions, one
// translation, the status numbers and their messages, the styles' file names. verbalix.js
// builds the public interface on what this gives.
import createVerbalixModule from './verbalix_module.js';
import wasmBase64 from './verbalix_wasm.js';

// vxweb_status, by the names of the library's error codes.
const kCodes = ['ok', 'notEnoughMemory', 'ioError', 'cancelled', 'invalidArgument'];
const kStyles = { old: 0, modern: 1 };
const kRealClock = -1;
// vxweb_change's kind, by the names the page and the other interfaces use.
const kChangeKinds = ['replaced', 'insertedWord', 'insertedLine'];
const kChangeWords = 5;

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

// The WebAssembly's bytes, handed to the loader so that it fetches nothing.
function wasmBinary() {
  const text = atob(wasmBase64);
  const bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i);
  return bytes;
}

export function loadBinding() {
  if (!loading) {
    // With the bytes given, the file's address is never used; without locateFile the
    // loader would make one from import.meta.url, which fails where that is a blob: URL.
    const settings = { onTranslationProgress, wasmBinary: wasmBinary(), locateFile: (name) => name };
    loading = createVerbalixModule(settings).then((vx) => ({
      newSession: (seed) => vx._vxweb_session_new(seed >>> 0),
      freeSession: (handle) => vx._vxweb_session_free(handle),
      message: (code) => vx.UTF8ToString(vx._vxweb_strerror(kCodes.indexOf(code))),
      // The file the desktop program writes a style's translation to.
      outputName: (style) => vx.UTF8ToString(vx._vxweb_output_name(kStyles[style])),
      translate: (handle, style, bytes, lf, clockHundredths, progress, withChanges) =>
        translate(vx, handle, style, bytes, lf, clockHundredths, progress, withChanges),
      exclusive,
    }));
    // A module that failed to load may load another time.
    loading.catch(() => { loading = null; });
  }
  return loading;
}

// Translates bytes (a Uint8Array) in a session; only inside exclusive(). progress(done,
// total) is asked after each piece of input and answers true to go on, false to cancel,
// or a Promise of that (the translation waits for it). Resolves to { code, output,
// changes }: code 'ok' or an error code, output the bytes written (null when cancelled or
// for invalid arguments), changes (when asked for, and only with 'ok') the spans of the
// output that differ from the input, in bytes.
async function translate(vx, handle, style, bytes, lf, clockHundredths, progress, withChanges) {
  const inputAt = vx._malloc(Math.max(bytes.length, 1));
  // out, out_len, changes, change_count
  const resultAt = vx._malloc(16);
  if (!inputAt || !resultAt) {
    vx._free(inputAt);
    vx._free(resultAt);
    return { code: 'notEnoughMemory', output: null };
  }
  vx.HEAPU8.set(bytes, inputAt);
  running = progress;
  let status;
  try {
    const args = [handle, kStyles[style], inputAt, bytes.length, lf ? 1 : 0,
      clockHundredths ?? kRealClock, resultAt, resultAt + 4];
    if (withChanges) args.push(resultAt + 8, resultAt + 12);
    status = await vx.ccall(withChanges ? 'vxweb_translate_with_changes' : 'vxweb_translate',
                            'number', args.map(() => 'number'), args, { async: true });
  } finally {
    running = null;
    vx._free(inputAt);
  }
  // The heap may have grown during the call: its views are taken afresh.
  const [outAt, outLength, changesAt, changeCount] = vx.HEAPU32.subarray(resultAt >> 2,
                                                                         (resultAt >> 2) + 4);
  vx._free(resultAt);
  const output = outAt ? vx.HEAPU8.slice(outAt, outAt + outLength) : null;
  vx._vxweb_release_output(handle);
  let changes = null;
  if (withChanges && changesAt) {
    const words = vx.HEAPU32.subarray(changesAt >> 2, (changesAt >> 2) + changeCount * kChangeWords);
    changes = [];
    for (let i = 0; i < words.length; i += kChangeWords) {
      changes.push({ outputOffset: words[i], outputLength: words[i + 1], inputOffset: words[i + 2],
                     inputLength: words[i + 3], kind: kChangeKinds[words[i + 4]] });
    }
    vx._vxweb_free(changesAt);
  }
  return { code: kCodes[status] ?? 'invalidArgument', output, changes };
}
