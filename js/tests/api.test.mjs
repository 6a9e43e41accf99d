// SPDX-License-Identifier: MIT
// The installed package's interface: bad arguments give the documented errors, an abort
// (or a failing progress callback) leaves the session as it was, progress is reported,
// a session runs one translation at a time, and `import 'verbalix'` works by name.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import test from 'node:test';
import { kit, megabyteText, project, streamOf, verbalix } from './installed.mjs';

const { createSession, STYLES, VerbalixError } = verbalix;
const big = megabyteText();

// Rejects with a VerbalixError of this code and reason, with the code's documented message.
async function refused(promise, code, reason) {
  const messages = { invalidArgument: 'Invalid argument', cancelled: 'Cancelled' };
  await assert.rejects(promise, (error) => {
    assert.ok(error instanceof VerbalixError && error instanceof Error, String(error));
    assert.equal(error.name, 'VerbalixError');
    assert.deepEqual({ code: error.code, message: error.message, reason: error.reason },
                     { code, message: messages[code], reason });
    return true;
  });
}

test('bad arguments are refused with the reason', async () => {
  const clockReason = 'clock must be HH:MM:SS.CC, hours 00 to 23, minutes and seconds 00 to 59';
  const seedReason = 'seed must be an integer from 0 to 4294967295';
  const session = await createSession();
  const lockedStream = streamOf(Buffer.from('x'));
  lockedStream.getReader();
  const cases = [
    [() => session.translate('klingon', 'x'), "style must be 'old' or 'modern'"],
    [() => session.translate(undefined, 'x'), "style must be 'old' or 'modern'"],
    [() => session.translate('old', 42), 'text must be a string, a Uint8Array, a Blob or a ReadableStream'],
    [() => session.translate('old', [72, 105]), 'text must be a string, a Uint8Array, a Blob or a ReadableStream'],
    [() => session.translate('old', new ArrayBuffer(2)), 'text must be a string, a Uint8Array, a Blob or a ReadableStream'],
    [() => session.translate('old', null), 'text must be a string, a Uint8Array, a Blob or a ReadableStream'],
    [() => session.translate('old', lockedStream), 'the stream is being read already'],
    [() => session.translate('old', 'x', 'lf'), 'options must be an object'],
    [() => session.translate('old', 'x', { colour: true }), "unknown option 'colour'"],
    [() => session.translate('old', 'x', { lf: 'yes' }), 'lf must be true or false'],
    [() => session.translate('modern', 'x', { clock: '8:15:00.00' }), clockReason],
    [() => session.translate('modern', 'x', { clock: '24:00:00.00' }), clockReason],
    [() => session.translate('modern', 'x', { clock: '12:60:00.00' }), clockReason],
    [() => session.translate('modern', 'x', { clock: '12:00:60.00' }), clockReason],
    [() => session.translate('modern', 'x', { clock: '12:00:00.0' }), clockReason],
    [() => session.translate('modern', 'x', { clock: '12:00:00.000' }), clockReason],
    [() => session.translate('modern', 'x', { clock: 800 }), clockReason],
    [() => session.translate('old', 'x', { signal: new AbortController() }),
      'signal must be an AbortSignal'],
    [() => session.translate('old', 'x', { onProgress: 'yes' }), 'onProgress must be a function'],
    [() => session.translate('old', Buffer.from('x'), { into: new ArrayBuffer(8) }), 'into must be a Uint8Array'],
    [() => session.translate('old', 'x', { into: new Uint8Array(8) }),
      'into is for bytes, a Blob or a stream: a string gives a string'],
    [() => createSession({ seed: -1 }), seedReason],
    [() => createSession({ seed: 2 ** 32 }), seedReason],
    [() => createSession({ seed: 1.5 }), seedReason],
    [() => createSession({ seed: '3' }), seedReason],
    [() => createSession({ sed: 3 }), "unknown option 'sed'"],
    [() => createSession(7), 'options must be an object'],
  ];
  for (const [call, reason] of cases) await refused(call(), 'invalidArgument', reason);
  // Nothing of that touched the session.
  const fresh = await createSession();
  assert.equal(await session.translate('old', kit.sampleText().toString()),
               await fresh.translate('old', kit.sampleText().toString()));
  assert.deepEqual(STYLES, ['old', 'modern']);
});

test('a closed session refuses to translate; closing twice is harmless', async () => {
  const session = await createSession();
  session.close();
  session.close();
  assert.equal(session.closed, true);
  await refused(session.translate('old', 'x'), 'invalidArgument', 'the session is closed');

  // Closing while a translation runs cancels it; other sessions go on.
  const other = await createSession({ seed: 6 });
  const closing = await createSession({ seed: 6 });
  const running = closing.translate('old', Buffer.concat(Array(24).fill(big)));
  setTimeout(() => closing.close(), 1);
  await refused(running, 'invalidArgument', 'the session is closed');
  const fresh = await createSession({ seed: 6 });
  assert.equal(await other.translate('old', 'It was late.\n'),
               await fresh.translate('old', 'It was late.\n'));
});

test('the form of the text is the form of the result', async () => {
  const session = await createSession();
  assert.equal(typeof await session.translate('old', 'It was late.\n'), 'string');
  const fromBuffer = await session.translate('old', Buffer.from('It was late.\n'));
  assert.ok(fromBuffer instanceof Uint8Array);
  assert.ok(await session.translate('old', new Blob(['It was late.\n'])) instanceof Uint8Array);
  assert.ok(await session.translate('old', streamOf(Buffer.from('It was late.\n'))) instanceof Uint8Array);
  assert.equal(typeof await session.translate('old', ''), 'string');
});

test('a translation goes into the array handed over when it fits, else into a new one', async () => {
  const text = Buffer.concat(Array(3).fill(big));
  const expected = await (await createSession({ seed: 4 })).translate('old', text);
  const forms = [['bytes', () => text], ['a Blob', () => new Blob([text])],
    ['a stream', () => streamOf(text)]];
  for (const [form, input] of forms) {
    const into = new Uint8Array(expected.length + 3).fill(0xee);
    const fits = await (await createSession({ seed: 4 })).translate('old', input(), { into });
    assert.equal(fits.buffer, into.buffer, form);
    assert.equal(fits.byteOffset, 0, form);
    assert.ok(Buffer.from(fits).equals(Buffer.from(expected)), form);
    assert.deepEqual([...into.subarray(expected.length)], [0xee, 0xee, 0xee], `${form}: the rest is kept`);

    const small = new Uint8Array(expected.length - 1);
    const fresh = await (await createSession({ seed: 4 })).translate('old', input(), { into: small });
    assert.notEqual(fresh.buffer, small.buffer, form);
    assert.ok(Buffer.from(fresh).equals(Buffer.from(expected)), form);
    assert.ok(small.every((byte) => byte === 0), `${form}: an array too small is not written`);
  }
  const into = new Uint8Array(expected.length);
  const { translation } = await (await createSession({ seed: 4 })).translateWithChanges('old', text, { into });
  assert.equal(translation.buffer, into.buffer);
  assert.ok(Buffer.from(translation).equals(Buffer.from(expected)));
});

// Each way of stopping a translation, after which the session must go on as if the
// stopped translation had never been asked for: its random state (old style) and its
// paragraph state (modern style, the paragraph text ends inside a paragraph).
const stops = [
  ['a signal aborted before the call', (controller) => {
    controller.abort();
    return {};
  }, 'cancelled'],
  ['an abort from the progress callback', (controller) => ({
    onProgress: () => controller.abort(),
  }), 'cancelled'],
  ['an abort from a timer while it runs', (controller) => {
    setTimeout(() => controller.abort(), 1);
    return {};
  }, 'cancelled'],
  ['a progress callback that throws', () => ({
    onProgress: () => { throw new RangeError('enough'); },
  }), 'thrown'],
];

test('a stopped translation leaves the session as it was', async (t) => {
  const first = kit.paragraphText(25);
  const after = kit.sampleText();
  // Long enough that it is still running when the timer fires; a Blob or a stream is read
  // meanwhile.
  const long = Buffer.concat(Array(24).fill(big));
  const forms = { 'bytes': () => long, 'a Blob': () => new Blob([long]), 'a stream': () => streamOf(long) };
  for (const [how, stop, outcome] of stops) {
    for (const [style, seed, clock] of [['old', 9, undefined], ['modern', 0, '10:00:00.00']]) {
      for (const form of Object.keys(forms)) {
        await t.test(`${how}, ${style}, ${form}`, async () => {
          const options = clock ? { clock } : {};
          const reference = await createSession({ seed });
          await reference.translate(style, first, options);
          const expected = await reference.translate(style, after, options);

          const session = await createSession({ seed });
          await session.translate(style, first, options);
          const controller = new AbortController();
          const stopped = session.translate(style, forms[form](),
                                            { ...options, signal: controller.signal, ...stop(controller) });
          if (outcome === 'cancelled') {
            await refused(stopped, 'cancelled', 'aborted');
            await stopped.catch((error) => assert.equal(error.cause, controller.signal.reason));
          } else {
            await assert.rejects(stopped, { name: 'RangeError', message: 'enough' });
          }
          assert.ok(Buffer.from(await session.translate(style, after, options)).equals(expected));
        });
      }
    }
  }
});

test('progress goes up to the whole input, of bytes, of a Blob and of a stream', async () => {
  for (const text of [big, new Blob([big]), streamOf(big)]) {
    const session = await createSession();
    const reports = [];
    await session.translate('old', text, { onProgress: (done, total) => reports.push([done, total]) });
    assert.ok(reports.length > 1, `${reports.length} reports`);
    for (const [i, [done, total]] of reports.entries()) {
      // A stream's length is not known before its end.
      assert.equal(total, text instanceof ReadableStream ? done : big.length);
      assert.ok(done <= total && (i === 0 || done >= reports[i - 1][0]), `report ${i}: ${done}`);
    }
    assert.equal(reports.at(-1)[0], big.length);
  }
});

test('a Blob or a stream that cannot be read to its end is an I/O error, with and without changes', async () => {
  // As a File does when it is changed or removed after it was chosen.
  class FailingBlob extends Blob {
    stream() {
      return new ReadableStream({
        start(controller) {
          controller.enqueue(new TextEncoder().encode('It was late.\r\n'));
          controller.error(new Error('the file is gone'));
        },
      });
    }

    arrayBuffer() {
      return Promise.reject(new Error('the file is gone'));
    }
  }
  // A stream of the same kind, and one that gives something other than bytes.
  const failing = () => new FailingBlob(['x']).stream();
  const notBytes = () => new ReadableStream({
    start(controller) {
      controller.enqueue(new TextEncoder().encode('It was late.\r\n'));
      controller.enqueue('and then');
      controller.close();
    },
  });
  const session = await createSession();
  for (const input of [() => new FailingBlob(['x']), failing, notBytes]) {
    for (const call of [() => session.translate('old', input()),
      () => session.translateWithChanges('old', input())]) {
      await assert.rejects(call(), { name: 'VerbalixError', code: 'ioError', message: 'Input/Output error' });
    }
  }
  assert.equal(typeof await session.translate('old', 'It was late.\n'), 'string');
});

test('a session translates one text at a time; sessions run side by side', async () => {
  const session = await createSession({ seed: 4 });
  const running = session.translate('old', big);
  await refused(session.translate('old', 'x'), 'invalidArgument', 'session in use');
  // A stream is taken by the first call, even while it waits for its turn.
  const line = Buffer.from('It was late.\r\n');
  const stream = streamOf(line);
  const [one, other, third] = await Promise.all([createSession(), createSession(), createSession()]);
  const first = one.translate('old', stream);
  await refused(other.translate('old', stream), 'invalidArgument', 'the stream is being read already');
  assert.ok(Buffer.from(await first).equals(Buffer.from(await third.translate('old', line))));
  const expected = await (await createSession({ seed: 4 })).translate('old', big);
  assert.ok(Buffer.from(await running).equals(Buffer.from(expected)));

  // Two sessions at once give what each gives alone.
  const seeds = [1, 2];
  const alone = [];
  for (const seed of seeds) alone.push(await (await createSession({ seed })).translate('old', big));
  const sessions = await Promise.all(seeds.map((seed) => createSession({ seed })));
  const together = await Promise.all(sessions.map((s) => s.translate('old', big)));
  together.forEach((output, i) => assert.ok(Buffer.from(output).equals(Buffer.from(alone[i]))));
});

test('`import "verbalix"` in a project resolves the installed package', () => {
  const program = "import { createSession } from 'verbalix';" +
    "const s = await createSession({ seed: 3 });" +
    "process.stdout.write(await s.translate('old', 'It was late. You have my word.\\n'));";
  const run = spawnSync(process.execPath, ['--input-type=module', '-e', program],
                        { cwd: project, encoding: 'utf8' });
  assert.equal(run.status, 0, run.stderr);
  const dir = kit.temporaryDirectory({ after: (f) => process.on('exit', f) });
  const [expected] = kit.cli(dir, 'old', [Buffer.from('It was late. You have my word.\n')], { seed: 3 });
  assert.equal(run.stdout, expected.toString());
});
