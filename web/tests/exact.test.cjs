// SPDX-License-Identifier: MIT
// The page translates byte for byte as verbalix-cli does: the same seed, clock and line
// ends give the same output, read back from the download and from the output area, and
// consecutive translations in one page are consecutive jobs of one program run.
'use strict';

const assert = require('node:assert/strict');
const { test } = require('node:test');
const s = require('./support.cjs');

const texts = {
  sample: s.sampleText(),
  sampleCrLf: s.withCrLf(s.sampleText()),
  generated: s.generatedLines(),
  paragraphs: s.paragraphText(),
};

// One translation per row, each in a new run of its own seed.
const cases = [
  { text: 'sample', style: 'old', seed: 0 },
  { text: 'sample', style: 'modern', seed: 0, clock: '12:34:56.78' },
  { text: 'sampleCrLf', style: 'old', seed: 4294967295, lf: true },
  { text: 'sampleCrLf', style: 'modern', seed: 9, clock: '00:00:00.00', lf: true },
  { text: 'generated', style: 'old', seed: 1 },
  { text: 'generated', style: 'old', seed: 31337, lf: true },
  { text: 'generated', style: 'modern', seed: 1, clock: '23:59:59.99' },
  { text: 'generated', style: 'modern', seed: 2, clock: '07:08:09.10', lf: true },
  { text: 'paragraphs', style: 'old', seed: 123456789 },
  { text: 'paragraphs', style: 'modern', seed: 5, clock: '18:00:30.05' },
  { text: 'paragraphs', style: 'modern', seed: 5, clock: '18:00:30.05', lf: true },
];

test('one translation equals verbalix-cli, from the download and the output area', async (t) => {
  const dir = s.temporaryDirectory(t);
  const browser = await s.launchBrowser(t);
  const download = await s.allowDownloads(browser, dir);
  const page = await s.openPage(browser);
  for (const row of cases) {
    const label = JSON.stringify(row);
    const options = { seed: row.seed, clock: row.clock || '', lf: !!row.lf };
    await s.setSettings(page, options);
    await s.chooseFile(page, dir, `${row.text}.txt`, texts[row.text]);
    await s.convert(page, row.style);
    const [expected] = s.cli(dir, row.style, [texts[row.text]], options);
    const saved = await download(page);
    assert.equal(saved.name, row.style === 'old' ? 'OLDSTYLE.TMP' : 'MODERN.TMP', label);
    assert.ok(saved.bytes.equals(expected), `download differs: ${label}`);
    assert.ok((await s.shownOutput(page)).equals(expected), `output area differs: ${label}`);
  }
  assert.deepEqual(page.errors, []);
});

test('three translations in one page equal one verbalix-cli call with three files', async (t) => {
  const dir = s.temporaryDirectory(t);
  const browser = await s.launchBrowser(t);
  const download = await s.allowDownloads(browser, dir);
  const page = await s.openPage(browser);
  // The paragraph text ends inside a paragraph, so its caveat is owed to the next text.
  const inputs = [texts.paragraphs, texts.sample, texts.generated];
  for (const [style, options] of [['old', { seed: 77 }],
                                  ['modern', { seed: 77, clock: '12:00:00.00' }],
                                  ['modern', { seed: 3, clock: '09:30:15.42', lf: true }]]) {
    await s.setSettings(page, { clock: '', lf: false, ...options });
    const expected = s.cli(dir, style, inputs, options);
    for (const [i, input] of inputs.entries()) {
      await s.chooseFile(page, dir, `part${i}.txt`, input);
      await s.convert(page, style);
      assert.ok((await download(page)).bytes.equals(expected[i]),
                `translation ${i + 1} of ${style} ${JSON.stringify(options)}`);
    }
  }
  // New run starts over: the first text again gives the first output.
  await s.setSettings(page, { seed: 3 });
  await s.chooseFile(page, dir, 'again.txt', inputs[0]);
  await s.convert(page, 'modern');
  assert.ok((await download(page)).bytes.equals(s.cli(dir, 'modern', [inputs[0]],
    { seed: 3, clock: '09:30:15.42', lf: true })[0]));
  assert.deepEqual(page.errors, []);
});
