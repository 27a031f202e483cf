// SPDX-License-Identifier: MIT
// The POSIX calls that GoogleTest links against and that a bare-metal C library lacks: the board
// has no current folder, makes no folders, and (with picolibc) cannot ask the host of a file;
// GoogleTest needs them only to write a report file, which the tests do not ask for. So each
// fails as a call that is not supported does.
#include <errno.h>
#include <stddef.h>
#include <sys/stat.h>

char* getcwd(char* buffer, size_t size);
int mkdir(const char* path, mode_t mode);

char* getcwd(char* buffer, size_t size) {
    (void)buffer;
    (void)size;
    errno = ENOSYS;
    return NULL;
}

int mkdir(const char* path, mode_t mode) {
    (void)path;
    (void)mode;
    errno = ENOSYS;
    return -1;
}

#ifdef __PICOLIBC__
int stat(const char* path, struct stat* status);

int stat(const char* path, struct stat* status) {
    (void)path;
    (void)status;
    errno = ENOSYS;
    return -1;
}
#endif
