// SPDX-License-Identifier: MIT
// What newlib's semihosting (libgloss's rdimon) needs on any board: a write that gives no stale
// reason. Compiled as C into every program that the bare-metal toolchain links with newlib.
#include <errno.h>
#include <stddef.h>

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
