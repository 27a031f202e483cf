#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The package test package_current_libraries: the C library and the GCC run-time that the release
# program carries are no older than the newest that Debian's archive offers for its architecture.
#   current_libraries_check.sh LINK_MAP ARCHITECTURE SYSROOT DEB DPKG_QUERY APT_CACHE DPKG DPKG_DEB
# They are found by the archives that the link map names (libc.a, libstdc++.a, libgcc.a), each
# named by the Debian package that holds it: in the sysroot's own dpkg database where the archive
# is in SYSROOT (cmake/toolchains/debian_archive_sysroot.cmake; empty where the build had none),
# else in the machine's. Each package's version is compared (dpkg --compare-versions) with apt's
# candidates of Debian's own package of the architecture (libc6-dev:ARCH, for a cross toolchain's
# libc6-dev-ARCH-cross) and of the package itself (all that the ports have): an older one fails,
# naming both. The Debian package DEB (empty where none was made) must name the source package
# and version of each in its Static-Built-Using field. It skips where apt's lists offer neither.
# Run after a security update of glibc or GCC reaches the archive, it fails until the release is
# built again.
set -euo pipefail
. "$(dirname "$0")/../tools/check_helpers.sh"
link_map=$1 architecture=$2 sysroot=$3 deb=$4 dpkg_query=$5 apt_cache=$6 dpkg=$7 dpkg_deb=$8

fail() {
  printf '%s\n' "$*" >&2
  exit 1
}
[[ -f "$link_map" ]] || fail "$link_map is missing: the build writes it"
[[ -n "$dpkg_query" && -n "$dpkg" ]] || skip "dpkg-query was not found at configure (on Debian: apt-get install dpkg)"
[[ -n "$apt_cache" ]] || skip "apt-cache was not found at configure (on Debian: apt-get install apt)"

static_built_using=""
if [[ -n "$deb" ]]; then
  [[ -n "$dpkg_deb" ]] || skip "dpkg-deb was not found at configure (on Debian: apt-get install dpkg)"
  static_built_using=$("$dpkg_deb" -f "$deb" Static-Built-Using)
fi
for library in libc.a libstdc++.a libgcc.a; do
  # GNU ld names a member it takes as ARCHIVE(MEMBER).
  archive=$(grep -o -E "[^ (]+/${library//+/\\+}\\(" "$link_map" | head -n 1) || true
  [[ -n "$archive" ]] || fail "$link_map names no member of $library, which a static program on glibc takes"
  path=$(realpath "${archive%(}")
  database=() queried=$path
  if [[ -n "$sysroot" && "$path" == "$sysroot"/* ]]; then
    database=("--admindir=$sysroot/var/lib/dpkg")
    queried=${path#"$sysroot"}
  fi
  owner=$("$dpkg_query" "${database[@]}" -S "$queried" 2>/dev/null | head -n 1) ||
    fail "$path, which the link takes $library from, is in no Debian package: its version is not known"
  package=${owner%%[:,]*}
  described=$("$dpkg_query" "${database[@]}" -W -f='${Version}|${source:Package}|${source:Version}' "$package")
  IFS='|' read -r version source source_version <<<"$described"
  own=$package
  [[ "$package" =~ ^(.*)-[a-z0-9]+-cross$ ]] && own=${BASH_REMATCH[1]}
  offers=()
  for candidate_of in "$own:$architecture" "$package"; do
    candidate=$("$apt_cache" policy "$candidate_of" 2>/dev/null | sed -n 's/^  Candidate: //p')
    if [[ -n "$candidate" && "$candidate" != "(none)" ]]; then
      offers+=("$candidate_of $candidate")
      if "$dpkg" --compare-versions "$version" lt "$candidate"; then
        fail "the program carries $library of $package $version ($path), older than the archive's $candidate_of $candidate: build the release again with it"
      fi
    fi
  done
  ((${#offers[@]} > 0)) ||
    skip "apt's lists offer neither $own:$architecture nor $package, so the archive's newest $library is not known (apt-get update reads them)"
  if [[ -n "$deb" ]]; then
    [[ ", $static_built_using," == *", $source (= $source_version),"* ]] ||
      fail "$deb's Static-Built-Using \"$static_built_using\" does not name $source (= $source_version), which $library comes from"
  fi
  printf '%s: %s %s (source %s %s), from %s; the archive offers %s\n' "$library" "$package" \
    "$version" "$source" "$source_version" "$path" "$(IFS=,; echo "${offers[*]}")"
done
