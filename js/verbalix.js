// SPDX-License-Identifier: MIT
// The Verbalix joke translator for JavaScript: the same bytes as verbalix-cli, from the
// translator compiled to WebAssembly (inside this package), in node and in browsers.
//
//   import { createSession } from 'verbalix';
//   const session = await createSession({ seed: 0 });
//   const text = await session.translate('old', 'It was late.');
//
// A session is one run of verbalix-cli: its random state (seeded as --seed) and the
// modern style's paragraph state carry over from one translation to the next.
import { loadBinding } from './binding.js';

export const STYLES = Object.freeze(['old', 'modern']);

const kMaxSeed = 0xffffffff;
const kOptionNames = new Set(['lf', 'clock', 'signal', 'onProgress', 'into']);
// A long translation lets the event loop in this often, so that an abort is seen and the
// program around it stays responsive.
const kYieldEveryMs = 40;

/** A failed call: code as the library names it, message its documented text, reason why. */
export class VerbalixError extends Error {
  constructor(code, message, reason = '', options = undefined) {
    super(message, options);
    this.name = 'VerbalixError';
    this.code = code;
    this.reason = reason;
  }
}

// The documented messages, for the errors found before the module is asked.
const kMessages = {
  invalidArgument: 'Invalid argument',
  cancelled: 'Cancelled',
  notEnoughMemory: 'Not enough memory',
};

function invalid(reason) {
  return new VerbalixError('invalidArgument', kMessages.invalidArgument, reason);
}

function cancelled(signal) {
  return new VerbalixError('cancelled', kMessages.cancelled, 'aborted', { cause: signal.reason });
}

// "HH:MM:SS.CC" as verbalix-cli's --clock takes it, in hundredths of a second since midnight.
function parseClock(clock) {
  const match = typeof clock === 'string' && /^(\d\d):(\d\d):(\d\d)\.(\d\d)$/.exec(clock);
  const [hour, minute, second, hundredths] = match ? match.slice(1).map(Number) : [];
  if (!match || hour > 23 || minute > 59 || second > 59) {
    throw invalid('clock must be HH:MM:SS.CC, hours 00 to 23, minutes and seconds 00 to 59');
  }
  return ((hour * 60 + minute) * 60 + second) * 100 + hundredths;
}

function checkOptions(options) {
  if (options === undefined) return {};
  if (options === null || typeof options !== 'object') throw invalid('options must be an object');
  for (const name of Object.keys(options)) {
    if (!kOptionNames.has(name)) throw invalid(`unknown option '${name}'`);
  }
  const { lf = false, clock, signal, onProgress, into } = options;
  if (typeof lf !== 'boolean') throw invalid('lf must be true or false');
  if (signal !== undefined && typeof signal?.aborted !== 'boolean') {
    throw invalid('signal must be an AbortSignal');
  }
  if (onProgress !== undefined && typeof onProgress !== 'function') {
    throw invalid('onProgress must be a function');
  }
  if (into !== undefined && !(into instanceof Uint8Array)) throw invalid('into must be a Uint8Array');
  return { lf, clock: clock === undefined ? undefined : parseClock(clock), signal, onProgress,
           into: into ?? null };
}

const encoder = new TextEncoder();
const decoder = new TextDecoder();

// Frees the module's session of a Session that was dropped without close().
const finalizer = typeof FinalizationRegistry === 'function'
  ? new FinalizationRegistry(({ binding, handle }) => binding.freeSession(handle))
  : null;

class Session {
  #binding;
  #handle; // 0 once closed
  #busy = false;
  #closeAfterRun = 0; // the handle to free when the running translation ends
  #failure = null; // what onProgress threw during the running translation

  constructor(binding, handle) {
    this.#binding = binding;
    this.#handle = handle;
    finalizer?.register(this, { binding, handle }, this);
  }

  /** Whether close() was called. */
  get closed() {
    return this.#handle === 0;
  }

  /** Ends the session; a translation running in it is cancelled first. */
  close() {
    if (this.#handle === 0) return;
    finalizer?.unregister(this);
    const handle = this.#handle;
    this.#handle = 0;
    // A running translation still uses the module's session: it is freed after it.
    if (this.#busy) this.#closeAfterRun = handle;
    else this.#binding.freeSession(handle);
  }

  /**
   * The translation of text in style ('old' or 'modern'), as verbalix-cli writes it: a
   * string for a string (UTF-8 inside), a Uint8Array for bytes, a Blob (such as a File)
   * or a ReadableStream of Uint8Array chunks, both read while they are translated. With
   * options.into (a Uint8Array; not for a string) the bytes are written to its start when
   * they fit, and the result is that part of it; else the result is a new array.
   */
  async translate(style, text, options) {
    return (await this.#run(style, text, options, false)).translation;
  }

  /**
   * { translation, changes }: translate()'s result and the spans of it that differ from
   * the text, sorted and not overlapping, as { outputOffset, outputLength, inputOffset,
   * inputLength, kind } ('replaced', 'insertedWord' or 'insertedLine'); offsets in bytes
   * for bytes, a Blob and a stream (read whole first), in string indices (UTF-16 code
   * units) for a string.
   */
  async translateWithChanges(style, text, options) {
    return this.#run(style, text, options, true);
  }

  async #run(style, text, options, withChanges) {
    if (this.#handle === 0) throw invalid('the session is closed');
    if (!STYLES.includes(style)) throw invalid("style must be 'old' or 'modern'");
    const asString = typeof text === 'string';
    const asBlob = typeof Blob === 'function' && text instanceof Blob;
    const asStream = typeof ReadableStream === 'function' && text instanceof ReadableStream;
    if (!asString && !asBlob && !asStream && !(text instanceof Uint8Array)) {
      throw invalid('text must be a string, a Uint8Array, a Blob or a ReadableStream');
    }
    const { lf, clock, signal, onProgress, into } = checkOptions(options);
    if (asString && into) throw invalid('into is for bytes, a Blob or a stream: a string gives a string');
    if (this.#busy) throw invalid('session in use');
    if (asStream && text.locked) throw invalid('the stream is being read already');
    if (signal?.aborted) throw cancelled(signal);
    let bytes = asString ? encoder.encode(text) : text;
    // A stream is taken at once, so that another call cannot read it meanwhile.
    let reader = asStream && !withChanges ? text.getReader() : null;

    this.#busy = true;
    try {
      // The changes' input offsets need the whole input at hand.
      if ((asBlob || asStream) && withChanges) bytes = await readWhole(text, this.#binding);
      const { code, output, changes } = await this.#binding.exclusive(() => {
        if (signal?.aborted || this.#handle === 0) {
          reader?.cancel().catch(() => {});
          return { code: 'cancelled', output: null };
        }
        const progress = this.#progress(signal, onProgress);
        if (bytes instanceof Uint8Array) {
          return this.#binding.translate(this.#handle, style, bytes, lf, clock, progress,
                                         withChanges, into);
        }
        reader ??= bytes.stream().getReader();
        return this.#binding.translateRead(this.#handle, style, reader, asBlob ? bytes.size : null,
                                           lf, clock, progress, into);
      });
      if (this.#failure) throw this.#failure;
      if (code === 'cancelled') {
        throw signal?.aborted ? cancelled(signal) : invalid('the session is closed');
      }
      if (code !== 'ok') throw new VerbalixError(code, this.#binding.message(code));
      if (!asString) return { translation: output, changes };
      return { translation: decoder.decode(output),
               changes: changes && inStringIndices(changes, bytes, output) };
    } finally {
      this.#failure = null;
      this.#busy = false;
      if (this.#closeAfterRun) {
        this.#binding.freeSession(this.#closeAfterRun);
        this.#closeAfterRun = 0;
      }
    }
  }

  // The module's progress report: tells onProgress, stops for an abort, a close or a
  // failing onProgress, and now and then lets the event loop run.
  #progress(signal, onProgress) {
    let lastYield = Date.now();
    return (done, total) => {
      try {
        onProgress?.(done, total);
      } catch (error) {
        this.#failure = error;
        return false;
      }
      if (signal?.aborted || this.#handle === 0) return false;
      const now = Date.now();
      if (now - lastYield < kYieldEveryMs) return true;
      lastYield = now;
      return nextTask().then(() => !(signal?.aborted || this.#handle === 0));
    };
  }
}

// A Blob's or a stream's bytes; a stream whose chunks are not all bytes cannot be read.
async function readWhole(source, binding) {
  const isBlob = source instanceof Blob;
  try {
    return new Uint8Array(await (isBlob ? source : new Response(source)).arrayBuffer());
  } catch (error) {
    throw new VerbalixError('ioError', binding.message('ioError'),
                            `the ${isBlob ? 'Blob' : 'stream'} could not be read`, { cause: error });
  }
}

// The changes with their byte offsets turned into indices of the strings that the UTF-8
// input and output decode to.
function inStringIndices(changes, input, output) {
  const outputAt = stringIndices(output, changes.flatMap((c) => [c.outputOffset,
    c.outputOffset + c.outputLength]));
  const inputAt = stringIndices(input, changes.flatMap((c) => [c.inputOffset,
    c.inputOffset + c.inputLength]));
  return changes.map((c) => {
    const outputOffset = outputAt.get(c.outputOffset);
    const inputOffset = inputAt.get(c.inputOffset);
    return { outputOffset, outputLength: outputAt.get(c.outputOffset + c.outputLength) - outputOffset,
             inputOffset, inputLength: inputAt.get(c.inputOffset + c.inputLength) - inputOffset,
             kind: c.kind };
  });
}

// For each byte offset of UTF-8 bytes, the UTF-16 index it falls on: a code point of four
// bytes is two code units, a shorter one one.
function stringIndices(bytes, offsets) {
  const wanted = [...new Set(offsets)].sort((a, b) => a - b);
  const indices = new Map();
  let units = 0;
  let at = 0;
  for (const offset of wanted) {
    for (; at < offset; at++) {
      const byte = bytes[at];
      if ((byte & 0xc0) !== 0x80) units += byte >= 0xf0 ? 2 : 1;
    }
    indices.set(offset, units);
  }
  return indices;
}

// A Promise that settles after the tasks waiting now (timers, messages, I/O) have run.
function nextTask() {
  if (typeof setImmediate === 'function') return new Promise((resolve) => setImmediate(resolve));
  return new Promise((resolve) => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => {
      channel.port1.close();
      resolve();
    };
    channel.port2.postMessage(null);
  });
}

/** A new session whose random state starts at seed (0 to 4294967295, default 0). */
export async function createSession(options = {}) {
  if (options === null || typeof options !== 'object') throw invalid('options must be an object');
  for (const name of Object.keys(options)) {
    if (name !== 'seed') throw invalid(`unknown option '${name}'`);
  }
  const { seed = 0 } = options;
  if (!Number.isInteger(seed) || seed < 0 || seed > kMaxSeed) {
    throw invalid('seed must be an integer from 0 to 4294967295');
  }
  const binding = await loadBinding();
  const handle = binding.newSession(seed);
  if (!handle) throw new VerbalixError('notEnoughMemory', kMessages.notEnoughMemory);
  return new Session(binding, handle);
}
