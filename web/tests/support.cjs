// SPDX-License-Identifier: MIT
// What the browser tests share: the page in Debian's Chromium (headless, driven by
// puppeteer-core, never a downloaded browser), the page served by python3 -m http.server,
// verbalix-cli as the reference, downloads read back, and the test texts.
//
// Settings (environment): VERBALIX_WEB_PAGE (the built index.html), VERBALIX_CLI
// (verbalix-cli), VERBALIX_CHROMIUM (else chromium on PATH), VERBALIX_WEB_ARTIFACTS
// (where screenshots are kept).
'use strict';

const assert = require('node:assert/strict');
const { spawn, spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { pathToFileURL } = require('node:url');
const puppeteer = require('puppeteer-core');

const repo = path.resolve(__dirname, '..', '..');
const pagePath = path.resolve(process.env.VERBALIX_WEB_PAGE || path.join(repo, 'build/web/index.html'));
const cliPath = path.resolve(process.env.VERBALIX_CLI || path.join(repo, 'build/release/cli/verbalix-cli'));
const artifactDir = path.resolve(process.env.VERBALIX_WEB_ARTIFACTS ||
                                 path.join(path.dirname(pagePath), '..', 'web-test-artifacts'));
const kStyles = { old: 0, modern: 1 };
const kStyleButtons = ['#convert-old', '#convert-modern'];

function findChromium() {
  if (process.env.VERBALIX_CHROMIUM) return process.env.VERBALIX_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    const candidate = path.join(dir, 'chromium');
    try {
      fs.accessSync(candidate, fs.constants.X_OK);
      return candidate;
    } catch {
      // not in this folder
    }
  }
  throw new Error('chromium not found on PATH (set VERBALIX_CHROMIUM)');
}

function temporaryDirectory(t) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'verbalix-web-'));
  t.after(() => fs.rmSync(dir, { recursive: true, force: true }));
  return dir;
}

// A browser for one test file, with extra command-line arguments; closed when the file's
// tests are done.
async function launchBrowser(t, extraArgs = []) {
  // Without the background services Chromium would try the network on its own.
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-sync',
                '--disable-background-networking', '--disable-component-update', ...extraArgs];
  // Chromium refuses to start as root with its sandbox; users are not root.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: findChromium(), headless: true, args });
  t.after(() => closeBrowser(browser));
  return browser;
}

// Chromium does not always leave when asked (a download or a proxy connection still
// open), and a test that waits for it hangs; after a few seconds it is killed.
async function closeBrowser(browser) {
  const asked = browser.close().then(() => true, () => false);
  const left = await Promise.race([asked, new Promise((resolve) => setTimeout(() => resolve(false), 5000).unref())]);
  if (!left) browser.process()?.kill('SIGKILL');
}

// python3 -m http.server on the page's folder, at a free port of 127.0.0.1; stopped
// after the tests, or before by stop(), which cuts the page off from its server.
async function serveBuiltPage(t) {
  const server = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1',
                                   '--directory', path.dirname(pagePath)],
                       { stdio: ['ignore', 'pipe', 'ignore'] });
  t.after(() => server.kill());
  const port = await new Promise((resolve, reject) => {
    let seen = '';
    server.stdout.on('data', (data) => {
      seen += data;
      const match = /port (\d+)/.exec(seen);
      if (match) resolve(Number(match[1]));
    });
    server.on('exit', () => reject(new Error('http.server ended')));
  });
  const stop = async () => {
    if (server.exitCode !== null || server.signalCode !== null) return;
    const exited = new Promise((resolve) => server.once('exit', resolve));
    server.kill();
    await exited;
  };
  return { url: `http://127.0.0.1:${port}/${path.basename(pagePath)}`, stop };
}

const pageFileUrl = () => pathToFileURL(pagePath).href;

// The page scrolls smoothly unless the system asks for less motion. A click of these tests
// during such a scroll (to the translation, after each one) can land where the animation
// has since moved its target from, so the pages here always ask for less motion.
const kLessMotion = { name: 'prefers-reduced-motion', value: 'reduce' };

// Emulates these media features (as [{ name, value }]) for page, and less motion.
function emulateMedia(page, features = []) {
  return page.emulateMediaFeatures([kLessMotion, ...features]);
}

// Opens the page and waits until the translator is ready. page.errors collects the
// page's errors; page.requests every request it makes ({ url, size } with the size of
// the response body, 0 for none). prepare(page), when given, runs before it is loaded.
async function openPage(browser, url = pageFileUrl(), viewport = { width: 1280, height: 900 }, prepare = null) {
  const page = await browser.newPage();
  await emulateMedia(page);
  if (prepare) await prepare(page);
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  page.on('console', (message) => {
    if (message.type() === 'error') errors.push(message.text());
  });
  page.errors = errors;
  const requests = [];
  page.on('request', (request) => {
    const entry = { url: request.url(), size: 0 };
    requests.push(entry);
    request.entry = entry;
  });
  page.on('requestfinished', async (request) => {
    const response = request.response();
    if (!response || !request.entry) return;
    try {
      request.entry.size = (await response.buffer()).length;
    } catch {
      // a body that is gone already, such as a download's
    }
  });
  page.requests = requests;
  await page.setViewport(viewport);
  await page.goto(url);
  await page.waitForFunction(() => !document.getElementById('convert-old').disabled);
  return page;
}

// Settings as a user gives them. A seed given is typed, so the next translation starts
// from it, also when it is the seed there was; continueRun sets the switch.
async function setSettings(page, { seed, clock, lf, continueRun } = {}) {
  await page.evaluate(() => { document.getElementById('settings').open = true; });
  if (clock !== undefined) await replaceValue(page, '#clock', clock);
  if (lf !== undefined) await page.click(lf ? '#lf' : '#crlf');
  if (continueRun !== undefined) await setSwitch(page, '#continue', continueRun);
  if (seed !== undefined) await replaceValue(page, '#seed', String(seed));
}

async function setSwitch(page, selector, on) {
  if (await page.$eval(selector, (box) => box.checked) !== on) await page.click(selector);
}

async function replaceValue(page, selector, value) {
  await page.$eval(selector, (field, text) => {
    field.value = text;
    field.dispatchEvent(new Event('input', { bubbles: true }));
    field.dispatchEvent(new Event('change', { bubbles: true }));
  }, value);
}

// Makes bytes the page's input through its file field.
async function chooseFile(page, dir, name, bytes) {
  const file = path.join(dir, name);
  fs.writeFileSync(file, bytes);
  // Taken once the page writes its line anew: the line that an earlier choice of the same
  // name left would say the same before the page has read this file.
  await page.evaluate((n) => {
    const line = document.getElementById('input-status');
    window.fileTaken = new Promise((resolve, reject) => {
      new MutationObserver((_, observer) => {
        if (!line.textContent.startsWith(`File ${n}:`)) return;
        observer.disconnect();
        resolve();
      }).observe(line, { childList: true, characterData: true, subtree: true });
      setTimeout(() => reject(new Error(`the page did not take ${n}`)), 30000);
    });
  }, name);
  const field = await page.$('#file');
  await field.uploadFile(file);
  await page.evaluate(() => window.fileTaken);
}

// Waits for the translation after the one shown when it was called to be done.
async function translationAfter(page) {
  const before = await page.$eval('#output', (area) => area.dataset.translation || '');
  return () => page.waitForFunction((old) => (document.getElementById('output').dataset.translation || '') !== old &&
                                    !document.getElementById('file-button').disabled, {}, before);
}

// Clicks a convert button and waits for the new output; returns the status line.
async function convert(page, style) {
  const done = await translationAfter(page);
  await page.click(kStyleButtons[kStyles[style]]);
  await done();
  return page.$eval('#status', (line) => line.textContent);
}

// The output area's text as UTF-8 bytes.
async function shownOutput(page) {
  return Buffer.from(await page.$eval('#output', (area) => area.textContent), 'utf8');
}

// The output area as the page marks it: [{ text, was, kind }] in order, with was and kind
// null for the unmarked stretches, whichever of the area's blocks they are in.
function markedOutput(page) {
  return page.$eval('#output', (area) => {
    const parts = [];
    for (const node of [...area.children].flatMap((block) => [...block.childNodes])) {
      const last = parts[parts.length - 1];
      if (node.nodeType !== Node.TEXT_NODE) {
        parts.push({ text: node.textContent, was: node.dataset.was, kind: node.classList[1] });
      } else if (last && last.kind === null) {
        last.text += node.data;
      } else {
        parts.push({ text: node.data, was: null, kind: null });
      }
    }
    return parts;
  });
}

// Downloads go to dir under their own names; downloadOutput() clicks Download and
// returns the suggested file name and the bytes.
async function allowDownloads(browser, dir) {
  const session = await browser.target().createCDPSession();
  await session.send('Browser.setDownloadBehavior',
                     { behavior: 'allowAndName', downloadPath: dir, eventsEnabled: true });
  const names = new Map();
  session.on('Browser.downloadWillBegin', (event) => names.set(event.guid, event.suggestedFilename));
  return async (page) => {
    const done = new Promise((resolve, reject) => {
      const onProgress = (event) => {
        if (event.state === 'inProgress') return;
        session.off('Browser.downloadProgress', onProgress);
        if (event.state === 'completed') resolve(event.guid);
        else reject(new Error(`download ${event.state}`));
      };
      session.on('Browser.downloadProgress', onProgress);
    });
    await page.click('#download');
    const guid = await done;
    const file = path.join(dir, guid);
    const bytes = fs.readFileSync(file);
    fs.rmSync(file);
    return { name: names.get(guid), bytes };
  };
}

// verbalix-cli over the inputs as one program run: each input one FILE, in order.
function cli(dir, style, inputs, { seed = 0, clock, lf = false } = {}) {
  const runDir = fs.mkdtempSync(path.join(dir, 'cli-'));
  const files = inputs.map((bytes, i) => {
    fs.mkdirSync(path.join(runDir, String(i)));
    const file = path.join(runDir, String(i), 'input.txt');
    fs.writeFileSync(file, bytes);
    return file;
  });
  const args = [style, '--seed', String(seed)];
  if (clock) args.push('--clock', clock);
  if (lf) args.push('--lf');
  const run = spawnSync(cliPath, [...args, ...files], { encoding: 'buffer' });
  assert.equal(run.status, 0, `verbalix-cli ${args.join(' ')}: ${run.stderr}`);
  const name = style === 'old' ? 'OLDSTYLE.TMP' : 'MODERN.TMP';
  const outputs = files.map((file) => fs.readFileSync(path.join(path.dirname(file), name)));
  fs.rmSync(runDir, { recursive: true, force: true });
  return outputs;
}

// Every text on the page against what is behind it, and the edges of the controls
// against the ground around them: 4.5:1 for text (3:1 when large), 3:1 for edges.
function contrastFailures(page) {
  return page.evaluate(() => {
    const parse = (text) => {
      const m = /rgba?\(([\d.]+),? ([\d.]+),? ([\d.]+)(?:,? \/? ?([\d.]+))?\)/.exec(text);
      if (!m) throw new Error(`colour ${text}`);
      return [Number(m[1]), Number(m[2]), Number(m[3]), m[4] === undefined ? 1 : Number(m[4])];
    };
    const over = (top, below) => top.slice(0, 3).map((c, i) => c * top[3] + below[i] * (1 - top[3])).concat(1);
    const ground = (element) => {
      const layers = [];
      for (let e = element; e; e = e.parentElement) {
        const c = parse(getComputedStyle(e).backgroundColor);
        if (c[3] > 0) layers.push(c);
        if (c[3] === 1) break;
      }
      let colour = layers.length && layers[layers.length - 1][3] === 1 ? layers.pop() : [255, 255, 255, 1];
      while (layers.length) colour = over(layers.pop(), colour);
      return colour;
    };
    const luminance = (c) => {
      const [r, g, b] = c.slice(0, 3).map((v) => {
        const x = v / 255;
        return x <= 0.03928 ? x / 12.92 : ((x + 0.055) / 1.055) ** 2.4;
      });
      return 0.2126 * r + 0.7152 * g + 0.0722 * b;
    };
    const ratio = (a, b) => {
      const [hi, lo] = [luminance(a), luminance(b)].sort((x, y) => y - x);
      return (hi + 0.05) / (lo + 0.05);
    };
    const shown = (e) => e.getClientRects().length > 0 && getComputedStyle(e).visibility !== 'hidden' &&
      !e.closest('.visually-hidden, [hidden], dialog:not([open])');
    const failures = [];
    const name = (e) => `${e.tagName.toLowerCase()}${e.id ? `#${e.id}` : ''}${e.className ? `.${e.className}` : ''}`;
    for (const e of document.querySelectorAll('body *')) {
      if (!shown(e)) continue;
      const style = getComputedStyle(e);
      const back = ground(e);
      const hasText = [...e.childNodes].some((n) => n.nodeType === Node.TEXT_NODE && n.data.trim() !== '');
      const size = parseFloat(style.fontSize);
      const large = size >= 24 || (size >= 18.66 && Number(style.fontWeight) >= 700);
      if (hasText && !e.disabled) {
        const r = ratio(over(parse(style.color), back), back);
        if (r < (large ? 3 : 4.5)) failures.push(`${name(e)}: text ${r.toFixed(2)}`);
      }
      if (['INPUT', 'TEXTAREA', 'BUTTON'].includes(e.tagName) && !e.disabled && e.type !== 'radio' &&
          e.type !== 'checkbox') {
        const around = ground(e.parentElement);
        const r = ratio(over(parse(style.borderTopColor), around), around);
        if (r < 3) failures.push(`${name(e)}: edge ${r.toFixed(2)}`);
      }
      if (e.placeholder) {
        const r = ratio(over(parse(getComputedStyle(e, '::placeholder').color), back), back);
        if (r < 4.5) failures.push(`${name(e)}: placeholder ${r.toFixed(2)}`);
      }
    }
    // The words a mark replaced, as focus shows them.
    const mark = document.querySelector('#output mark');
    if (mark) {
      mark.focus();
      const tip = getComputedStyle(mark, '::after');
      const r = ratio(parse(tip.color), parse(tip.backgroundColor));
      if (r < 4.5) failures.push(`mark tip ${r.toFixed(2)}`);
    }
    return failures;
  });
}

// ---- test texts ----

const sampleText = () => fs.readFileSync(path.join(repo, 'docs/sample.txt'));
const withCrLf = (bytes) => Buffer.from(bytes.toString('latin1').replace(/\r?\n/g, '\r\n'), 'latin1');

// A fixed sequence of numbers, so that the generated texts are the same on every run.
function numbers(seed) {
  let state = seed >>> 0;
  return (n) => {
    state = (Math.imul(state, 1664525) + 1013904223) >>> 0;
    return Math.floor((state / 2 ** 32) * n);
  };
}

const kWords = ('it was is the you have been there my uncle bald deaf man men woman chairman ' +
  'policeman fat old poor lazy stupid ugly short said asked look took went came they we ' +
  'therefore however perhaps of course I think verily thee thou art hath doth people person ' +
  'over fireman killed girl boy house bank money letter friday morning week post someone')
  .split(' ');

// 2000 lines of words, sentence ends, quotes, tabs and blank lines, with CR LF, a few lone
// CRs and LFs, and some lines longer than 255 characters.
function generatedLines(lineCount = 2000) {
  const next = numbers(2000);
  const lines = [];
  for (let i = 0; i < lineCount; i++) {
    const length = next(10) === 0 ? 0 : next(20) === 0 ? 260 + next(200) : 10 + next(90);
    let line = next(8) === 0 ? '\t' : '';
    while (line.length < length) {
      let word = kWords[next(kWords.length)];
      if (next(6) === 0) word = word[0].toUpperCase() + word.slice(1);
      line += word + ['. ', ', ', '! ', '? ', ' ', ' ', ' ', '" '][next(8)];
    }
    lines.push(line.slice(0, Math.max(length, 0)));
  }
  const ends = ['\r\n', '\r\n', '\r\n', '\r\n', '\r', '\n'];
  return Buffer.from(lines.map((line) => line + ends[next(ends.length)]).join(''), 'latin1');
}

// Paragraphs with indented first lines (blanks and tabs, some deeper than a caveat's
// indentation can be) separated by empty lines; the last one is left open.
function paragraphText(paragraphCount = 40) {
  const next = numbers(40);
  const paragraphs = [];
  for (let p = 0; p < paragraphCount; p++) {
    const indent = [' '.repeat(next(20)), '\t', '\t\t', ''][next(4)];
    const lines = [];
    for (let l = 0, n = 1 + next(5); l < n; l++) {
      let line = l === 0 ? indent : '';
      for (let w = 0, m = 4 + next(10); w < m; w++) {
        line += kWords[next(kWords.length)] + (next(5) === 0 ? '. ' : ' ');
      }
      lines.push(line.trimEnd() + '.');
    }
    paragraphs.push(lines.join('\r\n'));
  }
  return Buffer.from(paragraphs.join('\r\n\r\n'), 'latin1');
}

module.exports = {
  allowDownloads, artifactDir, chooseFile, cli, contrastFailures, convert, emulateMedia, generatedLines,
  launchBrowser, markedOutput, openPage, pageFileUrl, pagePath, paragraphText, replaceValue,
  sampleText, serveBuiltPage, setSettings, setSwitch, shownOutput, temporaryDirectory,
  translationAfter, withCrLf,
};
