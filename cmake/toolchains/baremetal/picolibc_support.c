// SPDX-License-Identifier: MIT
// picolibc's standard streams on semihosting, in place of its own, whose standard output and error
// go a character at a time through SYS_WRITEC, which cannot fail: a report lost there would still
// end with exit status 0. These write through SYS_WRITE, which says how much it did not write, to
// the host's standard output and error (semihosting's ":tt", opened for writing and for
// appending), a line at a time; a write that takes nothing sets the stream's error flag, as
// ferror reads it. A semihosting write gives no error number, so none is set. Compiled as C into
// every program that the bare-metal picolibc toolchain links; defining stdin, stdout and stderr
// keeps picolibc's own from being linked.
#include <semihost.h>
#include <stdio.h>

enum { line_size = 256 };

// A stream's buffer, and its host handle once opened (-1 before, -2 when it cannot be opened).
struct console {
    FILE file;
    int mode;
    int handle;
    int used;
    char buffer[line_size];
};

static int open_console(struct console* console) {
    if (console->handle == -1) {
        const int handle = sys_semihost_open(":tt", console->mode);
        console->handle = handle < 0 ? -2 : handle;
    }
    return console->handle;
}

static int flush_console(FILE* file) {
    struct console* const console = (struct console*)file;
    const int size = console->used;
    console->used = 0;
    if (size == 0) {
        return 0;
    }
    const int handle = open_console(console);
    // A host may take part of a write, as a FUSE file or a socket can: the rest is written again,
    // as newlib's stdio does, and a write that takes nothing fails, so the loop ends.
    const char* data = console->buffer;
    uintptr_t left = (uintptr_t)size;
    while (handle >= 0 && left > 0) {
        const uintptr_t unwritten = sys_semihost_write(handle, data, left);
        if (unwritten >= left) {
            break;
        }
        data += left - unwritten;
        left = unwritten;
    }
    if (handle < 0 || left > 0) {
        // picolibc's fwrite stops at a failed character without marking the stream.
        file->flags |= __SERR;
        return EOF;
    }
    return 0;
}

static int put_console(char character, FILE* file) {
    struct console* const console = (struct console*)file;
    console->buffer[console->used++] = character;
    if ((character == '\n' || console->used == line_size) && flush_console(file) != 0) {
        return EOF;
    }
    return (unsigned char)character;
}

// Standard input reads the host's, a character at a time.
static int get_console(FILE* file) {
    struct console* const console = (struct console*)file;
    unsigned char character;
    const int handle = open_console(console);
    if (handle < 0 || sys_semihost_read(handle, &character, 1) != 0) {
        return EOF;
    }
    return character;
}

// Semihosting's modes for ":tt": "r" is standard input, "w" standard output, "a" standard error.
static struct console console_in = {
    FDEV_SETUP_STREAM(NULL, get_console, NULL, _FDEV_SETUP_READ), 0, -1, 0, {0}};
static struct console console_out = {
    FDEV_SETUP_STREAM(put_console, NULL, flush_console, _FDEV_SETUP_WRITE), 4, -1, 0, {0}};
static struct console console_err = {
    FDEV_SETUP_STREAM(put_console, NULL, flush_console, _FDEV_SETUP_WRITE), 8, -1, 0, {0}};

FILE* const stdin = &console_in.file;
FILE* const stdout = &console_out.file;
FILE* const stderr = &console_err.file;
