// SPDX-License-Identifier: MIT
// Runs a WASI (preview 1) program under Node.js: node --no-warnings run_wasi.mjs PROGRAM.wasm
// [ARGUMENTS...]. The program sees the whole file system, no environment, and the standard streams,
// and its exit status is Node's.
import { readFile } from 'node:fs/promises';
import { argv, exit } from 'node:process';
import { WASI } from 'node:wasi';

const [, , program, ...programArguments] = argv;
if (program === undefined) {
  console.error('usage: node --no-warnings run_wasi.mjs PROGRAM.wasm [ARGUMENTS...]');
  exit(2);
}
const wasi = new WASI({
  version: 'preview1',
  args: [program, ...programArguments],
  env: {},
  preopens: { '/': '/' },
  returnOnExit: true,
});
const module = await WebAssembly.compile(await readFile(program));
const instance = await WebAssembly.instantiate(module, { wasi_snapshot_preview1: wasi.wasiImport });
exit(wasi.start(instance));
