#!/usr/bin/env bash
# Builds every artefact of a release twice, as `scripts/rimo release` builds
# them (scripts/release-build.sh), the way the reproducible-builds effort
# does: from copies of the sources in folders of other names and depths,
# under another umask, time zone, locale and user name, the same
# SOURCE_DATE_EPOCH; then compares the two dist/rimo-VERSION/ folders byte
# for byte, every file of them (the Debian source and binary packages, both
# installers, the executables' zips, the site's archive, SHA256SUMS), the apt
# repository beside them, and the site and the repository as a host receives
# them (names and modes). Where they differ, diffoscope (when
# installed) says how.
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

# Everything one release build makes, into OUT/rimo-VERSION/, from copies of
# the sources in WORK and (the Debian packages) DEB_WORK.
build_all() { # WORK DEB_WORK OUT
    bash "$source/scripts/release-build.sh" "$source" "$1" "$3" "$2" || fail "the release build"
    # The site as a host would receive it: names and modes, beside the bytes.
    (cd "$1/tree/build-release-web/site" && find . -printf '%M %p\n' | LC_ALL=C sort) >"$3/site.list"
    # The apt repository as a host would serve it, the same way.
    (cd "$3/apt" && find . -printf '%M %p\n' | LC_ALL=C sort) >"$3/apt.list"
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
made() { # every file a build made, a line each
    find site.list apt.list rimo-* apt -type f | LC_ALL=C sort
}
mapfile -t files < <(made)
((${#files[@]} > 10)) || fail "the first build made only: ${files[*]}"
[ "$(cd "$work/out-b" && made)" = "$(made)" ] || fail "the two builds made other files: $(cd "$work/out-b" && made)"
for file in "${files[@]}"; do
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
