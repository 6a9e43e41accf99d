// SPDX-License-Identifier: MIT
// Nothing leaves the machine: every request the page makes, from disk and from a plain
// static server, is one of its own files; the page's policy refuses any other; and the
// page with everything it needs stays small.
'use strict';

const assert = require('node:assert/strict');
const http = require('node:http');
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

// Uses every control that could make a request: both styles, a file, Copy, Download,
// Help and its links, Settings and New run.
async function useEverything(page, dir) {
  await s.chooseFile(page, dir, 'letter.txt', s.sampleText());
  await s.convert(page, 'old');
  await s.setSettings(page, { seed: 5, clock: '12:00:00.00', lf: true });
  await s.convert(page, 'modern');
  await page.click('#copy');
  await page.click('#download');
  await page.click('#help');
  await page.$$eval('#help-dialog a[href]', (links) => links.forEach((link) => link.click()));
  await page.keyboard.press('Escape');
  await new Promise((resolve) => setTimeout(resolve, 300));
}

// The page's own requests: the page itself, and the worker and download it makes from
// its own memory.
function isOwn(url, pageUrl) {
  if (url === pageUrl || url.startsWith('data:')) return true;
  const origin = new URL(pageUrl).protocol === 'file:' ? 'null' : new URL(pageUrl).origin;
  return url.startsWith(`blob:${origin}/`);
}

for (const where of ['file', 'http']) {
  test(`from ${where === 'file' ? 'disk' : 'python3 -m http.server'} the page asks for nothing but its own files`,
       async (t) => {
    const dir = s.temporaryDirectory(t);
    const trap = await startNetworkTrap(t);
    const browser = await s.launchBrowser(t, [`--proxy-server=${trap.proxy}`]);
    await s.allowDownloads(browser, dir);
    const url = where === 'file' ? s.pageFileUrl() : await s.serveBuiltPage(t);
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
