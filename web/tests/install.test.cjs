// SPDX-License-Identifier: MIT
// Served over http, the page can be installed: its manifest parses, Chromium finds nothing
// missing, and after one visit it opens and translates with its server gone. From disk it
// asks for neither.
'use strict';

const assert = require('node:assert/strict');
const { test } = require('node:test');
const s = require('./support.cjs');

test('served over http the page is installable, and after one visit it opens with the server gone', async (t) => {
  const dir = s.temporaryDirectory(t);
  const browser = await s.launchBrowser(t);
  const download = await s.allowDownloads(browser, dir);
  const server = await s.serveBuiltPage(t);
  const first = await s.openPage(browser, server.url);
  await first.waitForFunction(() => navigator.serviceWorker.controller !== null);

  const client = await first.createCDPSession();
  const manifest = await client.send('Page.getAppManifest');
  assert.deepEqual(manifest.errors, []);
  const data = JSON.parse(manifest.data);
  assert.equal(data.name, 'Verbalix Translator');
  assert.equal(new URL(data.start_url, manifest.url).href, server.url);
  assert.equal(data.display, 'standalone');
  assert.deepEqual(data.icons.map((icon) => [icon.type, icon.src.startsWith('data:image/svg+xml,')]),
                   [['image/svg+xml', true]]);
  const { installabilityErrors } = await client.send('Page.getInstallabilityErrors');
  assert.deepEqual(installabilityErrors, []);
  // Only the service worker's own cache may answer from now on.
  await client.send('Network.clearBrowserCache');
  await first.close();

  await server.stop();
  const offline = await s.openPage(browser, server.url);
  assert.equal(await offline.evaluate(() => performance.getEntriesByType('navigation')[0].workerStart > 0), true,
               'the page did not come from its service worker');
  const text = 'It was late. You have been there, and my uncle is bald.';
  await offline.focus('#input');
  await offline.keyboard.type(text);
  await s.convert(offline, 'old');
  assert.ok((await download(offline)).bytes.equals(s.cli(dir, 'old', [Buffer.from(text)])[0]));
  // Its folder is the page too, as a static server answers it.
  const folder = await s.openPage(browser, new URL('./', server.url).href);
  assert.equal(await folder.title(), 'Verbalix Translator');
  assert.deepEqual([...offline.errors, ...folder.errors], []);
});

test('from disk the page has no manifest and no service worker', async (t) => {
  const browser = await s.launchBrowser(t);
  const page = await s.openPage(browser);
  await new Promise((resolve) => setTimeout(resolve, 300));
  assert.equal(await page.$('link[rel="manifest"]'), null);
  assert.deepEqual(page.requests.map((r) => r.url).filter((url) => !url.startsWith('blob:') && url !== s.pageFileUrl()), []);
  assert.deepEqual(page.errors, []);
});
