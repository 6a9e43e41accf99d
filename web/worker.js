// SPDX-License-Identifier: MIT
// The page's worker: the npm package and one session (one program run) in it. The page is
// put together with this module and the package's linked into one script, the
// WebAssembly inside: a worker started from a page on disk can fetch nothing.
//
// Page to worker: {type: 'newRun', seed}, {type: 'translate', id, style (0 old, 1
// modern), input (an ArrayBuffer, or 'stream' for input that follows in 'input'
// messages), size (the input's bytes), lf, clock ('HH:MM:SS.CC', or null for the real
// one), progress, changes}, {type: 'input', id, chunk (a Uint8Array; head: true for the
// file's head, which the answer gives back) or end: true or failed: true}, {type: 'cancel',
// id}, {type: 'recycle', buffer (an ArrayBuffer: a translation's that the page no longer
// shows, for the next one to be written to)}.
// Worker to page: {type: 'ready', outputNames, changes (whether changes are reported)},
// {type: 'progress', id, done, total},
// {type: 'done', id, code ('ok' or the error's code), message (the error's, else ''),
//  output (a Uint8Array, maybe the start of a larger buffer), ms (the translation's own
//  time), and when changes were asked for and the translation succeeded, changes
//  ([{outputOffset, outputLength, inputOffset, inputLength, kind}], byte offsets into
//  output and input) and input (ArrayBuffer, the bytes that the input offsets count in),
//  head (the ArrayBuffer of the 'input' message marked head, unchanged) when there was one},
// {type: 'failed', reason}.
import { createSession, STYLES, VerbalixError } from 'verbalix';
import { loadBinding } from './binding.js';

const kProgressEveryMs = 50;
// What the worker translates once in each style right after the module has loaded (about
// 55 KB): the engine starts a WebAssembly module in quickly made code and optimises the
// functions that turn out hot in the background, but a call already running keeps the
// code it started with. Warmed up, a user's first large translation runs in the optimised
// code: a 20 MB file takes a tenth to a fifth less time. Much less text did not warm it.
const kWarmUpText = [
  'In the beginning the people went unto the market, and they said: we are going to buy the bread.\r\n',
  "My friend, you can't do that! It is a bad idea, and the boss will be angry with you today.\r\n",
  'The old man and his son walked to the river; they were tired, hungry and very poor.\n',
  '\r\n',
].join('').repeat(200);

let binding = null;
let session = null;
let running = null; // { id, controller }
// Messages are handled one after another; a translation waits for the module.
let queue = null;
let waiting = 0; // messages in the queue not yet handled
// The streams of the translations whose input comes in 'input' messages, by id: those
// are taken as they come, also while the translation waits in the queue or runs.
const inputs = new Map();
// The buffers of the file heads that came in 'input' messages, by id, for the answer to give
// back: the page keeps a chosen file's head for the next translation.
const heads = new Map();
// The buffer of a translation that the page has done with: the next translation is copied
// into it when it fits, which is several times faster than into fresh memory. Not kept
// for a translation that would use less than a quarter of it, nor for longer than
// kSpareKeptMs: it may be a few hundred megabytes that nothing else needs.
const kSpareKeptMs = 60 * 1000;
let spare = null;
let spareTimer = 0;

function keepSpare(buffer) {
  clearTimeout(spareTimer);
  spare = buffer;
  spareTimer = setTimeout(() => { spare = null; }, kSpareKeptMs);
}

function takeSpare(size) {
  clearTimeout(spareTimer);
  const buffer = spare;
  spare = null;
  return buffer && size * 4 >= buffer.byteLength ? new Uint8Array(buffer) : undefined;
}

async function newRun(seed) {
  session?.close();
  session = null;
  session = await createSession({ seed });
}

// The page's input: a stream of a file's pieces, or the bytes of typed text. A stream is
// translated as it comes, unless the changes are asked for: their input offsets need all
// of it here.
async function readInput(input, whole) {
  if (!(input instanceof ReadableStream)) return new Uint8Array(input);
  return whole ? new Uint8Array(await new Response(input).arrayBuffer()) : input;
}

// The stream that a translation's 'input' messages fill.
function openInput(id) {
  return new ReadableStream({
    start(controller) {
      inputs.set(id, controller);
    },
    cancel() {
      inputs.delete(id);
    },
  });
}

function takeInput({ id, chunk, head, end, failed }) {
  const controller = inputs.get(id);
  if (!controller) return;
  if (head) heads.set(id, chunk.buffer);
  if (chunk) {
    controller.enqueue(chunk);
    return;
  }
  inputs.delete(id);
  if (failed) controller.error(new Error('the file could not be read'));
  else if (end) controller.close();
}

function answer(request, code, output = null, extra = {}) {
  const bytes = output ?? new Uint8Array(0);
  const message = code === 'ok' ? '' : binding.message(code);
  // The head was only read from: the translation copied it into the module's memory.
  const head = heads.get(request.id);
  heads.delete(request.id);
  // The translation's buffer moves to the page uncopied, as the input and the head do when
  // they go back.
  const transfer = [bytes.buffer];
  if (extra.input) transfer.push(extra.input);
  if (head) transfer.push(head);
  postMessage({ type: 'done', id: request.id, code, message, output: bytes, ms: 0, ...extra,
                ...(head ? { head } : {}) }, transfer);
}

// The page paces a file's reading by these reports, and knows the size a stream has.
function progressReport(request) {
  let lastReport = performance.now();
  const total = request.size;
  return (done) => {
    if (!request.progress) return;
    const now = performance.now();
    if (done !== total && now - lastReport < kProgressEveryMs) return;
    lastReport = now;
    postMessage({ type: 'progress', id: request.id, done, total });
  };
}

async function translate(request) {
  const controller = new AbortController();
  running = { id: request.id, controller };
  try {
    let input;
    try {
      input = await readInput(request.input, request.changes);
    } catch {
      // The file changed or went away since it was chosen.
      answer(request, 'ioError');
      return;
    }
    if (controller.signal.aborted) {
      answer(request, 'cancelled');
      return;
    }
    const options = { lf: request.lf, signal: controller.signal, onProgress: progressReport(request),
                      into: takeSpare(request.size) };
    if (request.clock) options.clock = request.clock;
    const style = STYLES[request.style];
    let output = null;
    let changes = null;
    let code = 'ok';
    const start = performance.now();
    try {
      if (request.changes) {
        ({ translation: output, changes } = await session.translateWithChanges(style, input, options));
      } else {
        output = await session.translate(style, input, options);
      }
    } catch (error) {
      if (!(error instanceof VerbalixError)) throw error;
      code = error.code;
    }
    const ms = performance.now() - start;
    // A failure gives no list, and the page shows no marks.
    answer(request, code, output, { ms, ...(changes ? { changes, input: input.buffer } : {}) });
  } finally {
    running = null;
    // What still comes of the input is not needed any more.
    inputs.delete(request.id);
    heads.delete(request.id);
  }
}

// In a session of its own, closed after, so that the page's session and its random state
// are untouched; nothing is posted. One style per turn of the event loop, and no more once
// a message waits: a real request need not wait for all of it.
async function warmUp() {
  const text = new TextEncoder().encode(kWarmUpText);
  let scratch = null;
  try {
    scratch = await createSession();
    for (const style of STYLES) {
      await new Promise((resolve) => setTimeout(resolve, 0));
      if (waiting > 0) return;
      // A stream, as a chosen file is: its reading code gets warm too.
      const stream = new ReadableStream({
        start(controller) {
          controller.enqueue(text);
          controller.close();
        },
      });
      await scratch.translate(style, stream, { clock: '00:00:00.00' });
    }
  } catch {
    // Only a speed-up: whatever went wrong here, a real translation reports itself.
  } finally {
    scratch?.close();
  }
}

function handle(message) {
  if (message.type === 'newRun') return newRun(message.seed);
  if (message.type === 'translate') return translate(message);
  return undefined;
}

queue = loadBinding().then(async (loaded) => {
  binding = loaded;
  if (!session) await newRun(0);
  // The package always reports changes; the page also knows a translator that does not.
  postMessage({ type: 'ready', outputNames: STYLES.map((style) => binding.outputName(style)),
                changes: true });
}).then(warmUp);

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
    if (running && running.id === message.id) running.controller.abort();
    return;
  }
  if (message.type === 'input') {
    takeInput(message);
    return;
  }
  if (message.type === 'recycle') {
    keepSpare(message.buffer);
    return;
  }
  if (message.type === 'translate' && message.input === 'stream') message.input = openInput(message.id);
  waiting++;
  queue = queue.then(() => {
    waiting--;
    return handle(message);
  }).catch((error) => {
    postMessage({ type: 'failed', reason: String(error && error.message || error) });
  });
};
