/* SPDX-License-Identifier: MIT */
/* The mps2-an385 board's memory for a newlib program: the program, its data and its heap in the
   4 MiB of SSRAM at 0 (writable, so its data need no copy at start, which rdimon's start code does
   not make), and the stack at the top of the 4 MiB at 0x20000000. */
MEMORY
{
  code (rwx) : ORIGIN = 0x00000000, LENGTH = 4M
  data (rw) : ORIGIN = 0x20000000, LENGTH = 4M
}
ENTRY(_start)
SECTIONS
{
  .text : {
    KEEP(*(.vectors))
    *(.text .text.*)
    KEEP(*(.init))
    KEEP(*(.fini))
    *(.rodata .rodata.*)
    . = ALIGN(4);
    __preinit_array_start = .;
    KEEP(*(.preinit_array))
    __preinit_array_end = .;
    __init_array_start = .;
    KEEP(*(SORT(.init_array.*)))
    KEEP(*(.init_array))
    __init_array_end = .;
    __fini_array_start = .;
    KEEP(*(SORT(.fini_array.*)))
    KEEP(*(.fini_array))
    __fini_array_end = .;
  } > code
  .ARM.extab : { *(.ARM.extab* .gnu.linkonce.armextab.*) } > code
  .ARM.exidx : {
    __exidx_start = .;
    *(.ARM.exidx* .gnu.linkonce.armexidx.*)
    __exidx_end = .;
  } > code
  .data : {
    *(.data .data.*)
    . = ALIGN(4);
  } > code
  .bss (NOLOAD) : {
    __bss_start__ = .;
    *(.bss .bss.*)
    *(COMMON)
    . = ALIGN(8);
    __bss_end__ = .;
  } > code
  /* The heap starts here. */
  end = .;
  _end = .;
  __end__ = .;
  __stack_top = ORIGIN(data) + LENGTH(data);
}
