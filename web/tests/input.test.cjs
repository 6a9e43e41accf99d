// SPDX-License-Identifier: MIT
// The ways in: pasted text, the file picker, a dropped file, nothing at all, a binary
// file, a file gone before it is read, and a 50 MB file with its progress bar and Cancel;
// a loaded file that no keystroke replaces, and what the page tells about an input (a
// Ctrl-Z with text after it, NUL bytes, not UTF-8); and Copy on the way out.
'use strict';

const assert = require('node:assert/strict');
const crypto = require('node:crypto');
const fs = require('node:fs');
const path = require('node:path');
const { test } = require('node:test');
const s = require('./support.cjs');

const sha256 = (bytes) => crypto.createHash('sha256').update(bytes).digest('hex');

test('pasted text is translated as UTF-8 with the text area\'s LF line ends; Copy copies the translation', async (t) => {
  const dir = s.temporaryDirectory(t);
  const browser = await s.launchBrowser(t);
  const { url } = await s.serveBuiltPage(t);
  // The clipboard is for secure origins, which a page on loopback is.
  await browser.defaultBrowserContext().overridePermissions(
    new URL(url).origin, ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
  const page = await s.openPage(browser, url);
  const pasted = 'It was late.\r\nYou have been there, caf\u00e9 owner.\r\nMy uncle is bald.';
  await page.evaluate((text) => navigator.clipboard.writeText(text), pasted);
  await page.focus('#input');
  await page.keyboard.down('Control');
  await page.keyboard.press('KeyV');
  await page.keyboard.up('Control');
  assert.equal(await page.$eval('#input-status', (e) => e.textContent), 'Typed text: 64 bytes');

  await s.setSettings(page, { clock: '10:20:30.40' });
  await s.convert(page, 'modern');
  const [expected] = s.cli(dir, 'modern', [Buffer.from(pasted.replace(/\r\n/g, '\n'), 'utf8')],
                           { clock: '10:20:30.40' });
  assert.ok((await s.shownOutput(page)).equals(expected));

  await page.click('#copy');
  await page.waitForFunction(() => document.getElementById('status').textContent ===
                             'The translation is on the clipboard.');
  const copied = await page.evaluate(() => navigator.clipboard.readText());
  assert.equal(copied, expected.toString('utf8'));
  assert.deepEqual(page.errors, []);
});

test('a file from the picker, a file gone before it is read, a dropped file, no input and a binary file', async (t) => {
  const dir = s.temporaryDirectory(t);
  const browser = await s.launchBrowser(t);
  const download = await s.allowDownloads(browser, dir);
  const page = await s.openPage(browser);
  // Each translation is the first of a run from seed 0.
  const expected = [s.sampleText(), s.paragraphText(), Buffer.alloc(0)].map((input) => s.cli(dir, 'old', [input])[0]);

  // The picker, as the Choose file button opens it.
  const file = path.join(dir, 'letter.txt');
  fs.writeFileSync(file, s.sampleText());
  const [chooser] = await Promise.all([page.waitForFileChooser(), page.click('#file-button')]);
  await chooser.accept([file]);
  await page.waitForFunction(() => document.getElementById('input-status').textContent
    .startsWith('File letter.txt: 724 bytes'));
  assert.equal(await page.$eval('#input', (e) => e.value), s.sampleText().toString('utf8'));
  // What the page reads of files from here on, in bytes.
  await page.evaluate(() => {
    window.bytesRead = 0;
    const read = Blob.prototype.arrayBuffer;
    Blob.prototype.arrayBuffer = function arrayBuffer() {
      window.bytesRead += this.size;
      return read.call(this);
    };
  });
  await s.convert(page, 'old');
  assert.ok((await download(page)).bytes.equals(expected[0]), 'picked file');
  // Translated again, the file is not read again: the worker gave its bytes back. Each
  // translation reads one byte, which fails for a file changed or gone since it was chosen.
  await s.convert(page, 'old');
  assert.ok((await download(page)).bytes.equals(expected[0]), 'picked file, again');
  await page.evaluate(() => new Promise((resolve) => requestIdleCallback(resolve, { timeout: 1000 })));
  assert.equal(await page.evaluate(() => window.bytesRead), 2);

  // A chosen file that is gone by the time it is translated: an I/O error, and the run
  // goes on as it was.
  const gone = path.join(dir, 'gone.txt');
  fs.writeFileSync(gone, 'It was late.\r\n');
  const [goneChooser] = await Promise.all([page.waitForFileChooser(), page.click('#file-button')]);
  await goneChooser.accept([gone]);
  await page.waitForFunction(() => document.getElementById('input-status').textContent
    .startsWith('File gone.txt:'));
  fs.rmSync(gone);
  assert.match(await s.convert(page, 'old'), /^Input\/Output error/);

  // A file dropped anywhere on the page; the overlay shows while it is dragged.
  const dropped = s.paragraphText().toString('base64');
  const overlayShown = await page.evaluate((base64) => {
    const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const transfer = new DataTransfer();
    transfer.items.add(new File([bytes], 'dropped.txt'));
    const target = document.querySelector('.workspace');
    const drag = (type) => target.dispatchEvent(
      new DragEvent(type, { dataTransfer: transfer, bubbles: true, cancelable: true }));
    drag('dragenter');
    drag('dragover');
    const shown = !document.getElementById('drop-overlay').hidden;
    drag('drop');
    return shown;
  }, dropped);
  assert.ok(overlayShown);
  await page.waitForFunction(() => document.getElementById('input-status').textContent
    .startsWith('File dropped.txt:'));
  assert.equal(await page.$eval('#drop-overlay', (e) => e.hidden), true);
  await s.convert(page, 'old');
  assert.ok((await download(page)).bytes.equals(expected[1]), 'dropped file');

  // Edit as typed text makes the preview typed text, and says so; an empty text area is
  // an empty input.
  await page.click('#edit-file');
  assert.match(await page.$eval('#status', (e) => e.textContent),
               /^The preview of dropped\.txt is now typed text: Convert translates what the box holds, not the file\.$/);
  assert.equal(await page.$eval('#input', (e) => e.readOnly), false);
  await page.keyboard.down('Control');
  await page.keyboard.press('KeyA');
  await page.keyboard.up('Control');
  await page.keyboard.press('Backspace');
  assert.equal(await page.$eval('#input-status', (e) => e.textContent), 'Typed text: 0 bytes');
  await s.convert(page, 'old');
  assert.ok((await download(page)).bytes.equals(expected[2]), 'empty input');

  // Every byte value, NULs, lone CRs and LFs, and a Ctrl-Z that ends the input early.
  const binary = Buffer.alloc(4096);
  for (let i = 0; i < binary.length; i++) binary[i] = (i * 7 + (i >> 8)) & 0xff;
  for (const style of ['old', 'modern']) {
    await s.setSettings(page, { seed: 99, clock: '01:02:03.04' });
    await s.chooseFile(page, dir, 'binary.bin', binary);
    await s.convert(page, style);
    const [reference] = s.cli(dir, style, [binary], { seed: 99, clock: '01:02:03.04' });
    assert.ok((await download(page)).bytes.equals(reference), `binary file, ${style}`);
  }
  const ctrlZ = binary.indexOf(26);
  const expectedNotices = [
    'This file is not UTF-8 text: the preview shows its bytes as Windows-1252 characters. ' +
      'It is translated byte for byte all the same.',
    `The text ends at the Ctrl-Z, as in the desktop program; ${(binary.length - ctrlZ - 1).toLocaleString('en-US')} ` +
      'bytes after it are not translated.',
    'The text holds NUL bytes, so it may not be a text file; they are translated as any other character.',
  ];
  assert.deepEqual(await noticesAfterTranslation(page, expectedNotices), expectedNotices);
  assert.deepEqual(page.errors, []);
});

const notices = (page) => page.$$eval('#input-notice:not([hidden]) p', (ps) => ps.map((p) => p.textContent));
// The notices once the page has looked into the whole input of the translation just done,
// which it does in the background after the frame that shows the translation: the
// expected ones as soon as they show, else what shows after a few seconds.
async function noticesAfterTranslation(page, expected) {
  await page.waitForFunction((wanted) => JSON.stringify([...document.querySelectorAll(
    '#input-notice:not([hidden]) p')].map((p) => p.textContent)) === wanted,
  { timeout: 5000 }, JSON.stringify(expected)).catch(() => {});
  return notices(page);
}

test('a loaded file is not replaced by a keystroke', async (t) => {
  const dir = s.temporaryDirectory(t);
  const browser = await s.launchBrowser(t);
  const download = await s.allowDownloads(browser, dir);
  const page = await s.openPage(browser);
  // Longer than the preview, so that a translation of the preview would show.
  const big = Buffer.concat(Array(400).fill(s.withCrLf(s.sampleText())));
  await s.chooseFile(page, dir, 'big.txt', big);
  const status = await page.$eval('#input-status', (e) => e.textContent);
  assert.equal(status, `File big.txt: ${big.length.toLocaleString('en-US')} bytes, the first 32,768 bytes shown. ` +
               'The preview cannot be edited.');
  const preview = await page.$eval('#input', (e) => e.value);

  await page.focus('#input');
  await page.keyboard.press('End');
  await page.keyboard.type('x');
  await page.keyboard.press('Backspace');
  await page.keyboard.press('Delete');
  await page.keyboard.down('Control');
  await page.keyboard.press('KeyX');
  await page.keyboard.up('Control');
  assert.equal(await page.$eval('#input', (e) => e.value), preview);
  assert.equal(await page.$eval('#input-status', (e) => e.textContent), status);
  await s.convert(page, 'old');
  assert.ok((await download(page)).bytes.equals(s.cli(dir, 'old', [big])[0]), 'the whole file is translated');

  // Made typed text, the preview is what is translated, and the page says how much of the
  // file that is.
  await page.click('#edit-file');
  assert.equal(await page.$eval('#status', (e) => e.textContent),
               'The preview of big.txt is now typed text: Convert translates what the box holds, not the ' +
               'file, only the first 32,768 bytes of it.');
  await page.keyboard.type('!');
  await s.convert(page, 'old');
  const typed = Buffer.from(preview.replace(/\r\n?/g, '\n') + '!', 'utf8');
  assert.ok((await download(page)).bytes.equals(s.cli(dir, 'old', [typed])[0]), 'the typed preview');
  assert.deepEqual(page.errors, []);
});

test('the Ctrl-Z notice, for a file, for a file whose Ctrl-Z is beyond the preview or beyond what is read when it is chosen, and for typed text', async (t) => {
  const dir = s.temporaryDirectory(t);
  const browser = await s.launchBrowser(t);
  const download = await s.allowDownloads(browser, dir);
  const page = await s.openPage(browser);
  const notice = (n) => `The text ends at the Ctrl-Z, as in the desktop program; ${n} after it are not translated.`;

  const cases = [
    { name: 'tail.txt', bytes: Buffer.from('It was late.\r\n\x1aYou have been there.\r\n'), before: [notice('22 bytes')] },
    // Nothing after the Ctrl-Z: nothing is left out, so there is nothing to tell.
    { name: 'end.txt', bytes: Buffer.from('It was late.\r\n\x1a'), before: [] },
    // Beyond the preview: the page reads a file of this size whole when it is chosen.
    { name: 'late.txt', bytes: Buffer.concat([Buffer.alloc(5000000, 'It was late. '), Buffer.from('\x1aAmen')]),
      before: [notice('4 bytes')] },
    // Beyond the start that is read when a longer file is chosen, in a piece read later.
    { name: 'later.txt', bytes: Buffer.concat([Buffer.alloc(34000000, 'It was late. '), Buffer.from('\x1aAmen')]),
      before: [], after: [notice('4 bytes')] },
    { name: 'latin1.txt', bytes: Buffer.from('Caf\xe9 owner, my uncle is bald.\r\n', 'latin1'),
      before: ['This file is not UTF-8 text: the preview shows its bytes as Windows-1252 characters. ' +
               'It is translated byte for byte all the same.'] },
  ];
  for (const row of cases) {
    await s.chooseFile(page, dir, row.name, row.bytes);
    assert.deepEqual(await notices(page), row.before, `${row.name} when loaded`);
    await s.convert(page, 'old');
    const expected = row.after || row.before;
    assert.deepEqual(await noticesAfterTranslation(page, expected), expected, `${row.name} when translated`);
    assert.ok((await download(page)).bytes.equals(s.cli(dir, 'old', [row.bytes])[0]), row.name);
  }
  assert.match(await page.$eval('#input', (e) => e.value), /^Caf\u00e9 owner/);

  await page.click('#edit-file');
  await page.keyboard.down('Control');
  await page.keyboard.press('KeyA');
  await page.keyboard.up('Control');
  await page.keyboard.type('It was late.\x1a\u00e9\u00e9');
  assert.deepEqual(await notices(page), [notice('4 bytes')]);
  await s.convert(page, 'old');
  assert.ok((await download(page)).bytes.equals(s.cli(dir, 'old', [Buffer.from('It was late.\x1a\u00e9\u00e9')])[0]));
  assert.deepEqual(page.errors, []);
});

test('a 50 MB file shows progress, can be cancelled, and the page goes on as before', async (t) => {
  const dir = s.temporaryDirectory(t);
  const browser = await s.launchBrowser(t);
  const download = await s.allowDownloads(browser, dir);
  const page = await s.openPage(browser);
  const line = s.withCrLf(s.sampleText());
  const big = Buffer.alloc(50 * 1000 * 1000);
  for (let at = 0; at < big.length; at += line.length) line.copy(big, at);
  const small = s.sampleText();
  const [expectedBig, expectedSmall] = s.cli(dir, 'old', [big, small], { seed: 0 });
  assert.ok(!expectedSmall.equals(s.cli(dir, 'old', [small])[0]), 'the second job must differ from a first');

  // Cancelled at once, by keyboard: the run is as it was before, so that the big text,
  // translated again, is still its first job.
  await s.setSettings(page, { continueRun: true });
  await s.chooseFile(page, dir, 'big.txt', big);
  await page.click('#convert-old');
  await page.waitForSelector('#progress-row', { visible: true });
  assert.equal(await page.evaluate(() => document.activeElement.id), 'cancel');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => document.getElementById('status').textContent
    .startsWith('Cancelled.'));
  assert.equal(await page.$eval('#progress-row', (e) => e.hidden), true);
  assert.equal(await page.evaluate(() => document.activeElement.id), 'convert-old');
  assert.equal(await page.$eval('#output', (e) => e.textContent), '');

  // To the end: the page's own timers go on running and see the progress bar move.
  const seen = await page.evaluate(() => {
    const values = [];
    const bar = document.getElementById('progress');
    const timer = setInterval(() => values.push(bar.value / bar.max), 20);
    document.getElementById('convert-old').click();
    return new Promise((resolve) => {
      const check = setInterval(() => {
        if (!document.getElementById('convert-old').disabled) {
          clearInterval(timer);
          clearInterval(check);
          resolve(values);
        }
      }, 20);
    });
  });
  assert.ok(seen.some((v) => v > 0 && v < 1), `progress values seen: ${seen}`);
  const saved = await download(page);
  assert.equal(sha256(saved.bytes), sha256(expectedBig));
  assert.match(await page.$eval('#output-status', (e) => e.textContent),
               /^The first 262,144 bytes of [\d,]+ bytes are shown/);
  // A text this long is translated without its changes, and the page says so.
  assert.equal(await page.$eval('#summary', (e) => e.textContent),
               'Changes are marked in texts up to 4,194,304 bytes.');
  assert.equal(await page.$$eval('#output mark', (marks) => marks.length), 0);

  // The run went on from the big text: the small one is its second job.
  await s.chooseFile(page, dir, 'small.txt', small);
  await s.convert(page, 'old');
  assert.ok((await download(page)).bytes.equals(expectedSmall));

  // The modern style, long enough to be suspended for the page many times on the way.
  const long = Buffer.concat(Array(40).fill(s.generatedLines()));
  await s.setSettings(page, { seed: 8, clock: '16:17:18.19' });
  await s.chooseFile(page, dir, 'long.txt', long);
  // While it runs, the translation on screen is marked as the previous one: seen right
  // after the click, before the translation can have ended.
  const done = await s.translationAfter(page);
  const whileRunning = await page.evaluate(() => {
    document.getElementById('convert-modern').click();
    return [document.getElementById('output-pane').getAttribute('aria-busy'),
      document.getElementById('summary').textContent];
  });
  assert.deepEqual(whileRunning,
                   ['true', 'The translation below is the previous one; the new one is on its way.']);
  await done();
  assert.equal(await page.$eval('#output-pane', (e) => e.hasAttribute('aria-busy')), false);
  const [expectedLong] = s.cli(dir, 'modern', [long], { seed: 8, clock: '16:17:18.19' });
  assert.equal(sha256((await download(page)).bytes), sha256(expectedLong));
  assert.deepEqual(page.errors, []);
});
