// SPDX-License-Identifier: MIT
// The start of a newlib program on an M-profile processor, on any board: its vector table, which
// rdimon's start code does not make. The processor takes its stack pointer and the address it
// starts at from the table, which newlib.ld puts first in the memory the program is loaded into.
// An A-profile processor starts at the program's entry, rdimon's start code, and needs none.
// Compiled into every program that the bare-metal toolchain links with newlib.
#include <stddef.h>

#if __ARM_ARCH_PROFILE == 'M'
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
#endif
