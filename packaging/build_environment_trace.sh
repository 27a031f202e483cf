#!/bin/bash
# SPDX-License-Identifier: MIT
# The package test package_build_environment_traced: the release configured, built and packaged
# again in FOLDER under strace, which notes every program the build runs (each successful execve,
# in every process); the Debian package that owns each must be in the Installed-Build-Depends of
# the record that build writes. Lists the programs and their packages:
#   build_environment_trace.sh SOURCE FOLDER CMAKE STRACE DPKG_QUERY [CONFIGURE_ARGUMENT...]
# Exit status 0 when the record names every package, 1 otherwise.
set -euo pipefail
source=$1 folder=$2 cmake=$3 strace=$4 dpkg_query=$5
shift 5

fail() {
  printf 'package_build_environment_traced: %s\n' "$*" >&2
  exit 1
}

rm -rf "$folder"
mkdir -p "$folder/trace"
build=$folder/build
cpack=$(dirname "$cmake")/cpack
# One file of calls a process (-ff), so that no call is split across another's lines.
if ! "$strace" -f -ff -qq -e trace=execve -e signal=none -o "$folder/trace/calls" \
    bash -c "$(printf '%q ' "$cmake" -S "$source" -B "$build" "$@") >'$folder/build.log' 2>&1 &&
             $(printf '%q ' "$cmake" --build "$build") >>'$folder/build.log' 2>&1 &&
             cd $(printf '%q' "$build") && $(printf '%q' "$cpack") >>'$folder/build.log' 2>&1"; then
  tail -n 30 "$folder/build.log" >&2
  fail "the traced release build failed (its log: $folder/build.log)"
fi
record=$(find "$build" -maxdepth 1 -name '*.buildinfo' | head -n 1)
[[ -n "$record" ]] || fail "the traced build wrote no record of its environment"

# The programs that ran: execve("PATH", ...) = 0.
mapfile -t programs < <(sed -n 's/^execve("\([^"]*\)".* = 0$/\1/p' "$folder"/trace/calls.* | sort -u)
((${#programs[@]} > 0)) || fail "strace saw no program run"
# The packages the record names, from its Installed-Build-Depends field.
named=$(sed -n '/^Installed-Build-Depends:/,/^[^ ]/{s/^ \([^ :]*\)[^ ]* (=.*$/\1/p}' "$record")
missing=""
for program in "${programs[@]}"; do
  path=$(readlink -f "$program")
  # dpkg may know a file below /usr by its path outside, where /bin and /lib are links into /usr.
  owner=$("$dpkg_query" -S "$path" 2>/dev/null || "$dpkg_query" -S "${path#/usr}" 2>/dev/null) ||
    fail "dpkg-query -S does not know $path, which the build ran as $program"
  owner=${owner%%:*}
  owner=${owner%%,*}
  printf '%-45s %s\n' "$program" "$owner"
  grep -qx -- "$owner" <<<"$named" || missing+=" $owner ($program)"
done
[[ -z "$missing" ]] || fail "$record does not name the packages of programs the build ran:$missing"
rm -rf "$build"
echo "package_build_environment_traced: the record names the package of each of the ${#programs[@]} programs the build ran"
