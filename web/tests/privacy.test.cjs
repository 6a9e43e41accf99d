// SPDX-License-Identifier: MIT
// Nothing leaves the machine: every request the page makes, from disk and from a plain
// static server, is one of its own files; the page's policy refuses any other; and the
// page with everything it needs stays small.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');
const { test } = require('node:test');
const s = require('./support.cjs');

// Chromium's own services (clock, updates, sign-in, autofill) call these hosts whatever
// page is open; they are the browser's requests, not the page's.
const kBrowserServiceHost = /(^|\.)(google\.com|googleapis\.com|gstatic\.com)(:\d+)?$/;

// Stands in for the whole network: Chromium sends every request for a host that is not
// this machine here, and each one but the browser's own is a failure of the test.
async function startNetworkTrap(t) {
  const seen = [];
  const note = (what, host) => {
    if (!kBrowserServiceHost.test(host)) seen.push(what);
  };
  const trap = http.createServer((request, response) => {
    note(`${request.method} ${request.url}`, request.headers.host || '');
    response.writeHead(502).end();
  });
  trap.on('connect', (request, socket) => {
    note(`CONNECT ${request.url}`, request.url);
    socket.end('HTTP/1.1 502 Bad Gateway\r\n\r\n');
  });
  await new Promise((resolve) => trap.listen(0, '127.0.0.1', resolve));
  // close() alone would wait for the browser's kept-alive proxy connections.
  t.after(() => {
    trap.closeAllConnections();
    trap.close();
  });
  return { seen, proxy: `127.0.0.1:${trap.address().port}` };
}

// The files of the page: the page itself, and beside it what installs it.
const kInstallFiles = ['manifest.webmanifest', 'service-worker.js'];

// Uses every control that could make a request: both styles, a file, Copy, Download,
// Help and its links, the settings, the dark mode switch and fixing the clock.
async function useEverything(page, dir) {
  await s.chooseFile(page, dir, 'letter.txt', s.sampleText());
  await s.convert(page, 'old');
  await page.click('#edit-file');
  await s.setSettings(page, { clock: '', lf: true, continueRun: true });
  await page.click('#keep-text');
  await s.convert(page, 'modern');
  await page.click('#fix-clock');
  await s.setSettings(page, { seed: 5 });
  await s.convert(page, 'modern');
  await page.click('#theme');
  await page.click('#copy');
  await page.click('#download');
  await page.click('#help');
  await page.$$eval('#help-dialog a[href]', (links) => links.forEach((link) => link.click()));
  await page.keyboard.press('Escape');
  await new Promise((resolve) => setTimeout(resolve, 300));
}

// The page's own requests: the page itself and its files beside it, and the worker and
// download it makes from its own memory.
function isOwn(url, pageUrl) {
  if (url === pageUrl || url.startsWith('data:')) return true;
  const page = new URL(pageUrl);
  if (page.protocol !== 'file:' && kInstallFiles.some((name) => url === new URL(name, pageUrl).href)) return true;
  return url.startsWith(`blob:${page.protocol === 'file:' ? 'null' : page.origin}/`);
}

for (const where of ['file', 'http']) {
  test(`from ${where === 'file' ? 'disk' : 'python3 -m http.server'} the page asks for nothing but its own files`,
       async (t) => {
    const dir = s.temporaryDirectory(t);
    const trap = await startNetworkTrap(t);
    const browser = await s.launchBrowser(t, [`--proxy-server=${trap.proxy}`]);
    await s.allowDownloads(browser, dir);
    const url = where === 'file' ? s.pageFileUrl() : (await s.serveBuiltPage(t)).url;
    const page = await s.openPage(browser, url);
    const requests = page.requests;
    await useEverything(page, dir);

    const foreign = requests.filter((request) => !isOwn(request.url, url));
    assert.deepEqual(foreign, [], 'requests that are not the page\'s own');
    assert.ok(requests.some((request) => request.url.startsWith('blob:')),
              'the worker was not seen: requests are not recorded');
    assert.deepEqual(trap.seen, []);

    // The policy itself: the page cannot send, load or connect anywhere else, nor can its
    // worker.
    const refused = await page.evaluate(async () => {
      const violations = [];
      document.addEventListener('securitypolicyviolation', (e) => violations.push(e.violatedDirective));
      const attempts = [
        fetch('http://192.0.2.1/collect', { method: 'POST', body: 'text' }).then(() => 'sent', () => 'refused'),
        new Promise((resolve) => {
          const image = new Image();
          image.onload = () => resolve('loaded');
          image.onerror = () => resolve('refused');
          image.src = 'http://192.0.2.1/pixel.png';
        }),
        new Promise((resolve) => {
          const worker = new Worker(URL.createObjectURL(new Blob(
            ["fetch('http://192.0.2.1/w').then(() => postMessage('sent'), () => postMessage('refused'))"],
            { type: 'text/javascript' })));
          worker.onmessage = (e) => resolve(e.data);
        }),
      ];
      const results = await Promise.all(attempts);
      return { results, violations };
    });
    assert.deepEqual(refused.results, ['refused', 'refused', 'refused']);
    assert.ok(refused.violations.includes('connect-src') && refused.violations.includes('img-src'),
              `violations: ${refused.violations}`);
    assert.deepEqual(trap.seen, []);
    assert.deepEqual(page.errors.filter((e) => !/Content Security Policy|Failed to fetch|192\.0\.2\.1/.test(e)), []);

    if (where === 'http') {
      const bytes = requests.filter((r) => r.url === url).reduce((sum, r) => sum + r.size, 0);
      assert.ok(bytes > 0 && bytes <= 500 * 1024, `the page is ${bytes} bytes`);
    }
  });
}

test('the page with the files that install it stays within 500 KB, and its buttons work once it is read', async (t) => {
  const folder = path.dirname(s.pagePath);
  const sizes = Object.fromEntries([path.basename(s.pagePath), ...kInstallFiles]
    .map((name) => [name, fs.statSync(path.join(folder, name)).size]));
  const total = Object.values(sizes).reduce((sum, n) => sum + n, 0);
  t.diagnostic(`sizes: ${JSON.stringify(sizes)}, ${total} bytes in all`);
  assert.ok(total <= 500 * 1024, `${total} bytes`);

  // How soon, for the record: the buttons work, and the module is loaded.
  const browser = await s.launchBrowser(t);
  const times = [];
  for (let i = 0; i < 5; i++) {
    const page = await s.openPage(browser);
    await page.waitForFunction(() => performance.getEntriesByName('verbalix-ready').length > 0);
    times.push(await page.evaluate(() => ['verbalix-interactive', 'verbalix-ready']
      .map((name) => Math.round(performance.getEntriesByName(name)[0].startTime))));
    assert.deepEqual(page.errors, []);
    await page.close();
  }
  t.diagnostic(`from disk, ms after navigation [buttons work, module loaded]: ${JSON.stringify(times)}`);
});
