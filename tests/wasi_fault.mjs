// SPDX-License-Identifier: MIT
// Runs a WASI (preview 1) program under Node.js as packaging/wasi/run_wasi.mjs does, with faults
// put into its standard output, as a failing device would give them:
//   node --no-warnings wasi_fault.mjs PROGRAM.wasm FAULT...
// where each FAULT is one of
//   write:N:ERRNO    the N-th fd_write on descriptor 1 fails with the WASI error number ERRNO,
//                    without writing; the writes after it are made;
//   write:N+:ERRNO   the same, and every fd_write on descriptor 1 after it fails too;
//   close:ERRNO      the fd_close of descriptor 1 fails with ERRNO;
//   unclosed         no fault, but descriptor 1 must not be closed (as after a failed write);
//   count:FILE       no fault: the number of fd_writes on descriptor 1 is written into FILE.
// The exit status is the program's, or 3 when a fault was not put in (the program wrote fewer
// than N times, or did not close), 4 when descriptor 1 was closed under `unclosed`, and 2 for a
// FAULT that is none of these.
import { writeFileSync } from 'node:fs';
import { readFile } from 'node:fs/promises';
import { argv, exit } from 'node:process';
import { WASI } from 'node:wasi';

const [, , program, ...faults] = argv;
const usage = 'usage: node --no-warnings wasi_fault.mjs PROGRAM.wasm ' +
    'write:N[+]:ERRNO|close:ERRNO|unclosed|count:FILE...';
if (program === undefined || faults.length === 0) {
  console.error(usage);
  exit(2);
}
// Each fault as { call, first, onwards, errno, used }: `call` names the import, `first` the
// ordinal of the first write that fails.
const planned = faults.map((fault) => {
  const write = /^write:([1-9][0-9]*)(\+?):([0-9]+)$/.exec(fault);
  if (write) {
    return { call: 'fd_write', first: Number(write[1]), onwards: write[2] === '+',
             errno: Number(write[3]), used: false };
  }
  const close = /^close:([0-9]+)$/.exec(fault);
  if (close) {
    return { call: 'fd_close', errno: Number(close[1]), used: false };
  }
  if (fault === 'unclosed') {
    return { call: 'none', used: true };
  }
  const count = /^count:(.+)$/.exec(fault);
  if (count) {
    return { call: 'none', used: true, file: count[1] };
  }
  console.error(`no fault is named "${fault}"\n${usage}`);
  exit(2);
});

const wasi = new WASI({
  version: 'preview1',
  args: [program],
  env: {},
  preopens: { '/': '/' },
  returnOnExit: true,
});
const imports = { ...wasi.wasiImport };
let writes = 0;
let closed = false;
imports.fd_write = (fd, ...rest) => {
  if (fd !== 1) {
    return wasi.wasiImport.fd_write(fd, ...rest);
  }
  ++writes;
  const fault = planned.find((planned_fault) => planned_fault.call === 'fd_write' &&
      (writes === planned_fault.first || (planned_fault.onwards && writes > planned_fault.first)));
  if (fault !== undefined) {
    fault.used = true;
    return fault.errno;
  }
  return wasi.wasiImport.fd_write(fd, ...rest);
};
imports.fd_close = (fd) => {
  closed ||= fd === 1;
  const fault = planned.find((planned_fault) => planned_fault.call === 'fd_close');
  if (fd === 1 && fault !== undefined) {
    fault.used = true;
    return fault.errno;
  }
  return wasi.wasiImport.fd_close(fd);
};
const module = await WebAssembly.compile(await readFile(program));
const instance = await WebAssembly.instantiate(module, { wasi_snapshot_preview1: imports });
const status = wasi.start(instance);
for (const fault of planned.filter((planned_fault) => planned_fault.file !== undefined)) {
  writeFileSync(fault.file, `${writes}\n`);
}
if (!planned.every((fault) => fault.used)) {
  exit(3);
}
exit(closed && faults.includes('unclosed') ? 4 : status);
