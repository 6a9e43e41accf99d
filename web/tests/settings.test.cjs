// SPDX-License-Identifier: MIT
// The settings: remembered from one visit to the next (the text only when asked, a file
// never), a seed or clock that is not valid blocks Convert with a message, and a modern
// translation on the real clock tells its time and can be made again from it.
'use strict';

const assert = require('node:assert/strict');
const { test } = require('node:test');
const s = require('./support.cjs');

const stored = (page) => page.evaluate(() => Object.fromEntries(Object.entries(window.localStorage)));

const fields = (page) => page.evaluate(() => ({
  seed: document.getElementById('seed').value,
  clock: document.getElementById('clock').value,
  lf: document.getElementById('lf').checked,
  continueRun: document.getElementById('continue').checked,
  showChanges: document.getElementById('show-changes').checked,
  keepText: document.getElementById('keep-text').checked,
  dark: document.getElementById('theme').getAttribute('aria-checked'),
  text: document.getElementById('input').value,
}));

async function reload(page) {
  await page.reload();
  await page.waitForFunction(() => !document.getElementById('convert-old').disabled);
  await page.evaluate(() => { document.getElementById('settings').open = true; });
}

test('settings are remembered after a reload; the typed text only when asked, a file never', async (t) => {
  const dir = s.temporaryDirectory(t);
  const browser = await s.launchBrowser(t);
  const download = await s.allowDownloads(browser, dir);
  const page = await s.openPage(browser);
  const text = 'It was late. You have been there, my uncle is bald.';
  assert.deepEqual(await fields(page), { seed: '0', clock: '', lf: false, continueRun: false,
                                         showChanges: true, keepText: false, dark: 'false', text: '' });

  await s.setSettings(page, { seed: 4242, clock: '10:00:00.00', lf: true, continueRun: true });
  await page.click('#show-changes');
  await page.click('#theme');
  await page.focus('#input');
  await page.keyboard.type(text);
  // A clock being typed that is not valid yet leaves the last valid one remembered.
  await s.replaceValue(page, '#clock', '10:00');
  await reload(page);
  const remembered = { seed: '4242', clock: '10:00:00.00', lf: true, continueRun: true, showChanges: false,
                       keepText: false, dark: 'true', text: '' };
  assert.deepEqual(await fields(page), remembered);
  assert.ok(!JSON.stringify(await stored(page)).includes('uncle'), 'the text was stored without being asked');
  // What is remembered is what is used.
  await page.focus('#input');
  await page.keyboard.type(text);
  await s.convert(page, 'old');
  assert.ok((await download(page)).bytes.equals(s.cli(dir, 'old', [Buffer.from(text)], { seed: 4242, lf: true })[0]));

  // Asked to, the page keeps the typed text, and forgets it when asked no more.
  await page.click('#keep-text');
  await page.waitForFunction((t) => window.localStorage.getItem('verbalix-text') === t, {}, text);
  await reload(page);
  assert.deepEqual(await fields(page), { ...remembered, keepText: true, text });
  // A file is not text of the user's own: its preview is never kept.
  await s.chooseFile(page, dir, 'letter.txt', s.sampleText());
  await new Promise((resolve) => setTimeout(resolve, 500));
  assert.ok(!JSON.stringify(await stored(page)).includes('cold morning'), 'the file was stored');
  await page.click('#keep-text');
  assert.ok(!JSON.stringify(await stored(page)).includes('uncle'), 'the text stayed stored');
  await reload(page);
  assert.deepEqual(await fields(page), remembered);
  assert.deepEqual(page.errors, []);
});

test('a seed or clock that is not valid blocks Convert, with a message, until it is mended', async (t) => {
  const browser = await s.launchBrowser(t);
  const page = await s.openPage(browser);
  const seedMessage = 'Convert is blocked: the seed must be a whole number from 0 to 4294967295.';
  const clockMessage = 'Convert is blocked: the clock must be a time of day as HH:MM:SS.CC, such as ' +
    '12:34:56.78, or empty for the real time.';
  const state = () => page.evaluate(() => ({
    disabled: ['convert-old', 'convert-modern'].map((id) => document.getElementById(id).disabled),
    message: document.getElementById('blocked').hidden ? '' : document.getElementById('blocked').textContent,
    invalid: ['seed', 'clock'].filter((id) => document.getElementById(id).getAttribute('aria-invalid') === 'true'),
  }));
  for (const [field, value, message] of [
    ['seed', '', seedMessage], ['seed', 'twelve', seedMessage], ['seed', '-1', seedMessage],
    ['seed', '1.5', seedMessage], ['seed', '4294967296', seedMessage],
    ['clock', '24:00:00.00', clockMessage], ['clock', '12:60:00.00', clockMessage],
    ['clock', '12:34', clockMessage], ['clock', 'noon', clockMessage]]) {
    await s.replaceValue(page, `#${field}`, value);
    assert.deepEqual(await state(), { disabled: [true, true], message, invalid: [field] }, `${field} ${value}`);
    // Enter with nothing focused does not get past it either.
    await page.evaluate(() => document.activeElement.blur());
    await page.keyboard.press('Enter');
    assert.equal(await page.$eval('#output', (e) => e.dataset.translation || ''), '', `${field} ${value}`);
    await s.replaceValue(page, `#${field}`, field === 'seed' ? '4294967295' : '23:59:59.99');
    assert.deepEqual(await state(), { disabled: [false, false], message: '', invalid: [] }, `${field} mended`);
  }
  assert.deepEqual(page.errors, []);
});

test('a modern translation on the real clock tells its time, and fixing the clock to it makes the text again', async (t) => {
  const dir = s.temporaryDirectory(t);
  const browser = await s.launchBrowser(t);
  const download = await s.allowDownloads(browser, dir);
  const page = await s.openPage(browser);
  await s.chooseFile(page, dir, 'sample.txt', s.sampleText());
  await s.convert(page, 'old');
  assert.equal(await page.$eval('#clock-used', (e) => e.hidden), true, 'the old style uses no clock');

  await s.convert(page, 'modern');
  const told = await page.$eval('#clock-used-text', (e) => e.textContent);
  const time = /^This modern text comes from the real clock at (\d\d:\d\d:\d\d\.\d\d)\.$/.exec(told)[1];
  const first = (await download(page)).bytes;
  assert.ok(first.equals(s.cli(dir, 'modern', [s.sampleText()], { clock: time })[0]), `made at ${time}`);
  assert.equal(await page.$eval('#fix-clock', (e) => e.textContent), `Fix the clock to ${time}`);

  await page.click('#fix-clock');
  assert.equal(await page.$eval('#clock', (e) => e.value), time);
  assert.equal(await page.$eval('#clock-used', (e) => e.hidden), true);
  await s.convert(page, 'modern');
  assert.ok((await download(page)).bytes.equals(first), 'made again');
  assert.equal(await page.$eval('#clock-used', (e) => e.hidden), true, 'a fixed clock needs no telling');
  assert.deepEqual(page.errors, []);
});
