#!/usr/bin/env bash
# Adds a release's Debian packages to the apt repository beside it and
# indexes the repository anew: a static folder that any web host serves as
# it is, which a player adds to apt once and from then on gets every new
# version with the system's own updates.
#   OUT_DIR/apt/pool/main/r/rimo/     every version's .deb files and source
#                                     package, as released
#   OUT_DIR/apt/dists/stable/         the indexes (Packages, Sources, each also
#                                     xz- and gzip-compressed, and by hash, so
#                                     that a client updating while the host
#                                     changes them still finds what its
#                                     Release names) and Release; signed, with
#                                     a key, as InRelease and Release.gpg
#   OUT_DIR/rimo-release-key.gpg      the public key, with a key: what a
#                                     player's apt checks the repository with
#                                     (and gpgv the checksums)
# A file already in the pool is never replaced by other bytes: a version
# once released stays what it was (players' apt would refuse it otherwise);
# a changed build of a released version must be released as a new version.
# The repository's date is SOURCE_DATE_EPOCH, so the same pool indexes to
# the same bytes (but for the signatures, which carry the signing time).
# usage: release-repo.sh OUT_DIR RELEASE_DIR
set -euo pipefail

out=$(realpath "$1")
release=$(realpath "$2")
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

. "$here/release-sign.sh"
: "${SOURCE_DATE_EPOCH:?SOURCE_DATE_EPOCH is the date of the repository}"
umask 022

repo=$out/apt
pool=pool/main/r/rimo
mkdir -p "$repo/$pool"
cd "$repo"

shopt -s nullglob
for file in "$release"/*.deb "$release"/*.dsc "$release"/*.orig.tar.* "$release"/*.debian.tar.*; do
    [[ $file == *.spdx.json ]] && continue
    target=$pool/$(basename "$file")
    if [ -e "$target" ]; then
        cmp -s "$file" "$target" || fail "$target is already released with other bytes: raise the version"
        continue
    fi
    cp "$file" "$target"
done
[ -n "$(ls "$pool")" ] || fail "no Debian packages in $release"

# The archive's sections and priorities, as the source packages give them
# (their Package-List): the Sources index names them, as Debian's does.
overrides=$(mktemp -d)
trap 'rm -rf "$overrides"' EXIT
find "$pool" -maxdepth 1 -type f -name '*.dsc' -print | LC_ALL=C sort | while read -r dsc; do
    awk '/^Source: / { source = $2 }
         /^Package-List:/ { listed = 1; next }
         listed && /^ / { print $1, $4, $3 >>binary; if ($1 == source || !section) section = $3; next }
         { listed = 0 }
         END { if (source && section) print source, section >>sources }' \
        binary="$overrides/binary" sources="$overrides/source" "$dsc"
done
for list in binary source; do
    touch "$overrides/$list"
    LC_ALL=C sort -u -o "$overrides/$list" "$overrides/$list"
done

# Each index from the pool's files one by one, in a fixed order, so that how
# the file system lists them changes nothing.
index() { # KIND PATTERN: the stanzas, in the order of their file names
    local file
    find "$pool" -maxdepth 1 -type f -name "$2" -print | LC_ALL=C sort | while read -r file; do
        case $1 in
        sources) apt-ftparchive --source-override "$overrides/source" sources "$file" "$overrides/binary" ;;
        *) apt-ftparchive "$1" "$file" ;;
        esac
    done
}
compressed() { # FILE: its xz and gzip copies beside it, as the same bytes each time
    xz -9 --keep --force --threads=1 "$1"
    gzip -9n --keep --force "$1"
}

architectures=$(find "$pool" -maxdepth 1 -name '*.deb' -printf '%f\n' | sed 's/.*_\([^_]*\)\.deb$/\1/' \
    | grep -vx all | LC_ALL=C sort -u | tr '\n' ' ')
architectures=${architectures% }
[ -n "$architectures" ] || architectures=$(dpkg --print-architecture)
dists=dists/stable
for arch in $architectures; do
    mkdir -p "$dists/main/binary-$arch"
    index packages "*_${arch}.deb" >"$dists/main/binary-$arch/Packages"
    index packages '*_all.deb' >>"$dists/main/binary-$arch/Packages"
    compressed "$dists/main/binary-$arch/Packages"
done
mkdir -p "$dists/main/source"
index sources '*.dsc' >"$dists/main/source/Sources"
compressed "$dists/main/source/Sources"

# Release names each index with its size and hashes (SHA-256 and SHA-512:
# apt trusts nothing weaker); earlier indexes stay under by-hash/, so that a
# client holding the previous Release still gets what it names.
rm -f "$dists/Release" "$dists/InRelease" "$dists/Release.gpg"
release_file=$(mktemp)
apt-ftparchive \
    -o APT::FTPArchive::Release::Origin=Rimo \
    -o APT::FTPArchive::Release::Label=Rimo \
    -o APT::FTPArchive::Release::Suite=stable \
    -o APT::FTPArchive::Release::Components=main \
    -o APT::FTPArchive::Release::Architectures="$architectures source" \
    -o APT::FTPArchive::Release::Description="Гра Рімо: a take-away game for two players" \
    -o APT::FTPArchive::Release::Date="$(LC_ALL=C date -u -d "@$SOURCE_DATE_EPOCH" '+%a, %d %b %Y %H:%M:%S UTC')" \
    -o APT::FTPArchive::MD5=false -o APT::FTPArchive::SHA1=false \
    -o APT::FTPArchive::DoByHash=true \
    release "$dists" >"$release_file"
mv "$release_file" "$dists/Release"
find "$repo" -type d -exec chmod 0755 {} + -o -type f -exec chmod 0644 {} +
sign_repository "$repo/$dists" || fail "signing the repository"
export_key "$out/rimo-release-key.gpg" || fail "exporting the release key"

echo "apt repository $repo ($(repository_said)): $(find "$pool" -maxdepth 1 -name '*.deb' | wc -l) packages" \
    "for $architectures"
