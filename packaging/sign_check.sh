#!/bin/bash
# SPDX-License-Identifier: MIT
# The package test package_sign_checksums: the release's checksums file signed as the Releasing
# steps sign it, with a detached, armoured OpenPGP signature (gpg --armor --detach-sign FILE),
# and verified as a user verifies it, by gpgv against the signer's exported public key; a copy
# with one byte changed must then fail. The key is a throwaway one, made for the test with no
# passphrase and removed when it ends; the signature and the exported key are written in FOLDER:
#   sign_check.sh CHECKSUMS FOLDER GPG GPGV
# Exit status 0 when the signature verifies and the changed copy does not, 1 otherwise.
set -euo pipefail
checksums=$1 folder=$2 gpg=$3 gpgv=$4

fail() {
  printf 'package_sign_checksums: %s\n' "$*" >&2
  exit 1
}

[[ -f "$checksums" ]] || fail "$checksums is missing: the package step (cpack) writes it"
rm -rf "$folder"
mkdir -p "$folder"
# The key's home is a short folder of its own: gpg's agent listens on a socket in it, and a
# socket's path is bounded (108 bytes on Linux), which a build folder's path may pass. The agent
# is stopped, and the home removed, when the test ends.
GNUPGHOME=$(mktemp -d /tmp/bracket-report-gpg.XXXXXX)
export GNUPGHOME
trap 'gpgconf --kill all >/dev/null 2>&1 || true; rm -rf "$GNUPGHOME"' EXIT
"$gpg" --batch --quiet --passphrase '' \
  --quick-gen-key 'bracket_report release test <release-test@example.invalid>' ed25519 sign 1d ||
  fail "gpg did not make the throwaway key"
"$gpg" --batch --export --output "$folder/signer.gpg" ||
  fail "gpg did not export the throwaway key"

# The signature lies in FOLDER, beside the file it signs, as FILE.asc: not among the release's
# files in the build folder, which every build makes alike.
name=$(basename "$checksums")
cp "$checksums" "$folder/$name"
"$gpg" --batch --quiet --armor --detach-sign "$folder/$name" || fail "gpg did not sign $name"
signature=$folder/$name.asc
head -n 1 "$signature" | grep -qx -- '-----BEGIN PGP SIGNATURE-----' ||
  fail "$signature is not an armoured signature"
"$gpgv" --keyring "$folder/signer.gpg" "$signature" "$checksums" ||
  fail "gpgv does not verify $checksums against its signature"

# One byte changed: the first digit of the first checksum.
changed=$folder/changed-$name
first=$(head -c 1 "$checksums")
if [[ "$first" == 0 ]]; then other=1; else other=0; fi
{ printf '%s' "$other"; tail -c +2 "$checksums"; } >"$changed"
if "$gpgv" --keyring "$folder/signer.gpg" "$signature" "$changed" 2>/dev/null; then
  fail "gpgv verifies a copy of $name with its first byte changed"
fi
echo "package_sign_checksums: $name signed with a throwaway key, verified by gpgv; a changed byte fails"
