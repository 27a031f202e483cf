/* SPDX-License-Identifier: MIT */
/* The report's work written in plain C, to compare whole-run costs with: the same draws, the same
 * decision table, a fresh text and stack for each string and one output call per string's lines.
 * Built with -DASSEMBLED_LINES it assembles those lines in an array and hands them to fwrite. */
#include <stdio.h>
#include <stdlib.h>

enum { sequence_length = 100, accepted_target = 10, verdict_quota = 5 };

int main(void) {
    int balanced_count = 0;
    int unbalanced_count = 0;
    for (int sequence_index = 0; sequence_index < accepted_target;
         sequence_index = balanced_count + unbalanced_count) {
        char lines[sequence_length + 5];
        char *text = lines + 2;
        char open_stack[sequence_length];
        int depth = 0;
        for (int step = 0; step < sequence_length; ++step) {
            int residue = rand() % 6;
            if (residue < 3) {
                text[step] = "({["[residue];
                open_stack[depth++] = text[step];
            } else if (depth == 0) {
                text[step] = '(';
                open_stack[depth++] = '(';
            } else {
                char top = open_stack[--depth];
                text[step] = top == '(' ? ')' : top == '{' ? '}' : ']';
            }
        }
        int balanced = depth == 0;
#ifdef ASSEMBLED_LINES
        lines[0] = (char)('0' + sequence_index);
        lines[1] = ' ';
        lines[sequence_length + 2] = '\n';
        lines[sequence_length + 3] = balanced ? 'O' : 'X';
        lines[sequence_length + 4] = '\n';
        fwrite(lines, 1, sizeof lines, stdout);
#else
        printf("%d %.*s\n%c\n", sequence_index, sequence_length, text, balanced ? 'O' : 'X');
#endif
        int *tally = balanced ? &balanced_count : &unbalanced_count;
        if (*tally < verdict_quota) {
            ++*tally;
        }
    }
    return 0;
}
