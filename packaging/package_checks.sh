#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The package checks: what a build's package step made, checked as a user gets it.
#   package_checks.sh CONFIG CHECK [KIND]
# CONFIG is the build's package_checks-<config>.sh, written by packaging/package_tests.cmake,
# which registers one CTest test a check and package; KIND is a package's kind (deb, tgz, rpm,
# zip). CHECK is one of
#   report        the packaged program, run through the build's emulator: exit status 0, nothing
#                 on standard error, and the kept report's bytes;
#   layout        the package holds the files it should, and no other; a zip's .txt files end
#                 every line with CR LF;
#   headers       an ELF program self-contained (where it is linked statically) and hardened; a
#                 Windows program's DllCharacteristics, and the DLLs it loads, which the README.txt
#                 names;
#   notices       THIRD-PARTY-NOTICES names the toolchain's packages that the build names, with
#                 the versions dpkg has installed, and holds the licence texts;
#   built_using   the Debian package's Built-Using field names their source packages;
#   depends       a dynamically linked program's Debian package depends on the C library;
#   lintian       lintian, pedantic, finds no tag of any level in the Debian package that its
#                 overrides do not explain, and each override has a comment that says why;
#   same_program  the Debian package, the tarball and the RPM hold the same program bytes;
#   checksums     the checksums file names every file the release makes, and `sha256sum -c` passes;
#   rpmlint       rpmlint finds nothing in the RPM that packaging/bracket-report.rpmlintrc does not
#                 filter, and each filter there gives its reason;
#   rpm_install   the RPM installs into a scratch root, runs, and is erased leaving nothing;
#   manual        the manual page, as built and as installed, renders with no warning;
#   install       the README's install, into a scratch prefix that holds folders already and into
#                 a second one, gives the README's layout with the program as linked, and the
#                 README's uninstall of each leaves only the folders that were there before;
#                 `cmake --install --strip` strips the program;
#   source_tarball  the source tarball, unpacked where git fails, builds and tests with the
#                 README's commands and packages the release once, and its program and packages
#                 are this build's bytes;
#   debian_recipe, rpm_recipe  the packagers' recipes, in packaging/recipe_checks.sh.
# A check whose tool was not found at configure skips (tools/check_helpers.sh), unless
# BRACKET_REPORT_NO_SKIP is set.
# The variables come from CONFIG, and dpkg's formats are written for dpkg to expand:
# shellcheck disable=SC2154,SC2016
set -euo pipefail
# The checks judge the packages as a user's machine runs them: a library preloaded into the build
# that made them (faketime's, by which reprotest moves the clock) is not preloaded into the tools
# and programs the checks run, several of which it breaks (man's pipeline, dynamically linked test
# programs of the source tarball's build).
unset LD_PRELOAD

# shellcheck source=tools/check_helpers.sh
source "$(dirname "${BASH_SOURCE[0]}")/../tools/check_helpers.sh"

config=$1
check=$2
kind=${3:-}
# shellcheck source=/dev/null
source "$config"
scratch=$binary_dir/package_checks/$check${kind:+_$kind}
rm -rf "$scratch"
mkdir -p "$scratch"

fail() {
  printf '%s\n' "$*" >&2
  exit 1
}

# Skips unless the tool in PATH (found at configure, or empty) is there.
need() {
  [[ -n "$1" ]] || skip "$2 was not found at configure (on Debian: apt-get install $3)"
}

# The path of the package of kind KIND, which must be there.
package_file() {
  local variable=package_$1
  local path=${!variable}
  [[ -n "$path" ]] || fail "this build makes no package of kind $1"
  [[ -f "$path" ]] || fail "$path is missing: the package step (cpack, or the release workflow) makes it"
  printf '%s\n' "$path"
}

# Unpacks the package of kind KIND into FOLDER.
unpack() {
  local file
  file=$(package_file "$1")
  mkdir -p "$2"
  case $1 in
    deb)
      need "$dpkg_deb" dpkg-deb dpkg
      "$dpkg_deb" -x "$file" "$2"
      ;;
    tgz)
      need "$tar" tar tar
      "$tar" -xzf "$file" -C "$2"
      ;;
    zip) (cd "$2" && exec "$cmake" -E tar xf "$file") ;;
    *) fail "no package of kind $1 is unpacked here" ;;
  esac
}

# The packaged file that the variable NAME_in_KIND names, below FOLDER, which must be there.
packaged() {
  local variable=$1_in_$2
  local path=$3/${!variable}
  [[ -e "$path" ]] || fail "the $2 package holds no ${!variable}"
  printf '%s\n' "$path"
}

# Runs PROGRAM as the build runs its programs and fails unless it exits 0, writes nothing to
# standard error and prints exactly the kept report (expect_run, in tools/check_helpers.sh).
expect_report() {
  local program=$1 status=0 command=("${emulator[@]}")
  [[ -z "$no_emulator" ]] || skip "$no_emulator"
  [[ -n "$kept_report" ]] || fail "no report is kept for this build's C library"
  if [[ -n "$shipped_runner" ]]; then
    command+=("$(dirname "$program")/$shipped_runner")
    [[ -f "${command[-1]}" ]] || fail "$shipped_runner is not shipped beside $program"
  fi
  "${command[@]}" "$program" >"$scratch/printed" 2>"$scratch/printed.err" || status=$?
  echo "$status" >"$scratch/printed.status"
  expect_run "$scratch/printed" 0 "" "$kept_report" || fail "$program did not print the report"
}

# An ELF program is linked as the build links it, relocations are read-only after start
# (GNU_RELRO), its stack cannot run code (GNU_STACK without E) and, where it has a dynamic section,
# it binds every symbol at start (BIND_NOW).
expect_elf_headers() {
  local headers link
  need "$readelf" readelf binutils
  link=$(elf_link "$readelf" "$1")
  [[ "$link" == "$program_link" ]] || fail "$1 is linked $link, but the build links it $program_link"
  headers=$("$readelf" -W -l -d "$1")
  grep -E '^ +GNU_RELRO ' <<<"$headers" >/dev/null || fail "$1 has no GNU_RELRO segment"
  grep -E '^ +GNU_STACK .* RW +0x' <<<"$headers" >/dev/null ||
    fail "$1 has no GNU_STACK segment, or one whose stack can run code"
  if ! grep -F 'There is no dynamic section' <<<"$headers" >/dev/null; then
    grep -E '\(FLAGS\) +BIND_NOW|\(FLAGS_1\) +Flags: .*NOW' <<<"$headers" >/dev/null ||
      fail "$1 does not bind its symbols at start"
  fi
}

# A Windows program carries each DllCharacteristics flag the build asks for.
expect_pe_headers() {
  local headers flag loaded expected
  need "$objdump" objdump binutils-mingw-w64
  headers=$("$objdump" -p "$1")
  for flag in "${pe_flags[@]}"; do
    grep -E "^\s+$flag\s*$" <<<"$headers" >/dev/null ||
      fail "$1 lacks the DllCharacteristics flag $flag"
  done
  loaded=$(sed -n 's/^\s*DLL Name: //p' <<<"$headers" | LC_ALL=C sort)
  expected=$(printf '%s\n' "${windows_dlls[@]}" | LC_ALL=C sort)
  [[ "$loaded" == "$expected" ]] ||
    fail "$1 loads"$'\n'"$loaded"$'\n'"not the DLLs that the README.txt names"$'\n'"$expected"
}

# FOLDER's THIRD-PARTY-NOTICES names each toolchain package the build names, with the version dpkg
# has installed, and holds each licence text.
expect_notices() {
  local notices=$scratch/THIRD-PARTY-NOTICES package version text packaged=$1/$notices_name
  [[ -s "$packaged" ]] || fail "$packaged is missing or empty"
  if ((${#third_party_missing[@]} > 0)); then
    local missing
    printf -v missing '\n  %s' "${third_party_missing[@]}"
    fail "$packaged lacks what the build machine did not have at configure:$missing"
  fi
  if [[ "$notices_name" == *.gz ]]; then
    gzip -dc "$packaged" >"$notices" || fail "$packaged is not a gzip file"
  else
    # A Windows user's text has CR LF line ends.
    tr -d '\r' <"$packaged" >"$notices"
  fi
  if ((${#third_party_packages[@]} == 0)) && [[ "$program_link" != dynamic || $platform_kind != linux ]]; then
    fail "the build names no toolchain package for a program that carries its libraries"
  fi
  for package in "${third_party_packages[@]}"; do
    need "$dpkg_query" dpkg-query dpkg
    version=$("$dpkg_query" "${dpkg_database[@]}" -W -f='${Version}' "$package")
    grep -Fx "  Version: $version, from the Debian package $package" "$notices" >/dev/null ||
      fail "$packaged does not name $package $version"
  done
  for text in "${licence_texts[@]}"; do
    grep -Fx "======== $text, from /usr/share/common-licenses/$text" "$notices" >/dev/null ||
      fail "$packaged lacks the licence text $text"
  done
  # Each part of the program under a licence of its own is in it (nm finds its symbol in the
  # program as built, before the packages strip it), and the notices name it with that licence.
  local part name symbol spdx symbols=""
  if ((${#embedded_parts[@]} > 0)); then
    need "$nm" nm binutils
    symbols=$("$nm" "$built_program" | awk '{ print $NF }')
  fi
  for part in "${embedded_parts[@]}"; do
    IFS='|' read -r name symbol _ _ spdx <<<"$part"
    # A 32-bit Windows program's C symbols carry one more underscore.
    grep -Ex "_?$symbol" <<<"$symbols" >/dev/null ||
      fail "$built_program holds no $symbol, so no part named \"$name\""
    grep -Fx -A2 "* $name" "$notices" | grep -Fx "  Licence: $spdx" >/dev/null ||
      fail "$packaged does not name $name under $spdx"
  done
}

check_report() {
  local program
  unpack "$kind" "$scratch/unpacked"
  program=$(packaged program "$kind" "$scratch/unpacked")
  expect_report "$program"
}

check_layout() {
  local variable="layout_${kind}[@]" held expected
  unpack "$kind" "$scratch/unpacked"
  held=$(cd "$scratch/unpacked" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort)
  expected=$(printf '%s\n' "${!variable}" | LC_ALL=C sort)
  [[ "$held" == "$expected" ]] ||
    fail "the $kind package holds"$'\n'"$held"$'\n'"not"$'\n'"$expected"
  if [[ "$kind" == zip ]]; then
    while IFS= read -r text; do
      text=$scratch/unpacked/$text
      if [[ ! -s "$text" || $(tail -c 2 "$text" | od -An -tx1) != " 0d 0a" ]] ||
        LC_ALL=C grep -qv $'\r$' "$text"; then
        fail "$text has a line that does not end with CR LF"
      fi
    done < <(grep '\.txt$' <<<"$held")
  fi
}

check_headers() {
  local program
  unpack "$kind" "$scratch/unpacked"
  program=$(packaged program "$kind" "$scratch/unpacked")
  case $platform_kind in
    linux) expect_elf_headers "$program" ;;
    windows) expect_pe_headers "$program" ;;
    *) fail "no headers are checked for a $platform_kind program" ;;
  esac
}

check_notices() {
  local folder
  unpack "$kind" "$scratch/unpacked"
  folder=$(packaged notices "$kind" "$scratch/unpacked")
  expect_notices "$folder"
  if [[ "$kind" == deb ]]; then
    expect_copyright "$folder/copyright"
  fi
}

# The copyright file's header names, in its License field, the licence of each part of the
# program that the build names, and each licence it names has a paragraph of its own.
expect_copyright() {
  local copyright=$1 part licence licences name
  licences=$(sed -n '/^$/q; s/^License: //p' "$copyright")
  [[ -n "$licences" ]] || fail "$copyright has no License field in its header"
  for part in "${embedded_parts[@]}" "${linked_parts[@]}"; do
    IFS='|' read -r name _ _ licence _ <<<"$part"
    [[ " and $licences and " == *" and $licence and "* ]] ||
      fail "$copyright's header License \"$licences\" does not name $licence, of $name"
  done
  while IFS= read -r licence; do
    grep -Fx "License: $licence" "$copyright" >/dev/null ||
      fail "$copyright has no paragraph for the licence $licence"
  done <<<"${licences// and /$'\n'}"
}

check_built_using() {
  local file field expected=""
  need "$dpkg_deb" dpkg-deb dpkg
  need "$dpkg_query" dpkg-query dpkg
  file=$(package_file deb)
  field=$("$dpkg_deb" -f "$file" Built-Using | tr ',' '\n' | sed 's/^ *//' | sort)
  if ((${#third_party_packages[@]} > 0)); then
    expected=$("$dpkg_query" "${dpkg_database[@]}" -W -f='${source:Package} (= ${source:Version})\n' \
      "${third_party_packages[@]}" | sort -u)
  fi
  [[ "$field" == "$expected" ]] || fail "$file is Built-Using \"$field\", not \"$expected\""
}

# The Debian package is for the architecture the build named from its compiler's multiarch triplet
# (tools/platforms.cmake holds a Linux platform's name to that of its toolchain's triplet).
check_architecture() {
  local file field
  [[ -z "$debian_missing" ]] || skip "no Debian package was made: $debian_missing"
  need "$dpkg_deb" dpkg-deb dpkg
  file=$(package_file deb)
  field=$("$dpkg_deb" -f "$file" Architecture)
  [[ -n "$debian_architecture" && "$field" == "$debian_architecture" ]] ||
    fail "$file is for the architecture \"$field\", not \"$debian_architecture\""
}

# A dynamically linked program's Debian package depends on the C library dpkg-shlibdeps found.
check_depends() {
  local file field
  [[ -z "$debian_depends_missing" ]] || fail "$debian_depends_missing"
  need "$dpkg_deb" dpkg-deb dpkg
  file=$(package_file deb)
  field=$("$dpkg_deb" -f "$file" Depends)
  [[ ", $field" =~ ,\ libc6\ \(\>=\ [^\)]+\) ]] || fail "$file Depends on \"$field\", not on libc6"
}

check_lintian() {
  local file
  need "$lintian" lintian lintian
  file=$(package_file deb)
  # Each override in the package says why, in the comment right before it, which lintian shows
  # with the override.
  unpack deb "$scratch/unpacked"
  local overrides=$scratch/unpacked/usr/share/lintian/overrides/$package_name line previous=""
  if [[ -f "$overrides" ]]; then
    while IFS= read -r line; do
      if [[ -n "$line" && "$line" != \#* && "$previous" != \#* ]]; then
        fail "$overrides: the override $line has no comment before it that says why"
      fi
      previous=$line
    done <"$overrides"
  fi
  "$lintian" --pedantic --display-info --display-experimental \
    --fail-on error,warning,info,pedantic,experimental "$file" ||
    fail "lintian found a tag in $file that no override explains"
}

check_rpmlint() {
  local file status=0 previous="" line
  need "$rpmlint" rpmlint rpmlint
  file=$(package_file rpm)
  while IFS= read -r line; do
    if [[ "$line" == addFilter* && "$previous" != \#* ]]; then
      fail "$rpmlintrc: the filter $line has no comment before it that says why"
    fi
    previous=$line
  done <"$rpmlintrc"
  "$rpmlint" -r "$rpmlintrc" "$file" >"$scratch/rpmlint.log" 2>&1 || status=$?
  cat "$scratch/rpmlint.log"
  ((status == 0)) || fail "rpmlint ended with status $status on $file"
  if grep -E ': [EW]: ' "$scratch/rpmlint.log" >/dev/null; then
    fail "rpmlint found errors or warnings in $file that $rpmlintrc does not filter"
  fi
  grep -E '^ *1 packages and 0 specfiles checked; 0 errors, 0 warnings, 0 badness;' \
    "$scratch/rpmlint.log" >/dev/null || fail "rpmlint did not check $file and find nothing"
}

check_rpm_install() {
  local file root=$scratch/root program notices paths path expected part licence tag
  need "$rpm" rpm rpm
  file=$(package_file rpm)
  "$rpm" --root "$root" --initdb
  "$rpm" --root "$root" -i "$file"
  program=$(packaged program rpm "$root")
  notices=$(packaged notices rpm "$root")
  expect_report "$program"
  expect_notices "$notices"
  # Its License names, in SPDX, the program's licence and that of each part the build names.
  expected=MIT
  for part in "${embedded_parts[@]}" "${linked_parts[@]}"; do
    IFS='|' read -r _ _ _ _ licence <<<"$part"
    expected+=" AND $licence"
  done
  tag=$("$rpm" -qp --queryformat '%{LICENSE}' "$file")
  [[ "$tag" == "$expected" ]] || fail "the RPM's License is \"$tag\", not \"$expected\""
  paths=$("$rpm" -qpl "$file")
  "$rpm" --root "$root" -e "$rpm_name"
  while IFS= read -r path; do
    [[ ! -e "$root$path" ]] || fail "erasing the RPM left $path behind"
  done <<<"$paths"
}

# The program of each package this build makes for Linux, the RPM's as rpm installs it.
check_same_program() {
  local each program first="" first_kind
  for each in deb tgz rpm; do
    [[ " ${package_kinds[*]} " == *" $each "* ]] || continue
    if [[ $each == rpm ]]; then
      need "$rpm" rpm rpm
      "$rpm" --root "$scratch/rpm" --initdb
      "$rpm" --root "$scratch/rpm" -i --nodeps --noscripts "$(package_file rpm)"
      program=$(packaged program rpm "$scratch/rpm")
    else
      unpack "$each" "$scratch/$each"
      program=$(packaged program "$each" "$scratch/$each")
    fi
    if [[ -z "$first" ]]; then
      first=$program first_kind=$each
    else
      cmp "$first" "$program" || fail "the $each package's program is not the $first_kind package's"
    fi
  done
  [[ -n "$first" && "$program" != "$first" ]] || fail "fewer than two packages hold the program"
}

# The checksums file beside the packages names each file the release makes, and sha256sum finds
# each one's bytes as it says.
check_checksums() {
  local listed expected
  need "$sha256sum" sha256sum coreutils
  [[ -f "$checksums" ]] || fail "$checksums is missing: the package step (cpack) writes it"
  listed=$(cut -d ' ' -f 3- "$checksums" | LC_ALL=C sort)
  expected=$(printf '%s\n' "${release_files[@]##*/}" | LC_ALL=C sort)
  [[ "$listed" == "$expected" ]] ||
    fail "$checksums names"$'\n'"$listed"$'\n'"not the release's files"$'\n'"$expected"
  (cd "$(dirname "$checksums")" && "$sha256sum" --strict -c "$checksums") ||
    fail "a file's bytes are not what $checksums says"
}

check_manual() {
  need "$groff" groff groff-base
  need "$man" man man-db
  "$cmake" --install "$binary_dir" --prefix "$scratch/prefix" >/dev/null
  # In a locale that every machine has: man warns of one that is not installed, which says nothing
  # of the page.
  LC_ALL=C.UTF-8 "$groff" -man -ww -z "$manual_page" 2>"$scratch/groff.log" >/dev/null
  LC_ALL=C.UTF-8 "$man" --warnings -l "$scratch/prefix/share/man/man1/bracket_report.1.gz" \
    2>>"$scratch/groff.log" >/dev/null
  if [[ -s "$scratch/groff.log" ]]; then
    cat "$scratch/groff.log" >&2
    fail "the manual page has warnings"
  fi
}

# Runs the README's COMMANDS (NAME, for the log) as written, with its `prefix` and `record`
# set to PREFIX and RECORD, in a folder whose build/release is this build; each command must
# pass, but not each command of a pipe, as in a user's shell (find fails on a prefix not yet made).
readme_install_step() {
  local name=$1 prefix=$2 record=$3 commands=$4 log=$scratch/$1.log
  if ! (cd "$scratch/work" && PATH="$(dirname "$cmake"):$PATH" prefix=$prefix record=$record \
    bash -eu -c "$commands") >"$log" 2>&1; then
    cat "$log" >&2
    fail "the README's commands to $name failed"
  fi
}

# What is below FOLDER: each entry, a folder's with a slash at its end.
entries() {
  (cd "$1" && find . -mindepth 1 \( -type d -printf '%P/\n' -o -printf '%P\n' \) | LC_ALL=C sort)
}

check_install() {
  local install uninstall first=$scratch/first second=$scratch/second installed expected sections
  install=$(readme_command "$readme" install) || fail "the README gives no install"
  uninstall=$(readme_command "$readme" uninstall) || fail "the README gives no uninstall"
  # A prefix with the folders that Debian's base-files makes in /usr/local, and one that is not
  # there yet; the second install must leave what uninstalling the first reads.
  mkdir -p "$scratch/work/build" "$first/bin" "$first/share/man"
  ln -s "$binary_dir" "$scratch/work/build/release"
  rm -rf "$binary_dir/installed-first" "$binary_dir/installed-second"
  readme_install_step "install into a prefix" "$first" build/release/installed-first "$install"
  installed=$(cd "$first" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort)
  expected=$(printf '%s\n' "${install_layout[@]}" | LC_ALL=C sort)
  [[ "$installed" == "$expected" ]] ||
    fail "cmake --install installed"$'\n'"$installed"$'\n'"not the README's layout"$'\n'"$expected"
  # The program as it was linked.
  cmp "$first/${install_layout[0]}" "$built_program" ||
    fail "cmake --install did not install the program as it was linked"
  readme_install_step "install into a second prefix" "$second" build/release/installed-second \
    "$install"
  readme_install_step "uninstall the first" "$first" build/release/installed-first "$uninstall"
  [[ -d "$first" ]] || fail "uninstalling removed $first, which was there before the install"
  installed=$(entries "$first")
  [[ "$installed" == $'bin/\nshare/\nshare/man/' ]] ||
    fail "uninstalling left"$'\n'"$installed"$'\n'"not the folders that were there before it"
  installed=$(cd "$second" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort)
  [[ "$installed" == "$expected" ]] ||
    fail "uninstalling the first prefix left the second with"$'\n'"$installed"
  readme_install_step "uninstall the second" "$second" build/release/installed-second "$uninstall"
  [[ ! -e "$second" ]] || fail "uninstalling left"$'\n'"$(entries "$second")"$'\n'"in $second"
  [[ ! -e "$binary_dir/installed-first" && ! -e "$binary_dir/installed-second" ]] ||
    fail "uninstalling left its record in $binary_dir"
  # Stripped, it loses its symbols, .comment and .note.
  "$cmake" --install "$binary_dir" --prefix "$scratch/stripped" --strip >/dev/null
  need "$readelf" readelf binutils
  sections=$("$readelf" -S -W "$scratch/stripped/${install_layout[0]}" | grep -E ' \.(symtab|comment|note) ' || true)
  [[ -z "$sections" ]] || fail "cmake --install --strip left"$'\n'"$sections"
}

# Runs COMMAND... in the unpacked source tarball, logged to the scratch folder as LOG.log, and
# fails with the log's end unless it passes; WHAT names it.
in_unpacked() {
  local what=$1 log=$scratch/$2.log
  shift 2
  if ! "$@" >"$log" 2>&1; then
    tail -n 30 "$log" >&2
    fail "$what failed in the unpacked source tarball (all of it in $log)"
  fi
}

# The record RECORD names the Debian package of each program that the calls traced into FOLDER
# (strace -ff's files, calls.PID) ran, but those in the check's scratch folder: the unpacked
# source's own, and the stand-in for git.
expect_record_names_programs() {
  local record=$1 folder=$2 named program path owner missing="" count=0
  named=$(sed -n '/^Installed-Build-Depends:/,/^[^ ]/{s/^ \([^ :]*\)[^ ]* (=.*$/\1/p}' "$record")
  while read -r program; do
    # A program named by a relative path is the unpacked source's own, as its README runs it.
    [[ "$program" == /* && "$program" != "$scratch"/* ]] || continue
    path=$(readlink -f "$program") || fail "$program, which the build ran, is gone"
    # dpkg may know a file below /usr by its path outside, where /bin and /lib are links into /usr.
    owner=$("$dpkg_query" -S "$path" 2>/dev/null || "$dpkg_query" -S "${path#/usr}" 2>/dev/null) ||
      fail "dpkg-query -S does not know $path, which the build ran as $program"
    owner=${owner%%:*}
    owner=${owner%%,*}
    grep -qx -- "$owner" <<<"$named" || missing+=" $owner ($program)"
    count=$((count + 1))
  done < <(sed -n 's/^execve("\([^"]*\)".* = 0$/\1/p' "$folder"/calls.* | sort -u)
  ((count > 0)) || fail "strace saw no program of the build run"
  [[ -z "$missing" ]] || fail "$record does not name the packages of programs the build ran:$missing"
  echo "the record names the package of each of the $count programs that the release's build ran"
}

check_source_tarball() {
  local unpacked run_command test_command record
  local -a traced=()
  need "$tar" tar tar
  [[ -n "$source_tarball" ]] || fail "this build makes no source tarball"
  [[ -f "$source_tarball" ]] || fail "$source_tarball is missing: the package step makes it"
  run_command=$(readme_command "$readme" run)
  test_command=$(readme_command "$readme" test)
  mkdir "$scratch/dist" "$scratch/no-git"
  printf '#!/bin/sh\necho "git: not installed" >&2\nexit 127\n' >"$scratch/no-git/git"
  chmod +x "$scratch/no-git/git"
  "$tar" -xzf "$source_tarball" -C "$scratch/dist"
  unpacked=$scratch/dist/$(basename "$source_tarball" .tar.gz)
  [[ -d "$unpacked" ]] || fail "$source_tarball holds no folder $(basename "$unpacked")"
  # The release's build and package step run under strace, which notes every program they run, for
  # the record of the build's environment to name each one's package.
  if [[ -n "$strace" && -n "$dpkg_query" ]]; then
    mkdir "$scratch/trace"
    traced=("$strace" -f -ff -qq -e trace=execve -e signal=none -o "$scratch/trace/calls")
  elif [[ -n "${BRACKET_REPORT_NO_SKIP:-}" ]]; then
    fail "strace or dpkg-query was not found at configure, so the build's programs are not traced"
  else
    echo "not traced: strace or dpkg-query was not found at configure" \
      "(on Debian: apt-get install strace dpkg)"
  fi
  # The README's run command builds the release, and its test command builds and tests the
  # program and its suite, side by side, since each has a build folder of its own; the release is
  # then packaged in the run command's folder, once. The release's tests and package checks are
  # this build's: the packages must be its bytes.
  (
    cd "$unpacked"
    export PATH="$scratch/no-git:$PATH"
    local run tests failed=0
    in_unpacked "the README's run command" run "${traced[@]}" bash -o pipefail -c "$run_command" &
    run=$!
    in_unpacked "the README's test command" tests bash -o pipefail -c "$test_command" &
    tests=$!
    wait "$run" || failed=1
    wait "$tests" || failed=1
    ((failed == 0)) || exit 1
    in_unpacked "the release's package step" package "${traced[@]}" "$(dirname "$cmake")/cpack" \
      --preset release
  )
  if [[ -e "$unpacked/build/release/$(basename "$source_tarball")" ]]; then
    fail "the unpacked source tarball, which is no git checkout, made a source tarball"
  fi
  cmp "$unpacked/build/release/$(basename "$built_program")" "$built_program" ||
    fail "the program built from the source tarball is not this build's"
  local each package
  for each in "${package_kinds[@]}"; do
    package=$(package_file "$each")
    cmp "$unpacked/build/release/$(basename "$package")" "$package" ||
      fail "the $each package made from the source tarball is not this build's"
  done
  if ((${#traced[@]} > 0)); then
    record=$(find "$unpacked/build/release" -maxdepth 1 -name '*.buildinfo')
    [[ -n "$record" ]] || fail "the release built from the source tarball wrote no record"
    expect_record_names_programs "$record" "$scratch/trace"
  fi
}

case $check in
  report | layout | headers | notices | architecture | depends | built_using | lintian | rpmlint | \
    rpm_install | \
    same_program | checksums | \
    manual | install | \
    source_tarball)
    "check_$check"
    ;;
  debian_recipe | rpm_recipe)
    # shellcheck source=packaging/recipe_checks.sh
    source "$(dirname "${BASH_SOURCE[0]}")/recipe_checks.sh"
    "check_$check"
    ;;
  *) fail "no check is named $check" ;;
esac
