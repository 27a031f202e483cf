# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# The packagers' recipes, each tried as a distribution tries it: the release's source tarball
# unpacked, the recipe's files from its packaging/ folder (written into the tarball from the
# version, the changelog and the description by packaging/source_tarball.cmake) put in place, and
# the packages built. Sourced by packaging/package_checks.sh, whose helpers and CONFIG variables
# it uses:
#   debian_recipe  with packaging/debian-recipe's files and the source tarball as the
#                  .orig.tar.gz, `dpkg-buildpackage -us -uc` builds the source package and the
#                  program, and runs the program tests and the GoogleTest suites; lintian finds no
#                  tag in the source package or the binary ones that an override does not explain,
#                  the program is stripped and its symbols are in a -dbgsym package; built again
#                  under nocheck (DEB_BUILD_OPTIONS and DEB_BUILD_PROFILES) and nostrip, it
#                  compiles no GoogleTest suite, runs no test, and the packaged program keeps its
#                  symbols;
#   rpm_recipe     rpmbuild builds packaging/rpm-recipe's recipe from the source tarball --without
#                  check (the suites are the Debian recipe's to run), puts the documents in the
#                  folder its macros name, marks the licence files %license, and the program's
#                  symbols in a -debuginfo package.
# shellcheck disable=SC2154

# The release's source tarball unpacked below FOLDER; prints the unpacked tree's path.
unpacked_source() {
  local unpacked
  need "$tar" tar tar
  [[ -n "$source_tarball" ]] || fail "this build makes no source tarball"
  [[ -f "$source_tarball" ]] || fail "$source_tarball is missing: the package step makes it"
  "$tar" -xzf "$source_tarball" -C "$1"
  unpacked=$1/$(basename "$source_tarball" .tar.gz)
  [[ -d "$unpacked" ]] || fail "$source_tarball holds no folder $(basename "$unpacked")"
  printf '%s\n' "$unpacked"
}

# Runs COMMAND... in FOLDER, logged to the scratch folder as LOG.log, and fails with the log's end
# unless it passes; WHAT names it.
logged_in() {
  local folder=$1 what=$2 log=$scratch/$3.log
  shift 3
  if ! (cd "$folder" && exec "$@") >"$log" 2>&1; then
    tail -n 30 "$log" >&2
    fail "$what failed (all of it in $log)"
  fi
}

# The tests that CTest ran in the build folder BUILD, as LOG tells them, are all it has, every one
# passed, and they hold the program tests and the GoogleTest suites.
expect_tests_ran() {
  local build=$1 log=$2 listed ran
  listed=$("$(dirname "$cmake")/ctest" --test-dir "$build" -N | sed -n 's/^ *Test *#[0-9]*: //p' | LC_ALL=C sort)
  ran=$(sed -n 's/^ *[0-9]*\/[0-9]* Test *#[0-9]*: \([^ ]*\) .*   Passed .*/\1/p' "$log" | LC_ALL=C sort)
  [[ -n "$listed" && "$ran" == "$listed" ]] ||
    fail "the tests that passed were"$'\n'"$ran"$'\n'"not every test the build has"$'\n'"$listed"
  grep -Fx program_report <<<"$ran" >/dev/null || fail "the program tests did not run"
  grep -F . <<<"$ran" >/dev/null || fail "the GoogleTest suites did not run"
}

# Whether the ELF program FILE has a symbol table.
has_symbols() {
  "$readelf" -S -W "$1" | grep -F ' .symtab ' >/dev/null
}

check_debian_recipe() {
  local tree build section version upstream program build_id packages
  need "$dpkg_buildpackage" dpkg-buildpackage dpkg-dev
  need "$dh" dh debhelper
  need "$lintian" lintian lintian
  need "$dpkg_deb" dpkg-deb dpkg
  need "$readelf" readelf binutils
  tree=$(unpacked_source "$scratch")
  cp -R "$tree/packaging/debian-recipe/debian" "$tree/debian"
  # The package says what the upstream packages say: its version is the release's, with a Debian
  # revision, its description is theirs, and its copyright file is the one that the build writes
  # for a dynamically linked program.
  version=$(sed -n '1s/^[^ ]* (\([^)]*\)).*/\1/p' "$tree/debian/changelog")
  upstream=$(basename "$source_tarball" .tar.gz)
  [[ "$package_name-${version%-*}" == "$upstream" ]] ||
    fail "debian/changelog is for $version, not for the release $upstream"
  # The source package's upstream tarball is the release's source tarball, under the name that
  # dpkg-source looks for. The builder's own options, parallel=N aside, would change what is tried.
  cp "$source_tarball" "$scratch/${package_name}_${version%-*}.orig.tar.gz"
  logged_in "$tree" "dpkg-buildpackage -us -uc" debian_build \
    env -u MAKEFLAGS -u DEB_BUILD_PROFILES DEB_BUILD_OPTIONS="parallel=${CMAKE_BUILD_PARALLEL_LEVEL:-2}" \
    "$dpkg_buildpackage" -us -uc
  [[ -f "$scratch/${package_name}_$version.dsc" ]] ||
    fail "dpkg-buildpackage made no source package ${package_name}_$version.dsc"
  build=$(find "$tree" -maxdepth 1 -name 'obj-*' -type d)
  [[ -d "$build" ]] || fail "dh left no build folder obj-* in $tree"
  expect_tests_ran "$build" "$scratch/debian_build.log"
  cmp "$tree/debian/copyright" "$build/copyright" ||
    fail "debian/copyright is not the copyright file that the build writes"
  [[ "$("$dpkg_deb" -f "$scratch/${package_name}_${version}_$debian_architecture.deb" Description)" == \
    "$("$dpkg_deb" -f "$(package_file deb)" Description)" ]] ||
    fail "debian/control's description is not the upstream packages' (packaging/description.cmake)"
  packages=$(find "$scratch" -maxdepth 1 -name '*.deb' -printf '%f\n' | LC_ALL=C sort | tr '\n' ' ')
  [[ "$packages" == "${package_name}-dbgsym_${version}_$debian_architecture.deb ${package_name}_${version}_$debian_architecture.deb " ]] ||
    fail "dpkg-buildpackage made $packages, not the package and its -dbgsym package"
  # The .changes file names the source package (the .dsc) and the binary ones, and lintian
  # checks each.
  "$lintian" --pedantic --display-info --display-experimental \
    --fail-on error,warning,info,pedantic,experimental "$scratch"/*.changes ||
    fail "lintian found a tag in the recipe's packages that no override explains"
  # Each override, the source package's too, says why, in the comment right before it.
  local line previous="" overrides
  for overrides in "$tree"/debian/*lintian-overrides "$tree"/debian/source/lintian-overrides; do
    [[ -f "$overrides" ]] || continue
    while IFS= read -r line; do
      if [[ -n "$line" && "$line" != \#* && "$previous" != \#* ]]; then
        fail "$overrides: the override $line has no comment before it that says why"
      fi
      previous=$line
    done <"$overrides"
  done
  # The packaged program is stripped of its symbols, its .comment and its .note, and the -dbgsym
  # package holds its debugging data, under its build ID.
  "$dpkg_deb" -x "$scratch/${package_name}_${version}_$debian_architecture.deb" "$scratch/stripped"
  "$dpkg_deb" -x "$scratch/${package_name}-dbgsym_${version}_$debian_architecture.deb" "$scratch/dbgsym"
  program=$scratch/stripped/usr/bin/bracket_report
  expect_report "$program"
  ! has_symbols "$program" || fail "the Debian package's program keeps its symbols"
  section=$("$readelf" -S -W "$program" | grep -E ' \.comment | \.note ' || true)
  [[ -z "$section" ]] || fail "the Debian package's program keeps"$'\n'"$section"
  build_id=$("$readelf" -n "$program" | sed -n 's/^ *Build ID: //p')
  [[ -n "$build_id" ]] || fail "the Debian package's program has no build ID"
  [[ -f "$scratch/dbgsym/usr/lib/debug/.build-id/${build_id:0:2}/${build_id:2}.debug" ]] ||
    fail "the -dbgsym package holds no debugging data for the build ID $build_id"
  # Built again from clean under nocheck, as the option and as the profile (whose build
  # dependencies leave GoogleTest and strace out), and under nostrip: no GoogleTest suite is
  # compiled, linked or registered, no test runs, and the packaged program keeps its symbols. The
  # program alone is compiled, so this costs a fraction of the first build.
  mkdir "$scratch/stripped-packages"
  mv "$scratch"/*.deb "$scratch"/*.changes "$scratch"/*.buildinfo "$scratch/stripped-packages"
  logged_in "$tree" "dpkg-buildpackage -us -uc -b under nocheck and nostrip" debian_nocheck \
    env -u MAKEFLAGS DEB_BUILD_PROFILES=nocheck \
    DEB_BUILD_OPTIONS="nocheck nostrip parallel=${CMAKE_BUILD_PARALLEL_LEVEL:-2}" \
    "$dpkg_buildpackage" -us -uc -b
  build=$(find "$tree" -maxdepth 1 -name 'obj-*' -type d)
  local googletest tests
  googletest=$(grep -i -m 3 'gtest' "$scratch/debian_nocheck.log" | cut -c 1-200 || true)
  [[ -z "$googletest" ]] ||
    fail "under nocheck the Debian recipe's build still used GoogleTest:"$'\n'"$googletest"
  tests=$("$(dirname "$cmake")/ctest" --test-dir "$build" -N | sed -n 's/^ *Test *#[0-9]*: //p')
  grep -Fx program_report <<<"$tests" >/dev/null ||
    fail "under nocheck the build folder $build has no program tests: it is not the one built"
  ! grep -F . <<<"$tests" >/dev/null ||
    fail "under nocheck the build still has GoogleTest suites:"$'\n'"$(grep -F . <<<"$tests" | head -n 3)"
  ! grep -E '^ *[0-9]+/[0-9]+ Test' "$scratch/debian_nocheck.log" >/dev/null ||
    fail "under DEB_BUILD_OPTIONS=nocheck the Debian recipe's build ran tests"
  "$dpkg_deb" -x "$scratch/${package_name}_${version}_$debian_architecture.deb" "$scratch/nostrip"
  has_symbols "$scratch/nostrip/usr/bin/bracket_report" ||
    fail "under DEB_BUILD_OPTIONS=nostrip the Debian package's program has no symbols"
}

check_rpm_recipe() {
  local tree top=$scratch/rpmbuild recipe=packaging/rpm-recipe/$package_name.spec version packaged
  local program build_id listed expected licences
  need "$rpmbuild" rpmbuild rpm
  need "$rpm" rpm rpm
  need "$readelf" readelf binutils
  tree=$(unpacked_source "$scratch")
  version=$(sed -n 's/^Version: *//p' "$tree/$recipe")
  [[ "$package_name-$version" == "$(basename "$source_tarball" .tar.gz)" ]] ||
    fail "$recipe is for $version, not for the release $(basename "$source_tarball" .tar.gz)"
  mkdir -p "$top/SOURCES"
  cp "$source_tarball" "$top/SOURCES/"
  # As Fedora builds it, whose macros make a -debuginfo package of every package with programs (a
  # plain rpm's have no %install that does so); with openSUSE's documents' folder, which the
  # recipe's %{_pkgdocdir} follows. The build requirements are Fedora's package names, which this
  # machine's rpm database does not hold. The suites are left out: the Debian recipe runs them,
  # and building them again would double the check's time.
  logged_in "$tree" "rpmbuild -bb" rpm_build "$rpmbuild" -bb --nodeps --without check \
    --define "_topdir $top" \
    --define "_smp_mflags -j${CMAKE_BUILD_PARALLEL_LEVEL:-2}" \
    --define "_defaultdocdir /usr/share/doc/packages" \
    --define "_enable_debug_packages 1" \
    --define $'install %{?_enable_debug_packages:%{?buildsubdir:%{debug_package}}}\\\n%%install\\\n%{nil}' \
    "$tree/$recipe"
  packaged=$top/RPMS/$(uname -m)/$package_name-$version-1.$(uname -m).rpm
  [[ -f "$packaged" ]] || fail "rpmbuild made no $packaged"
  listed=$("$rpm" -qpl "$packaged" | grep -v '^/usr/lib/\.build-id' | LC_ALL=C sort)
  expected=$(printf '/usr/%s\n' "${install_layout[@]}" | sed "s|/$install_doc_folder/|/share/doc/packages/$package_name/|" |
    cat - <(printf '/usr/share/doc/packages/%s\n' "$package_name") | LC_ALL=C sort)
  [[ "$listed" == "$expected" ]] ||
    fail "the RPM recipe's package holds"$'\n'"$listed"$'\n'"not"$'\n'"$expected"
  # The copyright file and the notices, which hold the licences, are marked %license.
  licences=$("$rpm" -qLp "$packaged" | LC_ALL=C sort)
  expected=$(printf '%s\n' /usr/share/doc/packages/"$package_name"/{THIRD-PARTY-NOTICES.gz,copyright})
  [[ "$licences" == "$expected" ]] ||
    fail "the RPM recipe's package marks as licence files"$'\n'"$licences"$'\n'"not"$'\n'"$expected"
  # Its summary and description are the upstream RPM's (packaging/description.cmake).
  [[ "$("$rpm" -qp --queryformat '%{SUMMARY}\n%{DESCRIPTION}' "$packaged")" == \
    "$("$rpm" -qp --queryformat '%{SUMMARY}\n%{DESCRIPTION}' "$(package_file rpm)")" ]] ||
    fail "the RPM recipe's summary or description is not the upstream RPM's (packaging/description.cmake)"
  # The program is stripped, and the -debuginfo package holds its debugging data by its build ID.
  mkdir "$scratch/root"
  "$rpm" --root "$scratch/root" --initdb
  "$rpm" --root "$scratch/root" -i --nodeps --noscripts "$packaged" \
    "$(dirname "$packaged")/$package_name-debuginfo-$version-1.$(uname -m).rpm"
  program=$scratch/root/usr/bin/bracket_report
  expect_report "$program"
  ! has_symbols "$program" || fail "the RPM recipe's package's program keeps its symbols"
  build_id=$("$readelf" -n "$program" | sed -n 's/^ *Build ID: //p')
  has_symbols "$scratch/root/usr/lib/debug/.build-id/${build_id:0:2}/${build_id:2}.debug" ||
    fail "the -debuginfo package holds no symbols for the build ID $build_id"
}
