// SPDX-License-Identifier: MIT
// The npm package in node against verbalix-cli on the benchmark corpus, run in turn: MB/s
// of each and the medians of the per-round ratios against the cli, per style. Two
// measures of the WebAssembly side:
//
// - npm: session.translate() of the package on the file's bytes in memory (reading the
//   file is not timed): the copies into and out of the WebAssembly memory, the pauses
//   for the event loop and the result's assembly are in the time.
// - module: the translator alone, the package's module called directly on the bytes
//   already in its memory, until the translation lies in its memory (progress is
//   answered at once, so the translation never pauses).
//
// The cli run is the whole program reading the file and writing to /dev/null. Both
// WebAssembly outputs are checked against bench/corpus_outputs.sha256 on the 100 MB
// corpus, so a fast wrong answer fails.
//
//   node bench/npm_throughput.mjs PACKAGE_DIR CLI CORPUS_DIR [ROUNDS [FILE...]]
//
// PACKAGE_DIR is the package's folder (build/npm/package after make npm); FILE are names
// in CORPUS_DIR (corpus-crlf.txt when none is given).
import { spawnSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const [packageDir, cli, corpusDir, roundsText = '5', ...fileNames] = process.argv.slice(2);
if (!packageDir || !cli || !corpusDir || !/^[1-9][0-9]*$/.test(roundsText)) {
  console.error('usage: node bench/npm_throughput.mjs PACKAGE_DIR CLI CORPUS_DIR [ROUNDS [FILE...]]');
  process.exit(2);
}
const rounds = Number(roundsText);
const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const packageFile = (name) => pathToFileURL(path.resolve(packageDir, name)).href;
const { createSession } = await import(packageFile('verbalix.js'));

const styles = { old: { seed: 1 }, modern: { clock: '12:34:56.78' } };
const recorded = fs.readFileSync(path.join(repo, 'bench/corpus_outputs.sha256'), 'utf8')
  .split('\n').filter((line) => line && !line.startsWith('#')).map((line) => line.split(/\s+/));

// The checksums are of the 100 MB corpus (bench/make_corpus.sh records the size made).
const stamp = path.join(corpusDir, 'STAMP');
const hundredMegabytes = fs.existsSync(stamp) && fs.readFileSync(stamp, 'utf8').startsWith('100 MB,');

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
const secondsSince = (start) => Number(process.hrtime.bigint() - start) / 1e9;

function cliSeconds(file, style, { seed, clock }) {
  const args = seed === undefined ? [style, '--clock', clock] : [style, '--seed', String(seed)];
  const fd = fs.openSync(file, 'r');
  const start = process.hrtime.bigint();
  const run = spawnSync(cli, args, { stdio: [fd, 'ignore', 'inherit'] });
  const seconds = secondsSince(start);
  fs.closeSync(fd);
  if (run.status !== 0) throw new Error(`${cli} ${args.join(' ')} failed`);
  return seconds;
}

async function npmRun(input, style, { seed, clock }) {
  const session = await createSession({ seed: seed ?? 0 });
  const start = process.hrtime.bigint();
  const output = await session.translate(style, input, clock ? { clock } : undefined);
  const seconds = secondsSince(start);
  session.close();
  return { seconds, output };
}

// The package's module on its own, through the exports that js/binding.js uses.
const { default: createVerbalixModule } = await import(packageFile('verbalix_module.js'));
const { default: wasmBase64 } = await import(packageFile('verbalix_wasm.js'));
const vx = await createVerbalixModule({
  onTranslationProgress: () => true,
  wasmBinary: Uint8Array.from(atob(wasmBase64), (c) => c.charCodeAt(0)),
});
const kStyleNumbers = { old: 0, modern: 1 };

function moduleRun(input, style, { seed, clock }) {
  const handle = vx._vxweb_session_new(seed ?? 0);
  const inputAt = vx._malloc(input.length);
  const resultAt = vx._malloc(8);
  if (!handle || !inputAt || !resultAt) throw new Error('the module has no memory for the corpus');
  vx.HEAPU8.set(input, inputAt);
  const [hours, minutes, seconds, hundredths] = clock ? clock.split(/[:.]/).map(Number) : [];
  const clockHundredths = clock ? ((hours * 60 + minutes) * 60 + seconds) * 100 + hundredths : -1;
  const start = process.hrtime.bigint();
  const status = vx._vxweb_translate(handle, kStyleNumbers[style], inputAt, input.length, 0,
                                     clockHundredths, resultAt, resultAt + 4);
  const time = secondsSince(start);
  if (status !== 0) throw new Error(`the module's translation failed: status ${status}`);
  const [outAt, outLength] = vx.HEAPU32.subarray(resultAt >> 2, (resultAt >> 2) + 2);
  const sum = createHash('sha256').update(vx.HEAPU8.subarray(outAt, outAt + outLength)).digest('hex');
  vx._vxweb_release_output(handle);
  vx._free(resultAt);
  vx._free(inputAt);
  vx._vxweb_session_free(handle);
  return { seconds: time, sum };
}

let failed = false;
console.log(`${rounds} rounds of npm, module, cli in turn; MB/s and the median ratio to the cli`);
console.log('file                 style    npm MB/s  module MB/s  cli MB/s   npm/cli  module/cli');
for (const name of fileNames.length ? fileNames : ['corpus-crlf.txt']) {
  const file = path.join(corpusDir, name);
  const input = fs.readFileSync(file);
  const megabytes = input.length / 1e6;
  for (const [style, settings] of Object.entries(styles)) {
    const rates = { npm: [], module: [], cli: [] };
    const sums = new Set();
    for (let i = 0; i < rounds; i++) {
      const npm = await npmRun(input, style, settings);
      sums.add(createHash('sha256').update(npm.output).digest('hex'));
      const module = moduleRun(input, style, settings);
      sums.add(module.sum);
      rates.npm.push(megabytes / npm.seconds);
      rates.module.push(megabytes / module.seconds);
      rates.cli.push(megabytes / cliSeconds(file, style, settings));
    }
    const ratio = (of) => median(rates[of].map((rate, i) => rate / rates.cli[i])).toFixed(3);
    console.log(`${name.padEnd(20)} ${style.padEnd(8)} ${median(rates.npm).toFixed(1).padStart(8)} ` +
                `${median(rates.module).toFixed(1).padStart(12)} ${median(rates.cli).toFixed(1).padStart(9)}` +
                `   ${ratio('npm').padStart(7)} ${ratio('module').padStart(11)}`);
    const expected = recorded.find(([, s, n]) => s === style && n === name)?.[0];
    if (hundredMegabytes && expected && (sums.size !== 1 || !sums.has(expected))) {
      console.log(`  ${style}: outputs ${[...sums].join(', ')} DIFFERENT from ${expected}`);
      failed = true;
    }
  }
}
process.exit(failed ? 1 : 0);
