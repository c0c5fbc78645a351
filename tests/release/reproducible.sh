#!/usr/bin/env bash
# Builds every artefact twice, as the reproducible-builds effort does: two
# copies of the sources in folders of other names and depths, under another
# umask, time zone, locale and user name, the same SOURCE_DATE_EPOCH; then
# compares them byte for byte: the Debian packages (the game and its debug
# symbols), both Windows executables and installers, every file of the site
# (names, modes and bytes). Where they differ, diffoscope (when installed)
# says how.
# usage: reproducible.sh SOURCE_DIR WORK_DIR
set -euo pipefail
source=$(realpath "$1") work=$2

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

rm -rf "$work"
mkdir -p "$work"
work=$(realpath "$work")
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    SOURCE_DATE_EPOCH=$(git -C "$source" log -1 --format=%ct 2>/dev/null || true)
    [[ $SOURCE_DATE_EPOCH =~ ^[0-9]+$ ]] || SOURCE_DATE_EPOCH=1797336000
fi
export SOURCE_DATE_EPOCH
jobs=$(nproc 2>/dev/null || echo 2)

# Everything one build makes, into OUT, from copies of the sources in TREE
# and (the Debian packages) DEB_TREE.
build_all() { # TREE DEB_TREE OUT
    local tree=$1 deb_tree=$2 out=$3
    copy_sources "$source" "$tree" || fail "cannot copy the sources"
    copy_sources "$source" "$deb_tree" || fail "cannot copy the sources"
    mkdir -p "$out"
    cd "$tree"
    local arch
    for arch in i686 x86_64; do
        cmake -S . -B "build-$arch" -G Ninja --toolchain "cmake/mingw-w64-$arch.cmake" -DCMAKE_BUILD_TYPE=Release \
            >"$out/configure-$arch.log" 2>&1 || { cat "$out/configure-$arch.log"; fail "configure $arch"; }
        cmake --build "build-$arch" --parallel "$jobs" >"$out/build-$arch.log" 2>&1 \
            || { tail -n 40 "$out/build-$arch.log"; fail "build $arch"; }
        cp "build-$arch/bin/rimo.exe" "$out/rimo-$arch.exe"
        cp "build-$arch/bin/rimo.msi" "$out/rimo-$arch.msi"
    done
    cmake -S . -B build-web -G Ninja --toolchain cmake/emscripten.cmake -DCMAKE_BUILD_TYPE=MinSizeRel \
        >"$out/configure-web.log" 2>&1 || { cat "$out/configure-web.log"; fail "configure web"; }
    cmake --build build-web --parallel "$jobs" >"$out/build-web.log" 2>&1 \
        || { tail -n 40 "$out/build-web.log"; fail "build web"; }
    # The site as a host would receive it: an archive of names, modes and bytes.
    (cd build-web/site && find . -printf '%M %p\n' | LC_ALL=C sort) >"$out/site.list"
    tar -C build-web --sort=name --mtime=@0 --owner=0 --group=0 --numeric-owner -cf "$out/site.tar" site
    # The Debian binary packages, as dpkg-buildpackage makes them (the tests
    # are the package test's, not this one's).
    cd "$deb_tree"
    DEB_BUILD_OPTIONS="nocheck parallel=$jobs" DEB_BUILD_PROFILES=nocheck \
        dpkg-buildpackage -us -uc -b >"$out/deb.log" 2>&1 || { tail -n 40 "$out/deb.log"; fail "dpkg-buildpackage"; }
    mv ../*.deb "$out/"
}

# The first build as a typical machine has it; the second as differently as
# a build can be told: deeper folders of other names (spaces in them, but for
# the Debian packages: Debian's tools map the build folder out of the debug
# information only where its name has none), umask 002, a time zone 26 hours
# away, another language (a locale that is not even generated).
echo "== first build"
(
    umask 022
    export TZ=Etc/GMT+12 LANG=C.UTF-8 LC_ALL=C.UTF-8 LANGUAGE=en_US:en
    build_all "$work/a/rimo" "$work/a/deb/rimo" "$work/out-a"
)
echo "== second build"
(
    umask 002
    unset LC_ALL
    export TZ=Etc/GMT-14 LANG=fr_CH.UTF-8 LANGUAGE=fr_CH:fr USER=other LOGNAME=other
    build_all "$work/second build here/and deeper/source-tree" "$work/second-build/deeper/rimo-tree" "$work/out-b"
)

echo "== compared"
differ=()
cd "$work/out-a"
for file in rimo-i686.exe rimo-x86_64.exe rimo-i686.msi rimo-x86_64.msi site.list site.tar *.deb; do
    [ -f "$work/out-b/$file" ] || fail "the second build made no $file"
    if cmp -s "$file" "$work/out-b/$file"; then
        echo "  same: $file ($(stat -c %s "$file") bytes, sha256 $(sha256sum "$file" | cut -c1-16))"
    else
        echo "  DIFFERENT: $file"
        differ+=("$file")
    fi
done
if ((${#differ[@]})); then
    if command -v diffoscope >/dev/null; then
        for file in "${differ[@]}"; do
            diffoscope --text - "$work/out-a/$file" "$work/out-b/$file" | head -n 80 || true
        done
    else
        echo "(install diffoscope to see how they differ)"
    fi
    fail "not reproducible: ${differ[*]}"
fi
echo "reproducible: passed"
