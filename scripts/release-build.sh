#!/usr/bin/env bash
# Makes every artefact of the version a tree holds into OUT_DIR/rimo-VERSION/,
# the same bytes from any clean build of the same commit (the date is
# SOURCE_DATE_EPOCH; `scripts/rimo release` sets it, and so does the
# reproducibility test that runs this twice):
#   rimo_VERSION-N.dsc, rimo_VERSION.orig.tar.xz, rimo_VERSION-N.debian.tar.xz
#                             the Debian source package
#   rimo_VERSION-N_ARCH.deb, rimo-dbgsym_VERSION-N_ARCH.deb
#                             its binary packages, built by dpkg-buildpackage
#   rimo-VERSION-x86.msi, rimo-VERSION-x64.msi
#                             the Windows installers
#   rimo-VERSION-x86.zip, rimo-VERSION-x64.zip
#                             the executables, for players who want no installer
#   rimo-VERSION-site.tar.gz  the site, to unpack as it is into a web root
#   ARTEFACT.spdx.json        beside each, an SPDX 2.3 document of what it is
#                             made of, read from the build (scripts/sbom.py)
#   SHA256SUMS                the checksums of all of them
#   SHA256SUMS.asc            its signature, with a key (release-sign.sh)
# and adds the Debian packages to the apt repository OUT_DIR/apt, beside the
# version folders, with the public key OUT_DIR/rimo-release-key.gpg when
# signed (release-repo.sh).
# The Debian build needs the build dependencies of debian/control installed;
# its tests are the test command's and the package test's, not run here.
# usage: release-build.sh SOURCE_DIR WORK_DIR OUT_DIR [DEB_WORK_DIR]
#   WORK_DIR holds the copies built from (made anew); DEB_WORK_DIR, where the
#   Debian packages are built, is WORK_DIR/deb unless given (its path must
#   hold no space: Debian's tools map the build folder out of the debug
#   information only then).
set -euo pipefail

source=$(realpath "$1")
work=$2
out=$3
deb_work=${4:-$2/deb}

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

. "$source/tests/release/lib.sh"
. "$source/scripts/release-sign.sh"

: "${SOURCE_DATE_EPOCH:?SOURCE_DATE_EPOCH is the date every artefact carries}"
jobs=$(nproc 2>/dev/null || echo 2)
version=$(sed -n 's/^project(Rimo VERSION \([0-9.]*\).*/\1/p' "$source/CMakeLists.txt")
[ -n "$version" ] || fail "no version in CMakeLists.txt"
debian_version=$(dpkg-parsechangelog -l "$source/debian/changelog" -S Version)
[ "${debian_version%-*}" = "$version" ] || fail "debian/changelog is at $debian_version, CMakeLists.txt at $version"

rm -rf "$work" "$deb_work"
mkdir -p "$work" "$deb_work" "$out"
work=$(realpath "$work")
deb_work=$(realpath "$deb_work")
dist=$(realpath "$out")/rimo-$version
rm -rf "$dist"
mkdir -p "$dist"
logs=$work/logs
mkdir -p "$logs"

run() { # LOG COMMAND...: the command's output into LOG, shown if it fails
    local log=$logs/$1
    shift
    "$@" >"$log" 2>&1 || { tail -n 40 "$log"; fail "$*"; }
}

# A zip of one file, its time the build's date, as any clean build makes it.
zip_one() { # ZIP FILE NAME
    python3 - "$@" <<'PY'
import os, sys, time, zipfile
archive, path, name = sys.argv[1:4]
stamp = time.gmtime(max(int(os.environ["SOURCE_DATE_EPOCH"]), 315532800))[:6]
entry = zipfile.ZipInfo(name, date_time=stamp)
entry.compress_type = zipfile.ZIP_DEFLATED
entry.create_system = 3
entry.external_attr = 0o100644 << 16
with open(path, "rb") as data, zipfile.ZipFile(archive, "w") as out:
    out.writestr(entry, data.read(), compresslevel=9)
PY
}

tree=$work/tree
copy_sources "$source" "$tree" || fail "cannot copy the sources"
cd "$tree"

echo "== the Windows executables and installers"
for pair in i686:x86 x86_64:x64; do
    arch=${pair%:*} name=${pair#*:}
    run "configure-$arch.log" cmake -S . -B "build-release-$arch" -G Ninja --toolchain "cmake/mingw-w64-$arch.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DRIMO_BUILD_TESTS=OFF
    run "build-$arch.log" cmake --build "build-release-$arch" --parallel "$jobs"
    cp "build-release-$arch/bin/rimo.msi" "$dist/rimo-$version-$name.msi"
    cp "build-release-$arch/bin/rimo.exe" "$work/rimo-$name.exe"
    sign_windows "$work/rimo-$name.exe" || fail "signing rimo.exe ($name)"
    sign_windows "$dist/rimo-$version-$name.msi" || fail "signing the $name installer"
    zip_one "$dist/rimo-$version-$name.zip" "$work/rimo-$name.exe" rimo.exe
done

echo "== the site"
run configure-web.log cmake -S . -B build-release-web -G Ninja --toolchain cmake/emscripten.cmake \
    -DCMAKE_BUILD_TYPE=MinSizeRel -DRIMO_BUILD_TESTS=OFF
run build-web.log cmake --build build-release-web --parallel "$jobs"
tar -C build-release-web/site --sort=name --mtime="@$SOURCE_DATE_EPOCH" --owner=0 --group=0 --numeric-owner \
    --mode=go=rX,u+rw -cf - . | gzip -9n >"$dist/rimo-$version-site.tar.gz"

echo "== the Debian source and binary packages"
# The upstream tarball holds the project's files as git knows them, without
# debian/, its members' times the changelog's: the same tarball from any
# checkout of the same tree.
upstream_tree=$deb_work/rimo-$version
copy_sources "$source" "$upstream_tree" || fail "cannot copy the sources"
rm -rf "$upstream_tree/debian"
changelog_date=$(dpkg-parsechangelog -l "$source/debian/changelog" -S Timestamp)
(cd "$deb_work" && tar --sort=name --mtime="@$changelog_date" --owner=0 --group=0 --numeric-owner \
    --mode=go=rX,u+rw -cf - "rimo-$version" | xz -9 >"rimo_$version.orig.tar.xz")
cp -r "$source/debian" "$upstream_tree/"
(cd "$upstream_tree" && \
    run deb.log env DEB_BUILD_OPTIONS="nocheck parallel=$jobs" DEB_BUILD_PROFILES=nocheck dpkg-buildpackage -us -uc)
cp "$deb_work/rimo_$version.orig.tar.xz" "$deb_work/rimo_$debian_version.dsc" \
    "$deb_work/rimo_$debian_version.debian.tar.xz" "$deb_work"/rimo_"$debian_version"_*.deb \
    "$deb_work"/rimo-dbgsym_"$debian_version"_*.deb "$dist/"

echo "== what each is made of (SPDX 2.3)"
sbom() { # ARTEFACT KIND [INPUT]
    python3 "$source/scripts/sbom.py" "$source" "$dist/$1" "$dist/$1.spdx.json" "$2" "${3:-}" || fail "the SPDX document of $1"
}
extracted=$work/deb-contents
for deb in "$dist"/rimo_*.deb "$dist"/rimo-dbgsym_*.deb; do
    rm -rf "$extracted"
    dpkg-deb -x "$dist/$(basename "$deb" | sed 's/^rimo-dbgsym_/rimo_/')" "$extracted"
    sbom "$(basename "$deb")" linux "$extracted/usr/games/rimo"
done
for file in "rimo_$version.orig.tar.xz" "rimo_$debian_version.dsc" "rimo_$debian_version.debian.tar.xz"; do
    sbom "$file" source
done
for pair in i686:x86 x86_64:x64; do
    for file in "rimo-$version-${pair#*:}.msi" "rimo-$version-${pair#*:}.zip"; do
        sbom "$file" windows "${pair%:*}-w64-mingw32-g++"
    done
done
sbom "rimo-$version-site.tar.gz" site "$tree/build-release-web/site"

(cd "$dist" && find . -maxdepth 1 -type f ! -name SHA256SUMS -printf '%f\n' | LC_ALL=C sort \
    | xargs sha256sum --) >"$work/SHA256SUMS"
mv "$work/SHA256SUMS" "$dist/SHA256SUMS"
sign_sums "$dist" || fail "signing SHA256SUMS"
echo "made $dist ($(signing_said)):"
(cd "$dist" && ls -l --time-style=+ | tail -n +2 | awk '{ printf "  %-44s %10s bytes\n", $NF, $5 }')

echo "== the apt repository"
bash "$source/scripts/release-repo.sh" "$(dirname "$dist")" "$dist" || fail "the apt repository"
