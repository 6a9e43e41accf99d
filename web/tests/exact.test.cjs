// SPDX-License-Identifier: MIT
// The page translates byte for byte as verbalix-cli does: the same seed, clock and line
// ends give the same output, read back from the download and from the output area; with
// Continue on, consecutive translations in one page are consecutive jobs of one program
// run, and without it each is the first job of a run from the seed.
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

// One translation per row, each the first of a run from its seed (Continue is off).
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

test('with Continue on, three translations in one page equal one verbalix-cli call with three files', async (t) => {
  const dir = s.temporaryDirectory(t);
  const browser = await s.launchBrowser(t);
  const download = await s.allowDownloads(browser, dir);
  const page = await s.openPage(browser);
  // The paragraph text ends inside a paragraph, so its caveat is owed to the next text.
  const inputs = [texts.paragraphs, texts.sample, texts.generated];
  for (const [style, options] of [['old', { seed: 77 }],
                                  ['modern', { seed: 77, clock: '12:00:00.00' }],
                                  ['modern', { seed: 3, clock: '09:30:15.42', lf: true }]]) {
    await s.setSettings(page, { clock: '', lf: false, continueRun: true, ...options });
    const expected = s.cli(dir, style, inputs, options);
    for (const [i, input] of inputs.entries()) {
      await s.chooseFile(page, dir, `part${i}.txt`, input);
      await s.convert(page, style);
      assert.ok((await download(page)).bytes.equals(expected[i]),
                `translation ${i + 1} of ${style} ${JSON.stringify(options)}`);
    }
  }
  // Retyping the seed it has starts the run over: the first text again gives the first
  // output, and then the run goes on.
  const again = s.cli(dir, 'old', inputs.slice(0, 2), { seed: 3, lf: true });
  await s.setSettings(page, { seed: 3 });
  await s.chooseFile(page, dir, 'again.txt', inputs[0]);
  await s.convert(page, 'old');
  assert.ok((await download(page)).bytes.equals(again[0]), 'after the seed was retyped');
  await s.chooseFile(page, dir, 'next.txt', inputs[1]);
  await s.convert(page, 'old');
  assert.ok((await download(page)).bytes.equals(again[1]), 'the run goes on');

  // Continue off: every translation starts from the seed, so the same text gives the same.
  await s.setSettings(page, { continueRun: false });
  for (let i = 0; i < 2; i++) {
    await s.convert(page, 'old');
    assert.ok((await download(page)).bytes.equals(s.cli(dir, 'old', [inputs[1]], { seed: 3, lf: true })[0]),
              `translation ${i + 1} with Continue off`);
  }
  assert.deepEqual(page.errors, []);
});
