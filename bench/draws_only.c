/* SPDX-License-Identifier: MIT */
/* The floor under a whole run: the report's 5,700 draws (57 strings of 100 on glibc), reduced to
 * residues as the generator reduces them, with nothing built and nothing printed. Built as the
 * plain-C program is, it is counted beside the release with callgrind. */
#include <stdlib.h>

enum { draws = 5700 };

int main(void) {
    unsigned residues = 0;
    for (int draw = 0; draw < draws; ++draw) {
        residues += (unsigned)(rand() % 6);
    }
    /* The sum is the exit status, so the draws cannot be left out. */
    return (int)(residues & 1U);
}
