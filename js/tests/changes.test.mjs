// SPDX-License-Identifier: MIT
// The installed package's changes: the translation is translate()'s, the spans are sorted
// and apart, and outside them the output holds the input as it was, byte for byte for
// bytes and character for character for a string (with characters of two, three and
// four bytes and of two UTF-16 code units).
import assert from 'node:assert/strict';
import test from 'node:test';
import { kit, megabyteText, verbalix } from './installed.mjs';

const { createSession } = verbalix;
const kinds = new Set(['replaced', 'insertedWord', 'insertedLine']);

// Walks the changes over output and input (strings or byte arrays) and checks that what
// lies between them is the same in both, up to the end of each.
function checkSpans(output, input, changes, what) {
  const same = (a, b) => (typeof a === 'string' ? a === b : Buffer.from(a).equals(Buffer.from(b)));
  let out = 0;
  let into = 0;
  for (const [i, c] of changes.entries()) {
    assert.ok(kinds.has(c.kind), `${what}: kind ${c.kind}`);
    assert.ok(c.outputOffset >= out && c.inputOffset >= into, `${what}: change ${i} out of order`);
    assert.ok(c.kind === 'replaced' || c.inputLength === 0, `${what}: an insertion took input`);
    assert.ok(same(output.slice(out, c.outputOffset), input.slice(into, c.inputOffset)),
              `${what}: before change ${i} the output is not the input`);
    out = c.outputOffset + c.outputLength;
    into = c.inputOffset + c.inputLength;
  }
  assert.ok(same(output.slice(out), input.slice(into)), `${what}: after the last change`);
}

test('the changes of a translation: where the output is not the input', async () => {
  const texts = {
    sample: kit.sampleText(),
    'generated text': megabyteText(),
    'paragraphs with LF': Buffer.from(kit.paragraphText(30).toString('latin1').replace(/\r\n/g, '\n'), 'latin1'),
  };
  for (const [name, text] of Object.entries(texts)) {
    for (const [style, options] of [['old', {}], ['modern', { clock: '08:15:00.00' }]]) {
      for (const lf of [false, true]) {
        const what = `${name}, ${style}, lf ${lf}`;
        const plain = await (await createSession({ seed: 11 })).translate(style, text, { ...options, lf });
        const { translation, changes } = await (await createSession({ seed: 11 }))
          .translateWithChanges(style, new Uint8Array(text), { ...options, lf });
        assert.ok(Buffer.from(translation).equals(Buffer.from(plain)), `${what}: not translate()'s`);
        assert.ok(changes.length > 0, `${what}: no changes`);
        checkSpans(translation, new Uint8Array(text), changes, what);
      }
    }
  }
});

test('the changes of a string are in string indices', async () => {
  const text = 'It was late. Caf\u00e9 \u2014 na\u00efve \u{1F600} you have my word.\r\n' +
    '\u{1F600}\u{1F600} It is the man, is it not? \u00c9t\u00e9.\r\n';
  for (const style of ['old', 'modern']) {
    const { translation, changes } = await (await createSession({ seed: 2 }))
      .translateWithChanges(style, text, { clock: '12:00:00.00' });
    assert.equal(translation, await (await createSession({ seed: 2 }))
      .translate(style, text, { clock: '12:00:00.00' }));
    checkSpans(translation, text, changes, style);
    assert.ok(changes.some((c) => c.kind === 'replaced' && c.inputOffset > text.indexOf('\u{1F600}')),
              `${style}: no replacement after the first four-byte character`);
  }
});
