// SPDX-License-Identifier: MIT
// The Verbalix joke translator: the same bytes as verbalix-cli, in node and in browsers.

/** The two styles, as verbalix-cli names them. */
export type Style = 'old' | 'modern';
export declare const STYLES: readonly Style[];

/** Why a call failed, as the library names it. */
export type ErrorCode = 'invalidArgument' | 'notEnoughMemory' | 'ioError' | 'cancelled';

/**
 * A failed call. message is the documented message of the code ("Invalid argument",
 * "Not enough memory", "Input/Output error", "Cancelled"), reason says why ('' when the
 * message says all). A cancelled translation has the signal's reason as its cause.
 */
export declare class VerbalixError extends Error {
  readonly name: 'VerbalixError';
  readonly code: ErrorCode;
  readonly reason: string;
}

/** What translate() needs of an AbortSignal (the DOM's and node's both fit). */
export interface AbortSignalLike {
  readonly aborted: boolean;
  readonly reason?: unknown;
}

export interface TranslateOptions {
  /** LF line ends instead of CR LF (verbalix-cli --lf). */
  lf?: boolean;
  /** The time of day the modern style seeds from, 'HH:MM:SS.CC' (--clock); else now. */
  clock?: string;
  /** Aborting it cancels the translation; the session is then as it was before. */
  signal?: AbortSignalLike;
  /** Told after each piece of input is read: bytes done and in all. A throw cancels. */
  onProgress?: (done: number, total: number) => void;
}

/** The options of a translation whose result is bytes. */
export interface BytesTranslateOptions extends TranslateOptions {
  /**
   * Where to write the translation: when it fits, the result is into.subarray(0, length)
   * and into's other bytes are left as they were; else the result is a new array. Handing
   * the same array to one large translation after another saves the fresh memory that
   * each would take.
   */
  into?: Uint8Array;
}

/**
 * One span of the translation that differs from the text: offsets in bytes for bytes, in
 * string indices (UTF-16 code units) for a string. An insertion has inputLength 0 and
 * stands before the text at inputOffset.
 */
export interface Change {
  outputOffset: number;
  outputLength: number;
  inputOffset: number;
  inputLength: number;
  /** A word or phrase replaced; an interjection or hedge put in; a line put in. */
  kind: 'replaced' | 'insertedWord' | 'insertedLine';
}

/** translate()'s result and its changes, sorted and apart; outside them the text is kept. */
export interface Translation<T extends string | Uint8Array> {
  translation: T;
  changes: Change[];
}

export interface SessionOptions {
  /** The random state at the start, 0 to 4294967295 (--seed); default 0. */
  seed?: number;
}

/**
 * One run of verbalix-cli: the random state and the modern style's paragraph state carry
 * over from one translation to the next. One translation at a time.
 */
export interface Session {
  /** The translation of a string (UTF-8 inside), as verbalix-cli writes it. */
  translate(style: Style, text: string, options?: TranslateOptions): Promise<string>;
  /** The translation of bytes, as verbalix-cli writes it. */
  translate(style: Style, text: Uint8Array, options?: BytesTranslateOptions): Promise<Uint8Array>;
  /**
   * The translation of a Blob's bytes (a File, say), read while it is translated; one that
   * cannot be read is an 'ioError'.
   */
  translate(style: Style, text: Blob, options?: BytesTranslateOptions): Promise<Uint8Array>;
  /**
   * The translation of a stream's bytes, read while it is translated and cancelled when
   * the translation stops early; a stream that fails, or gives a chunk that is not a
   * Uint8Array, is an 'ioError'. onProgress's total is the bytes read so far.
   */
  translate(style: Style, text: ReadableStream<Uint8Array>, options?: BytesTranslateOptions):
    Promise<Uint8Array>;
  /** translate(), and where its result differs from the text. */
  translateWithChanges(style: Style, text: string, options?: TranslateOptions):
    Promise<Translation<string>>;
  translateWithChanges(style: Style, text: Uint8Array, options?: BytesTranslateOptions):
    Promise<Translation<Uint8Array>>;
  /** The same for a Blob or a stream, read whole first; offsets in bytes. */
  translateWithChanges(style: Style, text: Blob | ReadableStream<Uint8Array>,
                       options?: BytesTranslateOptions): Promise<Translation<Uint8Array>>;
  /** Ends the session; a running translation is cancelled. */
  close(): void;
  readonly closed: boolean;
}

/** A new session; rejects with VerbalixError 'invalidArgument' for a bad seed. */
export declare function createSession(options?: SessionOptions): Promise<Session>;
