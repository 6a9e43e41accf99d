// SPDX-License-Identifier: MIT
// Keyboard-only use in the dialog's tab order with a visible focus, accessible names as
// the desktop buttons have, and the page at desktop width, on a phone and at 200 % zoom
// (screenshots of each are kept in the artifact folder).
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { test } = require('node:test');
const s = require('./support.cjs');

const kOldLabel = 'Convert text to old-fashioned style';
const kModernLabel = 'Convert text to modern (politically correct) style';

// The focused element: its id (or tag), accessible name source, and whether a focus
// ring is drawn.
const focused = (page) => page.evaluate(() => {
  const e = document.activeElement;
  const style = getComputedStyle(e);
  return { id: e.id || e.tagName.toLowerCase(),
           ring: style.outlineStyle !== 'none' && parseFloat(style.outlineWidth) >= 2 };
});

async function tabThrough(page, count, key = 'Tab') {
  const order = [];
  for (let i = 0; i < count; i++) {
    await page.keyboard.press(key);
    order.push(await focused(page));
  }
  return order;
}

test('keyboard only: the dialog\'s tab order, visible focus, Help, translating and saving', async (t) => {
  const dir = s.temporaryDirectory(t);
  const browser = await s.launchBrowser(t);
  const download = await s.allowDownloads(browser, dir);
  const page = await s.openPage(browser);

  // Enter with nothing focused is the default button: the old-fashioned conversion. It
  // comes as soon as the buttons work, most likely before the module is loaded.
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => document.getElementById('download').hasAttribute('href'));
  assert.ok((await download(page)).bytes.equals(s.cli(dir, 'old', [Buffer.alloc(0)])[0]));
  await page.reload();
  await page.waitForFunction(() => !document.getElementById('convert-old').disabled);

  const forward = await tabThrough(page, 6);
  assert.deepEqual(forward.map((f) => f.id),
                   ['convert-old', 'convert-modern', 'help', 'input', 'file-button', 'output']);
  for (const f of forward) assert.ok(f.ring, `no visible focus on ${f.id}`);

  // Help opens in the page, Escape closes it and focus returns to Help.
  await page.keyboard.down('Shift');
  const back = await tabThrough(page, 3);
  await page.keyboard.up('Shift');
  assert.deepEqual(back.map((f) => f.id), ['file-button', 'input', 'help']);
  await page.keyboard.press('Enter');
  assert.equal(await page.$eval('#help-dialog', (d) => d.open), true);
  assert.equal((await focused(page)).id, 'help-close');
  assert.match(await page.$eval('#help-dialog', (d) => d.textContent), /old-fashioned/i);
  await page.keyboard.press('Escape');
  assert.equal(await page.$eval('#help-dialog', (d) => d.open), false);
  assert.equal((await focused(page)).id, 'help');

  // Type a text, go back to the modern button, convert, then save by keyboard.
  await page.keyboard.press('Tab');
  await page.keyboard.type('The old man was bald.');
  await page.keyboard.down('Shift');
  await tabThrough(page, 2);
  await page.keyboard.up('Shift');
  assert.equal((await focused(page)).id, 'convert-modern');
  // The settings by keyboard: open the disclosure and give a fixed clock.
  await page.focus('#settings summary');
  await page.keyboard.press('Enter');
  assert.equal(await page.$eval('#settings', (d) => d.open), true);
  await page.keyboard.press('Tab');
  await page.keyboard.press('Tab');
  assert.equal((await focused(page)).id, 'clock');
  await page.keyboard.type('08:15:00.00');
  await page.focus('#convert-modern');
  await page.keyboard.press('Space');
  await page.waitForFunction(() => document.getElementById('download').hasAttribute('href'));
  assert.equal((await focused(page)).id, 'convert-modern');
  const order = await tabThrough(page, 6);
  assert.deepEqual(order.map((f) => f.id).slice(3),
                   ['output', 'copy', 'download']);
  const saved = await download(page);
  assert.equal(saved.name, 'MODERN.TMP');
  assert.ok(saved.bytes.equals(s.cli(dir, 'modern', [Buffer.from('The old man was bald.')],
                                     { clock: '08:15:00.00' })[0]));
  assert.deepEqual(page.errors, []);
});

test('accessible names, and the page at desktop width, on a phone and at 200 % zoom', async (t) => {
  const browser = await s.launchBrowser(t);
  const dir = s.temporaryDirectory(t);
  const page = await s.openPage(browser);
  await s.chooseFile(page, dir, 'sample.txt', s.sampleText());
  await s.convert(page, 'old');

  // Every control has a name; the convert buttons have the dialog's labels.
  await page.evaluate(() => { document.getElementById('settings').open = true; });
  const tree = await page.accessibility.snapshot({ interestingOnly: true });
  const controls = [];
  const walk = (node) => {
    if (['button', 'link', 'textbox', 'radio', 'DisclosureTriangle', 'region', 'progressbar'].includes(node.role)) {
      controls.push(node);
    }
    (node.children || []).forEach(walk);
  };
  walk(tree);
  const names = controls.map((c) => `${c.role}: ${c.name}`);
  for (const expected of [`button: ${kOldLabel}`, `button: ${kModernLabel}`, 'button: Help',
                          'textbox: Text to translate', 'button: Choose file…', 'button: Copy',
                          'link: Download', 'textbox: Seed', 'textbox: Fixed clock', 'radio: CR LF',
                          'radio: LF', 'region: Translation', 'DisclosureTriangle: Settings',
                          'button: New run']) {
    assert.ok(names.includes(expected), `${expected} not among ${JSON.stringify(names)}`);
  }
  for (const control of controls) assert.ok(control.name.trim() !== '', `${control.role} without a name`);
  assert.match(await page.$eval('.version', (e) => e.textContent), /^v\d+\.\d+$/);

  fs.mkdirSync(s.artifactDir, { recursive: true });
  // 200 % zoom of a 1280-pixel window lays the page out 640 CSS pixels wide.
  for (const [name, viewport] of [['desktop', { width: 1280, height: 900 }],
                                  ['phone', { width: 360, height: 740, deviceScaleFactor: 2,
                                              isMobile: true, hasTouch: true }],
                                  ['zoom-200', { width: 640, height: 450, deviceScaleFactor: 2 }]]) {
    // A phone's viewport reloads the page: each width gets a page of its own, translated.
    const shown = await s.openPage(browser, s.pageFileUrl(), viewport);
    await s.chooseFile(shown, dir, 'sample.txt', s.sampleText());
    await s.convert(shown, 'old');
    await shown.evaluate(() => { document.getElementById('settings').open = true; });
    const overflow = await shown.evaluate(() => document.documentElement.scrollWidth - window.innerWidth);
    assert.ok(overflow <= 0, `${name}: the page is ${overflow} pixels wider than the screen`);
    // Nothing a user must reach is cut off or hidden behind another control.
    const cut = await shown.evaluate(() => [...document.querySelectorAll('button, a, textarea, input:not([type=file]), summary')]
      .filter((e) => !e.closest('[hidden], dialog:not([open])'))
      .filter((e) => { const r = e.getBoundingClientRect(); return r.left < 0 || r.right > window.innerWidth + 0.5; })
      .map((e) => e.id || e.textContent.trim()));
    assert.deepEqual(cut, [], `${name}: controls beyond the edge`);
    const file = path.join(s.artifactDir, `page-${name}.png`);
    await shown.screenshot({ path: file, fullPage: true });
    assert.ok(fs.statSync(file).size > 1000);
    assert.deepEqual(shown.errors, [], name);
  }
  assert.deepEqual(page.errors, []);
});
