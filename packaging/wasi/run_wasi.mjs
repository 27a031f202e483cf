// SPDX-License-Identifier: MIT
// Runs a WASI (preview 1) program under Node.js: node --no-warnings run_wasi.mjs PROGRAM.wasm
// [ARGUMENTS...]. The program sees the whole file system, no environment, and the standard streams,
// and its exit status is Node's.
import { fstatSync, readFileSync, statSync } from 'node:fs';
import { readFile } from 'node:fs/promises';
import { argv, exit } from 'node:process';
import { WASI } from 'node:wasi';

const [, , program, ...programArguments] = argv;
if (program === undefined) {
  console.error('usage: node --no-warnings run_wasi.mjs PROGRAM.wasm [ARGUMENTS...]');
  exit(2);
}

// Before any script runs, Node.js puts /dev/null, open for reading and writing, on a standard
// stream that was closed; a shell's `>/dev/null` opens it for writing only. So on Linux, whose
// /proc tells a descriptor's mode, such a standard output is taken for the closed one it was.
const O_ACCMODE = 3;
const O_RDWR = 2;
function standardOutputWasClosed() {
  try {
    const output = fstatSync(1);
    if (!output.isCharacterDevice() || output.rdev !== statSync('/dev/null').rdev) {
      return false;
    }
    const flags = /^flags:\s*([0-7]+)$/m.exec(readFileSync('/proc/self/fdinfo/1', 'latin1'));
    return flags !== null && (Number.parseInt(flags[1], 8) & O_ACCMODE) === O_RDWR;
  } catch {
    return false;
  }
}

const wasi = new WASI({
  version: 'preview1',
  args: [program, ...programArguments],
  env: {},
  preopens: { '/': '/' },
  returnOnExit: true,
});
const imports = { ...wasi.wasiImport };
if (standardOutputWasClosed()) {
  // The program meets descriptor 1 as a closed one: every call on it fails with WASI's EBADF.
  const ERRNO_BADF = 8;
  for (const [name, call] of Object.entries(wasi.wasiImport)) {
    if (name.startsWith('fd_')) {
      imports[name] = (fd, ...rest) => (fd === 1 ? ERRNO_BADF : call(fd, ...rest));
    }
  }
}
const module = await WebAssembly.compile(await readFile(program));
const instance = await WebAssembly.instantiate(module, { wasi_snapshot_preview1: imports });
exit(wasi.start(instance));
