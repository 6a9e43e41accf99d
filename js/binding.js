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
let reading = null; // the input of a translation that reads it as it goes (translateRead)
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

function onReadInput(address, size) {
  return reading(address, size);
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
    const settings = { onTranslationProgress, onReadInput, wasmBinary: wasmBinary(),
                       locateFile: (name) => name };
    loading = createVerbalixModule(settings).then((vx) => ({
      newSession: (seed) => vx._vxweb_session_new(seed >>> 0),
      freeSession: (handle) => vx._vxweb_session_free(handle),
      message: (code) => vx.UTF8ToString(vx._vxweb_strerror(kCodes.indexOf(code))),
      // The file the desktop program writes a style's translation to.
      outputName: (style) => vx.UTF8ToString(vx._vxweb_output_name(kStyles[style])),
      translate: (handle, style, bytes, lf, clockHundredths, progress, withChanges, into) =>
        translate(vx, handle, style, bytes, lf, clockHundredths, progress, withChanges, into),
      translateRead: (handle, style, reader, size, lf, clockHundredths, progress, into) =>
        translateRead(vx, handle, style, reader, size, lf, clockHundredths, progress, into),
      exclusive,
    }));
    // A module that failed to load may load another time.
    loading.catch(() => { loading = null; });
  }
  return loading;
}

// The session's lent translation at outAt (0 for none) copied out of the module, into the
// start of into (a Uint8Array, or null) when it fits, else into a new array; and the
// module's copy let go. Memory in use already takes the copy several times faster than
// fresh memory, whose every page the system must first zero and map.
function takeOutput(vx, handle, outAt, outLength, into) {
  let output = null;
  if (outAt) {
    const lent = vx.HEAPU8.subarray(outAt, outAt + outLength);
    if (into && into.length >= outLength) {
      output = into.subarray(0, outLength);
      output.set(lent);
    } else {
      output = lent.slice();
    }
  }
  vx._vxweb_release_output(handle);
  return output;
}

// Translates bytes (a Uint8Array) in a session; only inside exclusive(). progress(done,
// total) is asked after each piece of input and answers true to go on, false to cancel,
// or a Promise of that (the translation waits for it). Resolves to { code, output,
// changes }: code 'ok' or an error code, output the bytes written (null when cancelled or
// for invalid arguments; in into when it fits, see takeOutput), changes (when asked for,
// and only with 'ok') the spans of the output that differ from the input, in bytes.
async function translate(vx, handle, style, bytes, lf, clockHundredths, progress, withChanges,
                         into) {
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
  const output = takeOutput(vx, handle, outAt, outLength, into);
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

// EIO of the module's C library: input that cannot be read (a Blob gone or changed, a
// stream that fails or gives anything but bytes).
const kReadFailed = -5;

// Translates what a stream reader gives (a Blob's, say), read while the translation goes
// on, so that neither waits for the other nor is the whole input ever copied: as
// translate(), without changes; size is the input's, or null when it is not known. The
// module takes what has come at each read, and after each read the progress report waits
// until more has come or all is read. The reader is cancelled when the translation ends.
async function translateRead(vx, handle, style, reader, size, lf, clockHundredths, progress,
                             into) {
  const chunks = [];
  let ended = false;
  let failed = false;
  let arrived = null;
  const pumped = (async () => {
    try {
      for (;;) {
        const { done, value } = await reader.read();
        if (done) break;
        if (!(value instanceof Uint8Array)) throw new TypeError('a chunk that is not bytes');
        // The module takes a read of no bytes for the input's end.
        if (value.length === 0) continue;
        chunks.push(value);
        arrived?.();
      }
    } catch {
      failed = true;
    }
    ended = true;
    arrived?.();
  })();
  // null when a read now finds bytes or the end, else a Promise of that.
  const more = () => (chunks.length > 0 || ended ? null
    : new Promise((resolve) => { arrived = () => { arrived = null; resolve(); }; }));
  await more();
  const resultAt = vx._malloc(8);
  if (!resultAt) {
    reader.cancel().catch(() => {});
    return { code: 'notEnoughMemory', output: null };
  }
  reading = (address, room) => {
    if (chunks.length === 0) return failed || !ended ? kReadFailed : 0;
    let given = 0;
    while (given < room && chunks.length > 0) {
      const chunk = chunks[0];
      const n = Math.min(room - given, chunk.length);
      vx.HEAPU8.set(n === chunk.length ? chunk : chunk.subarray(0, n), address + given);
      given += n;
      if (n === chunk.length) chunks.shift();
      else chunks[0] = chunk.subarray(n);
    }
    return given;
  };
  running = (done) => {
    const answer = progress(done, size ?? done);
    const waiting = more();
    if (!waiting) return answer;
    return Promise.resolve(answer).then((goOn) => goOn && waiting.then(() => true));
  };
  let status;
  try {
    const args = [handle, kStyles[style], lf ? 1 : 0, clockHundredths ?? kRealClock, resultAt,
      resultAt + 4];
    status = await vx.ccall('vxweb_translate_read', 'number', args.map(() => 'number'), args,
                            { async: true });
  } finally {
    running = null;
    reading = null;
    reader.cancel().catch(() => {});
  }
  await pumped;
  const [outAt, outLength] = vx.HEAPU32.subarray(resultAt >> 2, (resultAt >> 2) + 2);
  vx._free(resultAt);
  const output = takeOutput(vx, handle, outAt, outLength, into);
  return { code: kCodes[status] ?? 'invalidArgument', output, changes: null };
}
