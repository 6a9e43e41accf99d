// SPDX-License-Identifier: MIT
// What the package's tests share: the package as installed in the scratch project
// (VERBALIX_NPM_PROJECT, made by install_package.sh), resolved through its exports map
// as `import 'verbalix'` there resolves it, and the browser tests' kit (verbalix-cli as
// the reference, the test texts, Chromium).
import { createRequire } from 'node:module';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

export const project = process.env.VERBALIX_NPM_PROJECT;
if (!project) throw new Error('VERBALIX_NPM_PROJECT is not set (see js/tests/install_package.sh)');
const fromProject = createRequire(path.join(project, 'package.json'));
export const verbalix = await import(pathToFileURL(fromProject.resolve('verbalix')).href);
export const kit = createRequire(import.meta.url)('../../web/tests/support.cjs');

// About 1 MB of the kit's generated lines and paragraphs, the same on every run.
export function megabyteText() {
  const lines = kit.generatedLines(15000);
  return Buffer.concat([lines, kit.paragraphText(400)]);
}

// A ReadableStream of the bytes in pieces of pieceSize, with an empty chunk first: a
// stream's chunks need not be the reader's blocks.
export function streamOf(bytes, pieceSize = 65536) {
  let at = 0;
  return new ReadableStream({
    start(controller) {
      controller.enqueue(new Uint8Array(0));
    },
    pull(controller) {
      if (at >= bytes.length) {
        controller.close();
        return;
      }
      controller.enqueue(bytes.subarray(at, at + pieceSize));
      at += pieceSize;
    },
  });
}
