// SPDX-License-Identifier: MIT
// Runs a WASI (preview 1) program under Node.js: node --no-warnings run_wasi.mjs PROGRAM.wasm
// [ARGUMENTS...]. The program gets PROGRAM.wasm and the arguments as its own, the whole file system
// and the standard streams, but no environment, and its exit status is Node's. The runner's own
// failure (no program named, or one that cannot be read or loaded) is exit status 2.
//
// Node.js sets a pipe's descriptor non-blocking, for every process that shares it, once a script
// touches process.stdin, process.stdout or process.stderr (as importing from 'node:process' or
// calling console does), and sets it back only on a descriptor still open at exit, which the
// program's own close of its standard output is not. So this runner never touches them: it uses
// the global process, and writes its words with writeSync.
import { closeSync, fstatSync, readFileSync, statSync, writeSync } from 'node:fs';
import { readFile } from 'node:fs/promises';
import { WASI } from 'node:wasi';

function fail(words) {
  writeSync(2, `run_wasi.mjs: ${words}\n`);
  process.exit(2);
}

const [, , program, ...programArguments] = process.argv;
if (program === undefined) {
  fail('no program named\nusage: node --no-warnings run_wasi.mjs PROGRAM.wasm [ARGUMENTS...]');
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
const ERRNO_AGAIN = 6;
const ERRNO_BADF = 8;
const ERRNO_IO = 29;
const imports = { ...wasi.wasiImport };
let memory;
// A descriptor that its caller left non-blocking gives EAGAIN while a reader is slow: the write is
// made again after a pause, as a blocking one would wait. A write that took nothing of a non-empty
// buffer, which the C library would make again for ever, is an I/O error, as gnulib's full_write
// takes it for one.
const pause = new Int32Array(new SharedArrayBuffer(4));
imports.fd_write = (fd, iovs, iovsLength, written) => {
  let errno = wasi.wasiImport.fd_write(fd, iovs, iovsLength, written);
  while (errno === ERRNO_AGAIN) {
    Atomics.wait(pause, 0, 0, 10);
    errno = wasi.wasiImport.fd_write(fd, iovs, iovsLength, written);
  }
  if (errno !== 0) {
    return errno;
  }
  const view = new DataView(memory.buffer);
  let asked = 0;
  for (let index = 0; index < iovsLength; ++index) {
    asked += view.getUint32(iovs + index * 8 + 4, true);
  }
  return asked > 0 && view.getUint32(written, true) === 0 ? ERRNO_IO : 0;
};
if (standardOutputWasClosed()) {
  // The program meets descriptor 1 as a closed one: every call on it fails with WASI's EBADF.
  for (const [name, call] of Object.entries(imports)) {
    if (name.startsWith('fd_')) {
      imports[name] = (fd, ...rest) => (fd === 1 ? ERRNO_BADF : call(fd, ...rest));
    }
  }
}

let instance;
try {
  const module = await WebAssembly.compile(await readFile(program));
  instance = await WebAssembly.instantiate(module, { wasi_snapshot_preview1: imports });
  memory = instance.exports.memory;
} catch (error) {
  fail(`${program}: ${error.message}`);
}
const status = wasi.start(instance);

// As it exits, Node.js gives each standard descriptor that was a terminal the settings it had, and
// aborts with a core dump when that fails, as it does on a terminal that hung up. This runner
// changed no terminal's settings and no device's mode, so it closes the standard descriptors that
// are devices, which Node.js then leaves alone; pipes and files stay, for it to check.
for (const fd of [0, 1, 2]) {
  try {
    if (fstatSync(fd).isCharacterDevice()) {
      closeSync(fd);
    }
  } catch {
    // Closed already, by the program.
  }
}
process.exit(status);
