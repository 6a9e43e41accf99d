// SPDX-License-Identifier: MIT
// The installed package in Chromium: a page loads it through an import map, as a site
// without a bundler would, and it translates as verbalix-cli does, fetching nothing but
// the package's own files.
import assert from 'node:assert/strict';
import test from 'node:test';
import { kit } from './installed.mjs';

test('a page translates with the package as verbalix-cli does', async (t) => {
  const dir = kit.temporaryDirectory(t);
  // The kit serves the folder of its page, which the tests name: the scratch project's.
  const { url } = await kit.serveBuiltPage(t);
  const origin = new URL(url).origin;
  const browser = await kit.launchBrowser(t);
  const page = await browser.newPage();
  const errors = [];
  const requests = [];
  page.on('pageerror', (error) => errors.push(error.message));
  page.on('request', (request) => requests.push(request.url()));
  page.on('requestfailed', (request) => errors.push(`failed: ${request.url()}`));
  await page.goto(url);
  await page.waitForFunction(() => document.title === 'ready');

  const sample = kit.sampleText();
  const text = kit.paragraphText(30);
  const [old] = kit.cli(dir, 'old', [sample], { seed: 3 });
  const [modern] = kit.cli(dir, 'modern', [text], { clock: '08:15:00.00', lf: true });
  const results = await page.evaluate(async (sampleText, bytes) => {
    const session = await window.verbalix.createSession({ seed: 3 });
    const asString = await session.translate('old', sampleText);
    const asBytes = await session.translate('modern', new Uint8Array(bytes),
                                            { clock: '08:15:00.00', lf: true });
    return { asString, asBytes: Array.from(asBytes), isBytes: asBytes instanceof Uint8Array };
  }, sample.toString('utf8'), Array.from(text));
  assert.equal(results.asString, old.toString('utf8'));
  assert.ok(results.isBytes);
  assert.ok(Buffer.from(results.asBytes).equals(modern));

  assert.deepEqual(errors, []);
  const files = requests.map((url) => new URL(url)).filter((url) => url.origin === origin)
    .map((url) => url.pathname).sort();
  assert.deepEqual(files, ['/node_modules/verbalix/binding.js',
    '/node_modules/verbalix/verbalix.js', '/node_modules/verbalix/verbalix_module.js',
    '/node_modules/verbalix/verbalix_wasm.js', '/page.html'].sort());
  assert.equal(requests.length, files.length, `requests elsewhere: ${requests}`);
});
