# SPDX-License-Identifier: MIT
# What the shell checks share, sourced by each of them (tools/check_documents, tools/measure_costs,
# packaging/package_checks.sh, .ci/run, the program tests' probes and shell checks): one way to
# skip, one judge of how a run of the program ended, one reader of a document's commands by their
# markers, one reading of how an ELF program is linked, and the documents' way of writing numbers.
# It is POSIX sh, so that sh and bash both source it; each function says what went wrong on
# standard error and returns 1, and leaves the caller to end as it ends. Their variables are local,
# which dash and bash both allow.

# Skips the check, saying why, with exit status 77, which the tests take for a skip
# (SKIP_RETURN_CODE); where BRACKET_REPORT_NO_SKIP is set, as CI sets it, every tool a check
# needs is meant to be there, so the check fails with the reason instead.
skip() {
  if [ -n "${BRACKET_REPORT_NO_SKIP:-}" ]; then
    printf '%s (and BRACKET_REPORT_NO_SKIP is set, so the check fails)\n' "$*" >&2
    exit 1
  fi
  printf 'skipped: %s\n' "$*"
  exit 77
}

# Whether a run ended as expected, as it is recorded in the file OUT (what it wrote to standard
# output), OUT.err (to standard error) and OUT.status (its exit status): exit status STATUS,
# standard error the one line LINE, or nothing where LINE is empty ("\r" not counted, which a
# Windows program writes before "\n"), and standard output the bytes of the file EXPECTED. A run
# of the report is `expect_run OUT 0 "" KEPT_REPORT`.
expect_run() {
  local out="$1" status="$2" line="$3" expected="$4" ended wrong=0
  ended=$(cat "$out.status")
  if [ "$ended" != "$status" ]; then
    printf 'the exit status is %s, not %s\n' "$ended" "$status" >&2
    wrong=1
  fi
  if [ -n "$line" ]; then
    printf '%s\n' "$line" >"$out.expected_err"
  else
    : >"$out.expected_err"
  fi
  if ! tr -d '\r' <"$out.err" | cmp -s - "$out.expected_err"; then
    printf 'standard error should be\n  %s\nbut it is\n  %s\n' "${line:-(nothing)}" \
      "$(cat "$out.err")" >&2
    wrong=1
  fi
  if ! cmp -s "$out" "$expected"; then
    printf 'standard output (%s bytes, in %s) is not the %s bytes of %s\n' "$(wc -c <"$out")" \
      "$out" "$(wc -c <"$expected")" "$expected" >&2
    wrong=1
  fi
  return $wrong
}

# The command of a document (FILE) named NAME: the lines of the code block right after its
# marker line, "<!-- command: NAME -->", which a rendered page does not show. The marker, not the
# prose around it, finds the block, so the prose can be worded anew.
readme_command() {
  local command
  command=$(awk -v marker="<!-- command: $2 -->" '
    inside && /^```/ { exit }
    inside { print }
    after && /^```/ { inside = 1; next }
    { after = ($0 == marker) }' "$1") || return 1
  if [ -z "$command" ]; then
    printf '%s has no code block right after the line "<!-- command: %s -->"\n' "$1" "$2" >&2
    return 1
  fi
  printf '%s\n' "$command"
}

# How the ELF program FILE is linked, as READELF reads its headers: dynamic (a program interpreter
# or a shared library it needs), static-pie (of the shared type and loading nothing) or static
# (loading nothing).
elf_link() {
  local headers
  if ! headers=$("$1" -W -h -l -d "$2"); then
    printf '%s could not read the headers of %s\n' "$1" "$2" >&2
    return 1
  fi
  if printf '%s\n' "$headers" | grep -E 'program interpreter|\(NEEDED\)' >/dev/null; then
    echo dynamic
  elif printf '%s\n' "$headers" | grep -E 'Type: +DYN ' >/dev/null; then
    echo static-pie
  else
    echo static
  fi
}

# A number with a comma between each three digits, as the documents write it.
with_commas() {
  local number="$1" grouped=""
  while [ ${#number} -gt 3 ]; do
    grouped=",${number#"${number%???}"}$grouped"
    number=${number%???}
  done
  printf '%s\n' "$number$grouped"
}
