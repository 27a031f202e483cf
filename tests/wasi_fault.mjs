// SPDX-License-Identifier: MIT
// Runs a WASI (preview 1) program under Node.js as packaging/wasi/run_wasi.mjs does, with a fault
// put into its standard output, as a failing device would give it:
//   node --no-warnings wasi_fault.mjs CALL ERRNO PROGRAM.wasm
// The CALL-th fd_write on descriptor 1, and every one after it, fails with the WASI error number
// ERRNO without writing; CALL "close" fails the fd_close of descriptor 1 instead. The exit status
// is the program's, or 3 when the program wrote fewer than CALL times, so that no fault was put in.
import { readFile } from 'node:fs/promises';
import { argv, exit } from 'node:process';
import { WASI } from 'node:wasi';

const [, , call, errno, program] = argv;
if (program === undefined) {
  console.error('usage: node --no-warnings wasi_fault.mjs CALL|close ERRNO PROGRAM.wasm');
  exit(2);
}
const wasi = new WASI({
  version: 'preview1',
  args: [program],
  env: {},
  preopens: { '/': '/' },
  returnOnExit: true,
});
const imports = { ...wasi.wasiImport };
let writes = 0;
let faulted = false;
imports.fd_write = (fd, ...rest) => {
  if (fd === 1 && call !== 'close' && ++writes >= Number(call)) {
    faulted = true;
    return Number(errno);
  }
  return wasi.wasiImport.fd_write(fd, ...rest);
};
imports.fd_close = (fd) => {
  if (fd === 1 && call === 'close') {
    faulted = true;
    return Number(errno);
  }
  return wasi.wasiImport.fd_close(fd);
};
const module = await WebAssembly.compile(await readFile(program));
const instance = await WebAssembly.instantiate(module, { wasi_snapshot_preview1: imports });
const status = wasi.start(instance);
exit(faulted ? status : 3);
