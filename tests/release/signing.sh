#!/usr/bin/env bash
# A release's signatures, with keys this test makes for itself: an OpenPGP
# key in a keyring of its own, and a self-signed code-signing certificate.
# Signs copies of the built Windows executable and installer and a SHA256SUMS
# of them as the release does (scripts/release-sign.sh); the signatures verify
# (gpgv; osslsigncode verify against the certificate), and one changed byte
# makes each fail. Without keys nothing is signed.
# usage: signing.sh SOURCE_DIR WORK_DIR EXE MSI
set -uo pipefail

source=$(realpath "$1")
work=$2
exe=$3
msi=$4

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

rm -rf "$work"
mkdir -p "$work/dist" "$work/gnupg"
work=$(realpath "$work")
chmod 700 "$work/gnupg"
export GNUPGHOME=$work/gnupg SOURCE_DATE_EPOCH
SOURCE_DATE_EPOCH=$(date +%s)
. "$source/scripts/release-sign.sh"

cp "$exe" "$work/dist/rimo.exe"
cp "$msi" "$work/dist/rimo.msi"

# Without keys: nothing signed, and said so.
sign_windows "$work/dist/rimo.exe" || fail "signing without a certificate failed"
cmp -s "$exe" "$work/dist/rimo.exe" || fail "the executable changed without a certificate"
sign_sums "$work/dist" || fail "signing without a key failed"
[ ! -e "$work/dist/SHA256SUMS.asc" ] || fail "a signature without a key"
grep -q '^unsigned' <<<"$(signing_said)" || fail "without keys the release says: $(signing_said)"

# The keys.
gpg --batch --passphrase '' --quick-gen-key 'Rimo release test <test@rimo.invalid>' ed25519 sign 1d >/dev/null 2>&1 \
    || fail "cannot make an OpenPGP key"
RIMO_SIGN_KEY=$(gpg --batch --with-colons --list-secret-keys 2>/dev/null | awk -F: '$1 == "fpr" { print $10; exit }')
gpg --batch --export "$RIMO_SIGN_KEY" >"$work/release-key.gpg"
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj '/CN=Rimo release test' \
    -addext extendedKeyUsage=codeSigning -keyout "$work/key.pem" -out "$work/cert.pem" >/dev/null 2>&1 \
    || fail "cannot make a certificate"
export RIMO_CODESIGN_PASSWORD='not on any command line'
openssl pkcs12 -export -inkey "$work/key.pem" -in "$work/cert.pem" -passout env:RIMO_CODESIGN_PASSWORD \
    -out "$work/codesign.pfx" || fail "cannot make the PKCS#12 file"
export RIMO_SIGN_KEY RIMO_CODESIGN_PFX=$work/codesign.pfx

verify_windows() { # FILE
    osslsigncode verify -CAfile "$work/cert.pem" -in "$1" >"$work/verify.log" 2>&1
}
flip_byte() { # FILE OFFSET
    local byte
    byte=$(od -An -tu1 -j "$2" -N1 "$1" | tr -d ' ')
    printf "$(printf '\\%03o' $(((byte + 1) % 256)))" | dd of="$1" bs=1 seek="$2" conv=notrunc status=none
}

for file in rimo.exe rimo.msi; do
    sign_windows "$work/dist/$file" || fail "signing $file"
    verify_windows "$work/dist/$file" || { cat "$work/verify.log"; fail "$file: the signature does not verify"; }
    echo "ok: $file signed, and the signature verifies"
done
(cd "$work/dist" && sha256sum rimo.exe rimo.msi >SHA256SUMS)
sign_sums "$work/dist" || fail "signing SHA256SUMS"
gpgv --keyring "$work/release-key.gpg" "$work/dist/SHA256SUMS.asc" "$work/dist/SHA256SUMS" 2>/dev/null \
    || fail "SHA256SUMS.asc does not verify"
echo "ok: SHA256SUMS.asc verifies with the release key"
grep -q 'SHA256SUMS signed' <<<"$(signing_said)" && grep -q 'Authenticode' <<<"$(signing_said)" \
    || fail "with keys the release says: $(signing_said)"

# One changed byte: in the executable's code, in the installer's summary
# stream (its title, as msibuild rewrites it), in the checksums.
flip_byte "$work/dist/rimo.exe" 1024
verify_windows "$work/dist/rimo.exe" && fail "a changed executable still verifies"
msibuild "$work/dist/rimo.msi" -s 'Rimo (changed)' 2>/dev/null || fail "cannot change the installer"
verify_windows "$work/dist/rimo.msi" && fail "a changed installer still verifies"
# The first digit of the first checksum, changed whatever it was (a 0 made
# 0 would change nothing, one run in sixteen).
sed -i -e '1{s/^0/1/;t' -e 's/^./0/' -e '}' "$work/dist/SHA256SUMS"
gpgv --keyring "$work/release-key.gpg" "$work/dist/SHA256SUMS.asc" "$work/dist/SHA256SUMS" 2>/dev/null \
    && fail "changed checksums still verify"
echo "ok: a changed executable, installer and SHA256SUMS each fail"
echo "signing: passed"
