// SPDX-License-Identifier: MIT
// The npm package in node against verbalix-cli on the benchmark corpus, in pairs run back
// to back: MB/s of both and the median of the per-pair ratios package MB/s / cli MB/s,
// per style. The package translates the file's bytes in memory (reading the file is not
// timed); the cli run is the whole program reading the file and writing to /dev/null.
// The package's outputs are checked against bench/corpus_outputs.sha256 on the 100 MB
// corpus, so a fast wrong answer fails.
//
//   node bench/npm_throughput.mjs PACKAGE_DIR CLI CORPUS_DIR [PAIRS]
//
// PACKAGE_DIR is the package's folder (build/npm/package after make npm).
import { spawnSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const [packageDir, cli, corpusDir, pairsText = '5'] = process.argv.slice(2);
if (!packageDir || !cli || !corpusDir || !/^[1-9][0-9]*$/.test(pairsText)) {
  console.error('usage: node bench/npm_throughput.mjs PACKAGE_DIR CLI CORPUS_DIR [PAIRS]');
  process.exit(2);
}
const pairs = Number(pairsText);
const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const { createSession } = await import(pathToFileURL(path.resolve(packageDir, 'verbalix.js')).href);

const file = path.join(corpusDir, 'corpus-crlf.txt');
const input = fs.readFileSync(file);
const megabytes = input.length / 1e6;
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

function cliSeconds(style, { seed, clock }) {
  const args = seed === undefined ? [style, '--clock', clock] : [style, '--seed', String(seed)];
  const fd = fs.openSync(file, 'r');
  const start = process.hrtime.bigint();
  const run = spawnSync(cli, args, { stdio: [fd, 'ignore', 'inherit'] });
  const seconds = Number(process.hrtime.bigint() - start) / 1e9;
  fs.closeSync(fd);
  if (run.status !== 0) throw new Error(`${cli} ${args.join(' ')} failed`);
  return seconds;
}

let failed = false;
console.log(`corpus: ${file} (${megabytes.toFixed(1)} MB), ${pairs} pairs`);
console.log('style    npm MB/s   cli MB/s   npm/cli (median of the pair ratios)');
for (const [style, { seed, clock }] of Object.entries(styles)) {
  const ratios = [];
  const npmRates = [];
  const cliRates = [];
  let output = null;
  for (let i = 0; i < pairs; i++) {
    const session = await createSession({ seed: seed ?? 0 });
    const start = process.hrtime.bigint();
    output = await session.translate(style, input, clock ? { clock } : undefined);
    const npmSeconds = Number(process.hrtime.bigint() - start) / 1e9;
    session.close();
    const cliRate = megabytes / cliSeconds(style, { seed, clock });
    npmRates.push(megabytes / npmSeconds);
    cliRates.push(cliRate);
    ratios.push(megabytes / npmSeconds / cliRate);
  }
  console.log(`${style.padEnd(8)} ${median(npmRates).toFixed(1).padStart(8)} ` +
              `${median(cliRates).toFixed(1).padStart(10)}   ${median(ratios).toFixed(3)}`);
  const sum = createHash('sha256').update(output).digest('hex');
  const expected = recorded.find(([, s, name]) => s === style && name === 'corpus-crlf.txt')?.[0];
  if (hundredMegabytes && sum !== expected) {
    console.log(`  ${style}: output ${sum} DIFFERENT from ${expected}`);
    failed = true;
  }
}
process.exit(failed ? 1 : 0);
