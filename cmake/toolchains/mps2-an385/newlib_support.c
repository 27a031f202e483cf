// SPDX-License-Identifier: MIT
// What newlib's semihosting (libgloss's rdimon) needs on the mps2-an385 board: the Cortex-M3's
// vector table, and a write that gives no stale reason. Compiled as C into every program that the
// bare-metal newlib toolchain links.
#include <errno.h>
#include <stddef.h>

// rdimon's start code, and the top of the stack, which newlib.ld places.
extern void _start(void);
extern char __stack_top[];

// A fault ends the run with a failure the host sees: SYS_EXIT with ADP_Stopped_RunTimeError, for
// which qemu exits with status 1.
static void fault(void) {
    register int operation __asm__("r0") = 0x18;
    register int reason __asm__("r1") = 0x20023;
    __asm__ volatile("bkpt 0xab" : : "r"(operation), "r"(reason) : "memory");
    for (;;) {
    }
}

// The processor's vector table: the initial stack pointer, the reset handler and the exceptions;
// the board's interrupts stay disabled, so none is needed.
__attribute__((section(".vectors"), used)) static void (*const vector_table[16])(void) = {
    (void (*)(void))__stack_top,
    _start,
    fault,  // NMI
    fault,  // HardFault
    fault,  // MemManage
    fault,  // BusFault
    fault,  // UsageFault
    NULL,
    NULL,
    NULL,
    NULL,
    fault,  // SVCall
    fault,  // DebugMonitor
    NULL,
    fault,  // PendSV
    fault,  // SysTick
};

// newlib's calls of the host leave errno as the host's error number of the last semihosting call
// that failed (SYS_ERRNO), which the program would then give as the reason for a later failure:
// - stdio asks isatty of a stream when it first buffers it, and isatty sets errno where the answer
//   is no ("Not a character device"); as glibc's stdio does, errno is kept across that call;
// - a semihosting write (SYS_WRITE) says only how much it did not write, and when it wrote
//   nothing libgloss sets errno from SYS_ERRNO, which qemu never takes from a write: that is an
//   earlier call's, so errno is kept as it was, and the failure has no error number.
int __real__isatty(int descriptor);
int __wrap__isatty(int descriptor);
int __wrap__isatty(int descriptor) {
    const int kept = errno;
    const int answer = __real__isatty(descriptor);
    errno = kept;
    return answer;
}

int __real__write(int descriptor, const void* data, size_t size);
int __wrap__write(int descriptor, const void* data, size_t size);
int __wrap__write(int descriptor, const void* data, size_t size) {
    const int kept = errno;
    const int written = __real__write(descriptor, data, size);
    if (written == 0 && size > 0) {
        errno = kept;
    }
    return written;
}
