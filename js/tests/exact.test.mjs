// SPDX-License-Identifier: MIT
// The installed package gives verbalix-cli's bytes: the sample and about 1 MB of
// generated text, both styles, several seeds and clocks, LF and CR LF, as bytes and as
// strings, and three translations in one session as one three-file program run.
import assert from 'node:assert/strict';
import test from 'node:test';
import { kit, megabyteText, streamOf, verbalix } from './installed.mjs';

const { createSession } = verbalix;
const texts = {
  'the sample': kit.sampleText(),
  'the sample with CR LF': kit.withCrLf(kit.sampleText()),
  '1 MB of generated text': megabyteText(),
  'nothing': Buffer.alloc(0),
};
// Old-fashioned translations draw from the seed, modern ones reseed from the clock.
const runs = [
  ...[0, 7, 4294967295].map((seed) => ({ style: 'old', seed })),
  ...['00:00:00.00', '08:15:00.00', '23:59:59.99'].map((clock) => ({ style: 'modern', clock })),
];

const same = (actual, expected, what) =>
  assert.ok(Buffer.from(actual).equals(expected), `${what}: not the bytes of verbalix-cli`);

test('each translation is byte for byte what verbalix-cli writes', async (t) => {
  const dir = kit.temporaryDirectory(t);
  for (const [name, text] of Object.entries(texts)) {
    for (const { style, seed = 0, clock } of runs) {
      for (const lf of [false, true]) {
        const what = `${name}, ${style}, seed ${seed}, clock ${clock}, lf ${lf}`;
        const [expected] = kit.cli(dir, style, [text], { seed, clock, lf });
        const session = await createSession({ seed });
        const options = { lf, ...(clock && { clock }) };
        const output = await session.translate(style, new Uint8Array(text), options);
        assert.ok(output instanceof Uint8Array, `${what}: bytes give bytes`);
        same(output, expected, what);
        session.close();
        // A Blob is read while it is translated, in the pieces its stream gives.
        const fromBlob = await createSession({ seed });
        same(await fromBlob.translate(style, new Blob([text]), options), expected, `${what}, from a Blob`);
        fromBlob.close();
        // A stream's pieces, of an odd size that no line nor block keeps to.
        const fromStream = await createSession({ seed });
        same(await fromStream.translate(style, streamOf(text, 1009), options), expected,
             `${what}, from a stream`);
        fromStream.close();
      }
    }
  }
});

test('a string gives the string of verbalix-cli\'s UTF-8 output', async (t) => {
  const dir = kit.temporaryDirectory(t);
  const text = `${kit.sampleText().toString('utf8')}Caf\u00e9 \u2014 na\u00efve \u{1F600}.\n`;
  for (const { style, seed = 0, clock } of runs) {
    const [expected] = kit.cli(dir, style, [Buffer.from(text, 'utf8')], { seed, clock });
    const session = await createSession({ seed });
    const output = await session.translate(style, text, clock ? { clock } : undefined);
    assert.equal(typeof output, 'string');
    assert.equal(output, expected.toString('utf8'), `${style} seed ${seed} clock ${clock}`);
  }
});

test('three translations in one session are one three-file program run', async (t) => {
  const dir = kit.temporaryDirectory(t);
  // The paragraphs end open, so the modern style carries its paragraph state over.
  const inputs = [kit.paragraphText(30), kit.sampleText(), megabyteText()];
  for (const { style, seed = 0, clock } of [{ style: 'old', seed: 5 },
    { style: 'modern', clock: '12:34:56.78' }]) {
    for (const lf of [false, true]) {
      const expected = kit.cli(dir, style, inputs, { seed, clock, lf });
      const session = await createSession({ seed });
      for (const [i, input] of inputs.entries()) {
        // The middle one as a Blob, the last as a stream: the run goes on across the forms.
        const text = [input, new Blob([input]), streamOf(input)][i];
        const output = await session.translate(style, text, { lf, ...(clock && { clock }) });
        same(output, expected[i], `${style}, lf ${lf}, file ${i + 1} of 3`);
      }
      session.close();
    }
  }
});
