// SPDX-License-Identifier: MIT
// The web page's speed in Debian's headless Chromium against verbalix-cli's on the same
// files: MB/s of both styles on the benchmark corpus, of the translation call in the
// worker and of the whole round trip from the click on a convert button to the
// translation on screen and Download ready, against verbalix-cli reading the file and writing
// to /dev/null (medians of ROUNDS runs, each verbalix-cli run right before its page run,
// and the medians of the ratios of those pairs);
// then how long the press on Download takes (the page makes the file's Blob then); the
// time from opening the page from disk until its buttons work and until its module is
// loaded, and its size.
//
//   node bench/web_throughput.cjs PAGE CLI CORPUS_DIR [ROUNDS]
//
// puppeteer-core must be reachable (NODE_PATH); `make web-bench` sets everything up. Pin
// it to cores of its own (taskset -c): Chromium and verbalix-cli inherit them.
'use strict';

const { spawnSync } = require('node:child_process');
const crypto = require('node:crypto');
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const { pathToFileURL } = require('node:url');
const puppeteer = require('puppeteer-core');

const [pagePath, cliPath, corpusDir, roundsText = '3'] = process.argv.slice(2);
if (!pagePath || !cliPath || !corpusDir) {
  console.error('usage: node bench/web_throughput.cjs PAGE CLI CORPUS_DIR [ROUNDS]');
  process.exit(2);
}
const rounds = Number(roundsText);
const pageUrl = pathToFileURL(path.resolve(pagePath)).href;
const kStyles = [
  { name: 'old', button: '#convert-old', args: ['old', '--seed', '1'] },
  { name: 'modern', button: '#convert-modern', args: ['modern', '--clock', '12:34:56.78'] },
];
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const mbps = (bytes, ms) => bytes / 1e6 / (ms / 1000);

function nativeMs(style, file) {
  const input = fs.openSync(file, 'r');
  const output = fs.openSync('/dev/null', 'w');
  const start = process.hrtime.bigint();
  const run = spawnSync(cliPath, style.args, { stdio: [input, output, 'inherit'] });
  const ms = Number(process.hrtime.bigint() - start) / 1e6;
  fs.closeSync(input);
  fs.closeSync(output);
  if (run.status !== 0) throw new Error(`verbalix-cli ${style.args.join(' ')} failed`);
  return ms;
}

function nativeSha256(style, file) {
  const run = spawnSync(cliPath, style.args, { input: fs.readFileSync(file), maxBuffer: 1 << 30 });
  return crypto.createHash('sha256').update(run.stdout).digest('hex');
}

async function launch() {
  const args = ['--disable-gpu', '--no-first-run', '--disable-background-networking'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: process.env.VERBALIX_CHROMIUM || '/usr/bin/chromium',
                            headless: true, args });
}

async function openReady(browser) {
  const page = await browser.newPage();
  // The download is looked at here, never saved.
  const session = await page.target().createCDPSession();
  await session.send('Browser.setDownloadBehavior', { behavior: 'deny' });
  // Only for the checksum below, which reads the download back; the page itself may not.
  await page.setBypassCSP(true);
  // The download's address, which the page keeps to itself.
  await page.evaluateOnNewDocument(() => {
    const make = URL.createObjectURL;
    URL.createObjectURL = (blob) => {
      const url = make(blob);
      if (blob.type === 'application/octet-stream') window.verbalixOutputUrl = url;
      return url;
    };
  });
  await page.goto(pageUrl);
  await page.waitForFunction(() => performance.getEntriesByName('verbalix-ready').length > 0);
  return page;
}

// Milliseconds from opening the page in a fresh tab until its buttons work, and until
// its module is loaded.
async function loadMs(browser) {
  const page = await openReady(browser);
  const ms = await page.evaluate(() => ['verbalix-interactive', 'verbalix-ready']
    .map((name) => performance.getEntriesByName(name)[0].startTime));
  await page.close();
  return ms;
}

// One translation of file in the page: milliseconds from the click to the first frame
// drawn with the output shown and Download ready (the frame after the status line says
// so: its layout of the shown text counts), those of the press on Download, and the output's checksum (taken
// in the page from the download, so that 100 MB need not cross over).
async function webRun(page, style, file) {
  // The page has taken the file when it says so anew: the line from the round before says
  // the same, and a click before the page has read the file would have the read and the
  // preview's layout run beside the translation.
  await page.evaluate(() => {
    const line = document.getElementById('input-status');
    window.verbalixFileTaken = new Promise((resolve, reject) => {
      new MutationObserver((_, observer) => {
        if (!line.textContent.startsWith('File ')) return;
        observer.disconnect();
        resolve();
      }).observe(line, { childList: true, characterData: true, subtree: true });
      setTimeout(() => reject(new Error('the page did not take the file')), 30000);
    });
  });
  const field = await page.$('#file');
  await field.uploadFile(file);
  await page.evaluate(() => window.verbalixFileTaken);
  return page.evaluate(async (button) => {
    const status = document.getElementById('status');
    const done = new Promise((resolve) => {
      new MutationObserver((_, observer) => {
        if (!/^Translated|error/i.test(status.textContent)) return;
        observer.disconnect();
        // A task queued from the next frame's callback runs once that frame is drawn.
        requestAnimationFrame(() => {
          const channel = new MessageChannel();
          channel.port1.onmessage = () => resolve(performance.now());
          channel.port2.postMessage(null);
        });
      }).observe(status, { childList: true, characterData: true, subtree: true });
    });
    const start = performance.now();
    document.querySelector(button).click();
    const end = await done;
    const marks = performance.getEntriesByName('verbalix-translated');
    const moduleMs = marks[marks.length - 1].detail.ms;
    const pressed = performance.now();
    document.getElementById('download').click();
    const downloadMs = performance.now() - pressed;
    const blob = await (await fetch(window.verbalixOutputUrl)).arrayBuffer();
    const digest = await crypto.subtle.digest('SHA-256', blob);
    const hex = [...new Uint8Array(digest)].map((b) => b.toString(16).padStart(2, '0')).join('');
    return { ms: end - start, moduleMs, downloadMs, sha256: hex, status: status.textContent };
  }, style.button);
}

(async () => {
  const files = ['corpus-crlf.txt', 'corpus-lf.txt'].map((name) => path.join(corpusDir, name));
  const browser = await launch();
  const html = fs.readFileSync(pagePath);
  console.log(`page: ${html.length} bytes, ${zlib.gzipSync(html, { level: 9 }).length} bytes gzipped`);
  console.log(`corpus: ${corpusDir}, ${files.map((file) => fs.statSync(file).size).join(' and ')} bytes`);

  const loads = [];
  for (let i = 0; i < 11; i++) loads.push(await loadMs(browser));
  for (const [i, what] of ['buttons work', 'module loaded'].entries()) {
    const ms = loads.map((pair) => pair[i]);
    console.log(`${what} after load from disk: first ${ms[0].toFixed(0)} ms, ` +
                `median of ${ms.length} ${median(ms).toFixed(0)} ms, max ${Math.max(...ms).toFixed(0)} ms`);
  }

  // module: the translation call in the worker (input in the module's memory, output out
  // of it); page: from the click to the output shown and Download ready; then the press
  // on Download.
  console.log('style  input            native MB/s  module MB/s  ratio  page MB/s  ratio  Download ms  output');
  for (const style of kStyles) {
    for (const file of files) {
      const bytes = fs.statSync(file).size;
      const expected = nativeSha256(style, file);
      const native = [];
      const web = [];
      const module = [];
      const download = [];
      let same = true;
      // Each round is the first job of a run from the seed (the page's Continue is off), as
      // each verbalix-cli call is.
      const page = await openReady(browser);
      await page.evaluate(() => { document.getElementById('settings').open = true; });
      if (style.name === 'modern') {
        await page.$eval('#clock', (f) => { f.value = '12:34:56.78'; });
      } else {
        await page.$eval('#seed', (f) => { f.value = '1'; });
      }
      for (let r = 0; r < rounds; r++) {
        native.push(nativeMs(style, file));
        const result = await webRun(page, style, file);
        web.push(result.ms);
        module.push(result.moduleMs);
        download.push(result.downloadMs);
        same = same && result.sha256 === expected;
      }
      await page.close();
      const n = mbps(bytes, median(native));
      const m = mbps(bytes, median(module));
      const w = mbps(bytes, median(web));
      // Ratios of each page run to the verbalix-cli run right before it: the neighbours'
      // load changes less between the two than over all the rounds.
      const moduleRatio = median(native.map((ms, i) => ms / module[i]));
      const pageRatio = median(native.map((ms, i) => ms / web[i]));
      console.log(`${style.name.padEnd(6)} ${path.basename(file).padEnd(16)} ${n.toFixed(1).padStart(11)} ` +
                  `${m.toFixed(1).padStart(12)} ${moduleRatio.toFixed(2).padStart(6)} ` +
                  `${w.toFixed(1).padStart(10)} ${pageRatio.toFixed(2).padStart(6)} ` +
                  `${median(download).toFixed(1).padStart(12)}  ` +
                  `${same ? 'same as verbalix-cli' : 'DIFFERS'}`);
      if (!same) process.exitCode = 1;
    }
  }
  await browser.close();
})();
