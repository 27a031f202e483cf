// SPDX-License-Identifier: MIT
// A host that takes at most SHORT_WRITE_MAX bytes a write on descriptor SHORT_WRITE_FD (1 unless
// given), as a FUSE file or a socket may: preloaded into qemu, it makes semihosting's writes short.
// SHORT_WRITE_MAX=0 makes every such write take nothing, as does every write once SHORT_WRITE_TOTAL
// bytes (if given) have been taken.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdlib.h>
#include <unistd.h>

ssize_t write(int descriptor, const void* data, size_t size) {
    static ssize_t (*real)(int, const void*, size_t);
    if (real == NULL) {
        real = (ssize_t(*)(int, const void*, size_t))dlsym(RTLD_NEXT, "write");
    }
    const char* most = getenv("SHORT_WRITE_MAX");
    const char* which = getenv("SHORT_WRITE_FD");
    if (most != NULL && descriptor == (which != NULL ? atoi(which) : 1)) {
        static long taken;
        const char* total = getenv("SHORT_WRITE_TOTAL");
        const size_t limit = (size_t)atol(most);
        if (total != NULL && taken + (long)size > atol(total)) {
            size = (size_t)(atol(total) - taken);
        }
        if (size > limit) {
            size = limit;
        }
        if (size == 0) {
            return 0;
        }
        const ssize_t written = real(descriptor, data, size);
        taken += written > 0 ? written : 0;
        return written;
    }
    return real(descriptor, data, size);
}
