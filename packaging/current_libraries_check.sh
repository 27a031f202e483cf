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
# Run after a security update of glibc or GCC reaches the archive, it fails until the machine's
# sysroot is made again (tools/install_packages, which makes those of the archive route once a
# machine) and the release is built again.
# dpkg's formats are written for dpkg to expand:
# shellcheck disable=SC2016
set -euo pipefail
# shellcheck source=tools/check_helpers.sh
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
# Each library's package, version, source and path, and the packages whose candidates judge it.
declare -A package_of version_of source_of path_of own_of
for library in libc.a libstdc++.a libgcc.a; do
  # GNU ld names a member it takes as ARCHIVE(MEMBER).
  archive=$(grep -o -E "[^ (]+/${library//+/\\+}\\(" "$link_map" | head -n 1) || true
  if [[ -z "$archive" && "$library" == libgcc.a ]]; then
    # Some machines' programs need nothing of libgcc.a; libstdc++.a is GCC's run-time then.
    continue
  fi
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
  described=$("$dpkg_query" "${database[@]}" -W -f='${Version}|${source:Package}|${source:Version}|${Architecture}' "$package")
  IFS='|' read -r version source source_version package_architecture <<<"$described"
  # A cross toolchain's package is of the architecture "all"; the others are asked of apt by theirs.
  [[ "$package_architecture" == all ]] || package=$package:$package_architecture
  own=$package
  [[ "$package" =~ ^(.*)-[a-z0-9]+-cross$ ]] && own=${BASH_REMATCH[1]}
  own=${own%:*}
  package_of[$library]=$package version_of[$library]=$version path_of[$library]=$path
  source_of[$library]="$source (= $source_version)" own_of[$library]="$own:$architecture"
done

# apt's candidates, asked at once (each question reads the lists of every architecture); apt
# names a package of the machine's own architecture without it. Where apt keeps no cache of its
# lists (as in a container's setup, Dir::Cache::pkgcache ""), each question reads them all again,
# some seconds with a few architectures' lists: the user's cache folder keeps one, which apt
# checks against the lists and writes by a rename, so that the releases' checks share it.
apt_options=()
cache_folder=${XDG_CACHE_HOME:-${HOME:-/nonexistent}/.cache}/bracket-report
if mkdir -p "$cache_folder" 2>/dev/null && [[ -w "$cache_folder" ]]; then
  apt_options=(-o "Dir::Cache::pkgcache=$cache_folder/apt-pkgcache.bin" -o "Dir::Cache::srcpkgcache=")
fi
declare -A candidate
name="" native=$("$dpkg" --print-architecture)
while IFS= read -r line; do
  if [[ "$line" =~ ^([^\ ].*):$ ]]; then
    name=${BASH_REMATCH[1]}
    [[ "$name" == *:* ]] || name=$name:$native
  elif [[ "$line" =~ ^\ \ Candidate:\ (.+)$ && "${BASH_REMATCH[1]}" != "(none)" ]]; then
    candidate[$name]=${BASH_REMATCH[1]}
  fi
done < <("$apt_cache" "${apt_options[@]}" policy "${own_of[@]}" "${package_of[@]}" 2>/dev/null)

for library in "${!package_of[@]}"; do
  package=${package_of[$library]} version=${version_of[$library]} path=${path_of[$library]}
  offers=()
  for candidate_of in "${own_of[$library]}" "$package"; do
    key=$candidate_of
    [[ "$key" == *:* ]] || key=$key:$native
    offered=${candidate[$key]:-}
    [[ -n "$offered" && " ${offers[*]} " != *" $candidate_of "* ]] || continue
    offers+=("$candidate_of $offered")
    if "$dpkg" --compare-versions "$version" lt "$offered"; then
      fail "the program carries $library of $package $version ($path), older than the archive's $candidate_of $offered: build the release again with it"
    fi
  done
  ((${#offers[@]} > 0)) ||
    skip "apt's lists offer neither ${own_of[$library]} nor $package, so the archive's newest $library is not known (apt-get update reads them)"
  if [[ -n "$deb" ]]; then
    [[ ", $static_built_using," == *", ${source_of[$library]},"* ]] ||
      fail "$deb's Static-Built-Using \"$static_built_using\" does not name ${source_of[$library]}, which $library comes from"
  fi
  printf '%s: %s %s (source %s), from %s; the archive offers %s\n' "$library" "$package" \
    "$version" "${source_of[$library]}" "$path" "$(IFS=,; echo "${offers[*]}")"
done
