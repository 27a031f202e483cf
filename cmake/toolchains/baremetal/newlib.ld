/* SPDX-License-Identifier: MIT */
/* A newlib program's memory on any board, which the toolchain gives by symbols from the board's
   row: the program, its data and its heap in the memory it is loaded into (`__code`, writable, so
   its data need no copy at start, which rdimon's start code does not make), and the stack at the
   top of the board's other memory (`__data`). */
MEMORY
{
  code (rwx) : ORIGIN = __code, LENGTH = __code_size
  data (rw) : ORIGIN = __data, LENGTH = __data_size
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
