// SPDX-License-Identifier: MIT
// Keyboard-only use with a visible focus, accessible names, contrast as WCAG AA asks in
// light and dark mode, the first screen of a phone, and the page at desktop width, on a
// phone, at 200 % zoom and in dark mode (screenshots of each are kept in the artifact
// folder).
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { test } = require('node:test');
const s = require('./support.cjs');

const kOldLabel = 'Convert text to old-fashioned style';
const kModernLabel = 'Convert text to modern (politically correct) style';
const kPhone = { width: 360, height: 640, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

// The focused element: its id (or tag), and whether a focus ring is drawn.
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

test('keyboard only: the tab order, visible focus, Help, translating and saving', async (t) => {
  const dir = s.temporaryDirectory(t);
  const browser = await s.launchBrowser(t);
  const download = await s.allowDownloads(browser, dir);
  const page = await s.openPage(browser);

  // Enter with nothing focused is the default button: the old-fashioned conversion. It
  // comes as soon as the buttons work, most likely before the module is loaded.
  const entered = await s.translationAfter(page);
  await page.keyboard.press('Enter');
  await entered();
  assert.ok((await download(page)).bytes.equals(s.cli(dir, 'old', [Buffer.alloc(0)])[0]));
  await page.reload();
  await page.waitForFunction(() => !document.getElementById('convert-old').disabled);

  const order = ['help', 'theme', 'input', 'file-button', 'convert-old', 'convert-modern', 'show-changes',
                 'output', 'summary'];
  const forward = await tabThrough(page, order.length);
  assert.deepEqual(forward.map((f) => f.id), order);
  for (const f of forward) assert.ok(f.ring, `no visible focus on ${f.id}`);

  // Help opens in the page, Escape closes it and focus returns to Help.
  await page.keyboard.down('Shift');
  const back = await tabThrough(page, order.length - 1);
  await page.keyboard.up('Shift');
  assert.deepEqual(back.map((f) => f.id), order.slice(0, -1).reverse());
  await page.keyboard.press('Enter');
  assert.equal(await page.$eval('#help-dialog', (d) => d.open), true);
  assert.equal((await focused(page)).id, 'help-close');
  const help = await page.$eval('#help-dialog', (d) => d.textContent);
  for (const topic of [/old-fashioned/i, /modern/i, /seed/i, /clock/i, /nothing leaves this computer/i]) {
    assert.match(help, topic);
  }
  assert.doesNotMatch(help, /Exit|Notepad|file dialog/, 'the desktop program\'s help');
  await page.keyboard.press('Escape');
  assert.equal(await page.$eval('#help-dialog', (d) => d.open), false);
  // The dialog's close event, which puts focus back on Help, comes in a task of its own:
  // a Tab pressed before it would be undone by it.
  await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 0)));
  assert.equal((await focused(page)).id, 'help');

  // Type a text, on to the modern button, a fixed clock under Settings, convert, then
  // save by keyboard.
  await tabThrough(page, 2);
  await page.keyboard.type('The old man was bald.');
  await tabThrough(page, 3);
  assert.equal((await focused(page)).id, 'convert-modern');
  await page.focus('#settings summary');
  await page.keyboard.press('Enter');
  assert.equal(await page.$eval('#settings', (d) => d.open), true);
  await tabThrough(page, 2);
  assert.equal((await focused(page)).id, 'clock');
  await page.keyboard.type('08:15:00.00');
  await page.focus('#convert-modern');
  const spaced = await s.translationAfter(page);
  await page.keyboard.press('Space');
  await spaced();
  assert.equal((await focused(page)).id, 'convert-modern');
  // The marks are one stop after the translation's own.
  const after = ['show-changes', 'output', 'mark', 'copy', 'download'];
  assert.deepEqual((await tabThrough(page, after.length)).map((f) => f.id), after);
  await page.keyboard.press('Enter');
  const saved = await download(page);
  assert.equal(saved.name, 'MODERN.TMP');
  assert.ok(saved.bytes.equals(s.cli(dir, 'modern', [Buffer.from('The old man was bald.')],
                                     { clock: '08:15:00.00' })[0]));
  assert.deepEqual(page.errors, []);
});

test('accessible names: the convert buttons\' texts are their names, Download is a button', async (t) => {
  const browser = await s.launchBrowser(t);
  const dir = s.temporaryDirectory(t);
  const page = await s.openPage(browser);
  await s.chooseFile(page, dir, 'sample.txt', s.sampleText());
  await s.convert(page, 'old');
  await page.evaluate(() => { document.getElementById('settings').open = true; });
  const tree = await page.accessibility.snapshot({ interestingOnly: true });
  const controls = [];
  const walk = (node) => {
    if (['button', 'link', 'textbox', 'radio', 'switch', 'checkbox', 'DisclosureTriangle', 'region',
         'progressbar'].includes(node.role)) {
      controls.push(node);
    }
    (node.children || []).forEach(walk);
  };
  walk(tree);
  const names = controls.map((c) => `${c.role}: ${c.name}`);
  for (const expected of [`button: ${kOldLabel}`, `button: ${kModernLabel}`, 'button: Help',
                          'switch: Dark mode', 'textbox: Your text', 'button: Open a file…',
                          'button: Edit as typed text', 'button: Copy', 'button: Download',
                          'switch: Show changes', 'textbox: Seed', 'textbox: Clock',
                          'switch: Continue from the last translation', 'radio: CR LF (Windows)',
                          'radio: LF (Linux, macOS)', 'switch: Remember my typed text',
                          'region: Translation', 'DisclosureTriangle: Settings']) {
    assert.ok(names.includes(expected), `${expected} not among ${JSON.stringify(names)}`);
  }
  assert.ok(!names.some((name) => name.startsWith('link:')), 'a link among the controls');
  for (const control of controls) assert.ok(control.name.trim() !== '', `${control.role} without a name`);
  // The picture is the page's identity, with a text of its own.
  assert.match(await page.$eval('.picture svg', (e) => e.getAttribute('aria-label')), /face in profile/);
  assert.match(await page.$eval('.version', (e) => e.textContent), /^v\d+\.\d+$/);
  assert.deepEqual(page.errors, []);
});

test('contrast is WCAG AA in light and dark mode, as the system has it and by the switch', async (t) => {
  const browser = await s.launchBrowser(t);
  const dir = s.temporaryDirectory(t);
  for (const system of ['light', 'dark']) {
    const page = await s.openPage(browser, s.pageFileUrl(), undefined, (p) => s.emulateMedia(p,
      [{ name: 'prefers-color-scheme', value: system }]));
    await s.chooseFile(page, dir, 'sample.txt', s.sampleText());
    await s.convert(page, 'modern');
    await page.evaluate(() => { document.getElementById('settings').open = true; });
    const ground = () => page.$eval('body', () => getComputedStyle(document.documentElement).backgroundColor);
    const systemGround = await ground();
    assert.equal(await page.$eval('#theme', (e) => e.getAttribute('aria-checked')), String(system === 'dark'));
    assert.deepEqual(await s.contrastFailures(page), [], `${system} mode`);
    // The switch turns to the other mode, and its colours pass as well.
    await page.click('#theme');
    assert.notEqual(await ground(), systemGround, `the switch from ${system}`);
    assert.deepEqual(await s.contrastFailures(page), [], `switched from ${system}`);
    await page.click('#theme');
    assert.equal(await ground(), systemGround, `the switch back to ${system}`);
    assert.deepEqual(page.errors, [], system);
    await page.close();
  }
});

test('on a 360-pixel phone the first screen holds the text and both convert buttons, and the translation comes into view', async (t) => {
  const browser = await s.launchBrowser(t);
  const dir = s.temporaryDirectory(t);
  const page = await s.openPage(browser, s.pageFileUrl(), kPhone);
  const boxes = await page.evaluate(() => ['input', 'file-button', 'convert-old', 'convert-modern'].map((id) => {
    const r = document.getElementById(id).getBoundingClientRect();
    return { id, top: r.top, bottom: r.bottom, height: r.height, screen: window.innerHeight };
  }));
  for (const box of boxes) {
    assert.ok(box.top >= 0 && box.bottom <= box.screen, `${box.id} is not on the first screen: ${JSON.stringify(box)}`);
  }
  assert.ok(boxes[0].height >= 80, `the text area is ${boxes[0].height} pixels high`);

  await s.chooseFile(page, dir, 'sample.txt', s.sampleText());
  await s.convert(page, 'old');
  await page.waitForFunction(() => {
    const r = document.getElementById('output').getBoundingClientRect();
    return r.top >= 0 && r.top < window.innerHeight / 2;
  });
  assert.deepEqual(page.errors, []);
});

test('the page at desktop width, on a phone, at 200 % zoom and in dark mode', async (t) => {
  const browser = await s.launchBrowser(t);
  const dir = s.temporaryDirectory(t);
  fs.mkdirSync(s.artifactDir, { recursive: true });
  // 200 % zoom of a 1280-pixel window lays the page out 640 CSS pixels wide.
  for (const [name, viewport, scheme] of [['desktop', { width: 1280, height: 900 }, 'light'],
                                          ['phone', { ...kPhone, height: 740 }, 'light'],
                                          ['zoom-200', { width: 640, height: 450, deviceScaleFactor: 2 }, 'light'],
                                          ['dark', { width: 1280, height: 900 }, 'dark'],
                                          ['dark-phone', { ...kPhone, height: 740 }, 'dark']]) {
    const page = await s.openPage(browser, s.pageFileUrl(), viewport, (p) => s.emulateMedia(p,
      [{ name: 'prefers-color-scheme', value: scheme }]));
    await s.chooseFile(page, dir, 'sample.txt', s.sampleText());
    await s.convert(page, 'modern');
    await page.evaluate(() => { document.getElementById('settings').open = true; window.scrollTo(0, 0); });
    const overflow = await page.evaluate(() => document.documentElement.scrollWidth - window.innerWidth);
    assert.ok(overflow <= 0, `${name}: the page is ${overflow} pixels wider than the screen`);
    // Nothing a user must reach is cut off at an edge.
    const cut = await page.evaluate(() => [...document.querySelectorAll('button, textarea, input:not([type=file]), summary')]
      .filter((e) => !e.closest('[hidden], dialog:not([open])'))
      .filter((e) => { const r = e.getBoundingClientRect(); return r.left < 0 || r.right > window.innerWidth + 0.5; })
      .map((e) => e.id || e.textContent.trim()));
    assert.deepEqual(cut, [], `${name}: controls beyond the edge`);
    // Side by side where there is room, one above the other where there is not.
    const [input, output] = await page.evaluate(() => ['input', 'output'].map((id) => {
      const r = document.getElementById(id).getBoundingClientRect();
      return { left: r.left, top: r.top, bottom: r.bottom };
    }));
    if (viewport.width >= 1000) assert.ok(output.left > input.left && output.top < input.bottom, `${name}: not side by side`);
    else assert.ok(output.top > input.bottom, `${name}: not one above the other`);
    const file = path.join(s.artifactDir, `page-${name}.png`);
    await page.screenshot({ path: file, fullPage: true });
    assert.ok(fs.statSync(file).size > 1000);
    assert.deepEqual(page.errors, [], name);
    await page.close();
  }
});
