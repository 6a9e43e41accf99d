// SPDX-License-Identifier: MIT
// The marks of what the translator changed: the unmarked text with what the marks
// replaced rebuilds the input, and with the marks themselves the output, as verbalix-cli
// writes it; how the page shows a list of changes (offsets in bytes, not characters), says
// them to a screen reader and counts them; and the switch that turns them off.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { test } = require('node:test');
const s = require('./support.cjs');

const rebuilt = (parts) => ({
  output: parts.map((p) => p.text).join(''),
  input: parts.map((p) => (p.kind === null ? p.text : p.was)).join(''),
});

// The page hears that its translator is loaded only after its first request, as when a
// button is pressed as soon as it works.
function holdReady(page) {
  return page.evaluateOnNewDocument(() => {
    const RealWorker = window.Worker;
    window.Worker = class extends RealWorker {
      postMessage(message, transfer) {
        super.postMessage(message, transfer);
        if (message.type !== 'translate') return;
        this.asked = true;
        if (this.held) setTimeout(this.held, 0);
      }
      set onmessage(handler) {
        super.onmessage = (event) => {
          if (event.data.type === 'ready' && !this.asked) this.held = () => handler(event);
          else handler(event);
        };
      }
    };
  });
}

test('the unmarked text with the marks rebuilds the output, and with what they replaced the input', async (t) => {
  const dir = s.temporaryDirectory(t);
  const browser = await s.launchBrowser(t);
  const page = await s.openPage(browser, s.pageFileUrl(), undefined, holdReady);
  // The first translation, asked for before the page knows what its translator can do,
  // has its marks too.
  await s.replaceValue(page, '#input', 'It was late. You have been there.');
  await s.convert(page, 'old');
  assert.ok((await s.markedOutput(page)).some((p) => p.kind !== null), 'the first translation has no marks');
  const texts = {
    sample: s.sampleText(),
    generated: s.generatedLines(400),
    paragraphs: s.paragraphText(),
    utf8: Buffer.from('It was late, caf\u00e9 owner.\r\nYou have been there \u2014 my uncle is bald.\r\n'),
  };
  for (const [name, bytes] of Object.entries(texts)) {
    for (const [style, options] of [['old', { seed: 7 }], ['modern', { seed: 7, clock: '11:22:33.44' }]]) {
      await s.setSettings(page, { clock: '', ...options });
      await s.chooseFile(page, dir, `${name}.txt`, bytes);
      await s.convert(page, style);
      const [expected] = s.cli(dir, style, [bytes], options);
      const parts = await s.markedOutput(page);
      const label = `${name}, ${style}`;
      assert.ok(parts.some((p) => p.kind !== null), `${label}: nothing marked`);
      const again = rebuilt(parts);
      assert.equal(again.output, expected.toString('utf8'), `${label}: output`);
      assert.equal(again.input, bytes.toString('utf8'), `${label}: input`);
      assert.ok(parts.every((p) => p.kind === null || ['replaced', 'insertedWord', 'insertedLine'].includes(p.kind)),
                label);
      assert.match(await page.$eval('#summary', (e) => e.textContent),
                   /^[\d,]+ (words? or phrases? replaced|words? added|lines? added)(, [\d,]+ (words? added|lines? added))*\. /,
                   label);
    }
  }
  assert.deepEqual(page.errors, []);
});

// One old-fashioned translation (seed 0, LF) and its changes, as byte offsets: the é is
// two bytes, so that character offsets would put the second mark in the wrong place.
const kInput = 'It was late, caf\u00e9 owner.\nYou have been there.\n';
const kChanges = [
  { outputOffset: 0, outputLength: 1, inputOffset: 0, inputLength: 0, kind: 'insertedLine' },
  { outputOffset: 1, outputLength: 5, inputOffset: 0, inputLength: 6, kind: 'replaced' },
  { outputOffset: 26, outputLength: 2, inputOffset: 26, inputLength: 3, kind: 'replaced' },
  { outputOffset: 46, outputLength: 23, inputOffset: 47, inputLength: 0, kind: 'insertedLine' },
];

// The page's worker, as one whose module reports the changes above, or (changes null)
// as one whose module reports none.
function giveChanges(changes) {
  return (page) => page.evaluateOnNewDocument((given, input) => {
    const RealWorker = window.Worker;
    window.Worker = class extends RealWorker {
      set onmessage(handler) {
        super.onmessage = (event) => {
          const message = { ...event.data };
          if (message.type === 'ready') message.changes = given !== null;
          if (message.type === 'done') {
            delete message.changes;
            delete message.input;
            if (given) Object.assign(message, { changes: given, input: new TextEncoder().encode(input).buffer });
          }
          handler({ data: message });
        };
      }
    };
  }, changes, kInput);
}

test('a list of changes is shown as marks with what they replaced, counted, said and switched off', async (t) => {
  const dir = s.temporaryDirectory(t);
  const browser = await s.launchBrowser(t);
  const page = await s.openPage(browser, s.pageFileUrl(), undefined, giveChanges(kChanges));
  await page.focus('#input');
  await page.keyboard.type(kInput);
  await s.setSettings(page, { lf: true });
  await s.convert(page, 'old');
  const [expected] = s.cli(dir, 'old', [Buffer.from(kInput)], { lf: true });
  const parts = await s.markedOutput(page);
  assert.deepEqual(parts, [
    { text: '\n', was: '', kind: 'insertedLine' },
    { text: '\'Twas', was: 'It was', kind: 'replaced' },
    { text: ' late, caf\u00e9 owner.\n', was: null, kind: null },
    { text: 'Ye', was: 'You', kind: 'replaced' },
    { text: ' have been there.\n', was: null, kind: null },
    { text: '\n\nMay God bless thee\n\n\n', was: '', kind: 'insertedLine' },
  ]);
  assert.deepEqual(rebuilt(parts), { output: expected.toString('utf8'), input: kInput });
  assert.equal(await page.$eval('#summary', (e) => e.textContent),
               '2 words or phrases replaced, 6 lines added. Point at a mark, or focus it ' +
               'and use the arrow keys, to see what it replaced.');

  // The marks are one tab stop; the arrow keys go from one to the next, and a focused
  // mark shows what it replaced.
  const tip = () => page.evaluate(() => ({ text: document.activeElement.textContent,
    tip: getComputedStyle(document.activeElement, '::after').content }));
  await page.focus('#output');
  await page.keyboard.press('Tab');
  assert.deepEqual(await tip(), { text: '\n', tip: '"added line"' });
  await page.keyboard.press('ArrowRight');
  assert.deepEqual(await tip(), { text: '\'Twas', tip: '"was: “It was”"' });
  await page.keyboard.press('End');
  await page.keyboard.press('ArrowLeft');
  assert.deepEqual(await tip(), { text: 'Ye', tip: '"was: “You”"' });
  await page.keyboard.press('Tab');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'copy');
  // Pointed at, a mark shows the same.
  await page.hover('#output mark.replaced');
  assert.equal(await page.$eval('#output mark.replaced', (m) => getComputedStyle(m, '::after').content),
               '"was: “It was”"');
  // Not by colour alone: a screen reader is told, and the marks are underlined or barred.
  const tree = await page.accessibility.snapshot({ root: await page.$('#output'), interestingOnly: false });
  const said = JSON.stringify(tree);
  assert.match(said, /"name":"replaced “It was” with: ?"/);
  assert.match(said, /"name":"replaced “You” with: ?"/);
  assert.match(said, /"name":"added: ?"/);
  const looks = await page.$$eval('#output mark', (marks) => marks.map((m) => {
    const style = getComputedStyle(m);
    return style.textDecorationLine === 'underline' || parseFloat(style.borderLeftWidth) >= 2;
  }));
  assert.deepEqual(looks, [true, true, true, true]);

  // Their colours pass in both modes; a picture of each, a mark focused.
  fs.mkdirSync(s.artifactDir, { recursive: true });
  for (const scheme of ['light', 'dark']) {
    await s.emulateMedia(page, [{ name: 'prefers-color-scheme', value: scheme }]);
    assert.deepEqual(await s.contrastFailures(page), [], scheme);
    await page.screenshot({ path: path.join(s.artifactDir, `page-marks-${scheme}.png`) });
  }

  // Off, the translation is plain text.
  await page.click('#show-changes');
  assert.equal(await page.$$eval('#output mark', (marks) => marks.length), 0);
  assert.equal(await page.$eval('#output', (e) => e.textContent), expected.toString('utf8'));
  assert.equal(await page.$eval('#summary', (e) => e.textContent), '');
  await page.click('#show-changes');
  assert.equal(await page.$$eval('#output mark', (marks) => marks.length), 4);
  assert.deepEqual(page.errors, []);
});

test('with a translator that reports no changes, the switch says that there are none to show', async (t) => {
  const dir = s.temporaryDirectory(t);
  const browser = await s.launchBrowser(t);
  const page = await s.openPage(browser, s.pageFileUrl(), undefined, giveChanges(null));
  await s.chooseFile(page, dir, 'sample.txt', s.sampleText());
  await s.convert(page, 'old');
  assert.equal(await page.$eval('#show-changes', (e) => e.disabled), true);
  assert.equal(await page.$eval('#summary', (e) => e.textContent),
               'Changes are not available: this translator does not report them.');
  assert.ok((await s.shownOutput(page)).equals(s.cli(dir, 'old', [s.sampleText()])[0]));
  assert.equal(await page.$$eval('#output mark', (marks) => marks.length), 0);
  assert.deepEqual(page.errors, []);
});
