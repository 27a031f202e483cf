# SPDX-License-Identifier: MIT
# What the program is, written once: the one-line summary of every package (and, starting in
# lower case, the manual page's name line) and the description that the packages, the manual page
# and the README.txt files give, each wrapped to its own width by packaging/texts.cmake.
set(description_summary "Prints pseudo-random bracket strings and whether each is balanced")
string(CONCAT description_text
       "bracket_report makes pseudo-random strings of 100 brackets from the three pairs (), {} "
       "and [], each well nested, and prints every one with an index and a verdict: O when it is "
       "balanced, X when brackets are left open at its end. It stops once it has accepted five "
       "strings of each verdict. It ignores its arguments and reads no input, and since its "
       "generator is never seeded, every run on one platform prints the same report.")
