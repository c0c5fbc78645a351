#!/usr/bin/env bash
# Builds the Debian package as Debian builds it: the source package from
# debian/, then dpkg-buildpackage in a clean, minimal chroot of the given
# Debian release (this machine's unless told), its build dependencies installed
# from debian/control alone, the game's tests run at build time. Then lintian
# checks the source and binary packages, autopkgtest runs the package's own
# test in the chroot, hardening-check the built game; and checks what the
# package holds, and that what it depends on is enough to start the game:
# every library, plug-in and font the game loads while opening its window
# must come from the package itself, an essential package, or a package its
# Depends pull in on X11, its Depends or Recommends on Wayland (without the
# recommended Wayland plug-in the game runs there through XWayland).
# Needs root (debootstrap, chroot).
# usage: package.sh SOURCE_DIR WORK_DIR APP_ID [SUITE]
set -euo pipefail
source=$(realpath "$1") work=$2 app_id=$3 suite=${4:-}

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

chroot_work "$work" "$suite"
trap 'drop_chroot "$root"' EXIT

echo "== the source package"
# The upstream tarball holds the project's files as git knows them, without
# debian/; its members' times and owners are fixed, so it is the same
# tarball from any checkout of the same tree.
version=$(dpkg-parsechangelog -l "$source/debian/changelog" -S Version)
upstream=${version%-*}
tree=$work/src/rimo-$upstream
copy_sources "$source" "$tree" || fail "cannot copy the sources"
rm -rf "$tree/debian"
date=$(dpkg-parsechangelog -l "$source/debian/changelog" -S Timestamp)
(cd "$work/src" && tar --sort=name --mtime="@$date" --owner=0 --group=0 --numeric-owner --mode=go=rX,u+rw \
    -cf - "rimo-$upstream" | xz -9 >"rimo_$upstream.orig.tar.xz")
cp -r "$source/debian" "$tree/"

echo "== a clean Debian chroot ($suite)"
make_chroot "$suite" "$root" || fail "debootstrap $suite"
mkdir -p "$root/build"
cp -a "$work/src/." "$root/build/"
in_chroot "$root" chown -R builder:builder /build
echo "== build dependencies, from debian/control"
in_chroot "$root" apt-get build-dep -y -q --no-install-recommends "/build/rimo-$upstream" >"$work/build-deps.log" 2>&1 \
    || { tail -n 30 "$work/build-deps.log"; fail "apt-get build-dep"; }
echo "== dpkg-buildpackage"
as_builder "$root" sh -c "cd /build/rimo-$upstream && dpkg-buildpackage -us -uc" >"$work/build.log" 2>&1 \
    || { tail -n 60 "$work/build.log"; fail "dpkg-buildpackage"; }
grep -E '^[0-9]+% tests passed|tests failed out of' "$work/build.log" || true
mkdir -p "$work/out"
cp "$root"/build/*.dsc "$root"/build/*.tar.* "$root"/build/*.deb "$root"/build/*.buildinfo "$root"/build/*.changes \
    "$work/out/"
deb=$(ls "$work"/out/rimo_*.deb)
echo "$(basename "$deb"): $(stat -c %s "$deb") bytes"

echo "== lintian"
status=0
report=$(lintian -I -E --pedantic --fail-on error,warning "$work"/out/*.changes 2>&1) || status=$?
grep -v 'running with root privileges' <<<"$report" || true
[ "$status" = 0 ] || fail "lintian found errors or warnings"
echo "(no errors or warnings)"

echo "== autopkgtest"
autopkgtest --output-dir "$work/autopkgtest" "$work"/out/*.changes -- chroot "$root" >"$work/autopkgtest.log" 2>&1 \
    || { tail -n 40 "$work/autopkgtest.log"; fail "autopkgtest"; }
cat "$work/autopkgtest/summary"

echo "== contents"
expected() {
    echo usr/games/rimo
    echo usr/share/man/man6/rimo.6.gz
    echo usr/share/doc/rimo/changelog.Debian.gz
    echo usr/share/doc/rimo/copyright
    echo usr/share/lintian/overrides/rimo
    echo "usr/share/applications/$app_id.desktop"
    echo "usr/share/metainfo/$app_id.metainfo.xml"
    for size in 256 128 64 48 32 16; do
        echo "usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
    done
}
actual=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\.\//, "", $NF); print $NF }' | sort)
[ "$actual" = "$(expected | sort)" ] || fail "the package holds:"$'\n'"$actual"
dpkg-deb -x "$deb" "$work/root"
readelf -S "$work/root/usr/games/rimo" | grep -E '\.symtab|\.debug_' >/dev/null && fail "the game is not stripped"

echo "== hardening-check"
# Every line it can judge must pass. Those it cannot: fortification shows
# only where a call's buffer size is known when it is compiled, which none of
# the game's calls is (they are std::string's and Qt's own), so it finds only
# unprotected functions while every file was compiled with _FORTIFY_SOURCE;
# stack clash protection shows only in a function with a large frame;
# control-flow protection is marked only when every object linked has it,
# which the C library's start files of Debian 12 and 13 do not; and Debian
# 13's also looks for branch protection, which only arm64 has.
multiarch=$(in_chroot "$root" dpkg-architecture -qDEB_HOST_MULTIARCH)
arch=$(in_chroot "$root" dpkg-architecture -qDEB_HOST_ARCH)
cfi_possible=no
in_chroot "$root" readelf -n "/usr/lib/$multiarch/crt1.o" | grep 'x86 feature: IBT' >/dev/null && cfi_possible=yes
# (Its exit status counts the lines it cannot judge too.)
hardening-check "$work/root/usr/games/rimo" >"$work/hardening.txt" || true
cat "$work/hardening.txt"
while IFS=: read -r what verdict; do
    case $what in
    *Fortify*) [[ $verdict == " yes"* || $verdict == " no, only unprotected functions found!" ]] ;;
    *"Stack clash"*) [[ $verdict == " yes"* || $verdict == " unknown, no -fstack-clash-protection instructions found" ]] ;;
    *"Control flow"*) [[ $verdict == " yes"* || ($cfi_possible == no && $verdict == " no, not found!") ]] ;;
    *"Branch Protection"*) [[ $verdict == " yes"* || ($arch != arm64 && $verdict == " no, not found!") ]] ;;
    *) [[ $verdict == " yes"* ]] ;;
    esac || fail "hardening-check:$what:$verdict"
done < <(tail -n +2 "$work/hardening.txt")
grep -qE -- '-D_FORTIFY_SOURCE=[23]' "$work/build.log" || fail "the game was not compiled with _FORTIFY_SOURCE"
grep -qE -- '-DRIMO_TEST_HOOKS( |$)' "$work/build.log" && fail "the packaged game was built with the tests' hooks"
entry=$work/root/usr/share/applications/$app_id.desktop
desktop-file-validate "$entry" || fail "desktop-file-validate"
grep -qx 'Exec=/usr/games/rimo' "$entry" || fail "the menu entry does not start /usr/games/rimo"
depends=$(dpkg-deb -f "$deb" Depends)
recommends=$(dpkg-deb -f "$deb" Recommends)
echo "Depends: $depends"
echo "Recommends: $recommends"
listed() { # FIELD PACKAGE
    [[ ", $1," == *", $2"[\ ,]* ]]
}
for needed in libqt6widgets6 libqt6gui6 fonts-liberation libxcursor1; do
    listed "$depends" "$needed" || fail "Depends lacks $needed"
done
listed "$recommends" qt6-wayland || fail "Recommends lacks qt6-wayland"
for optional in qt6-wayland qt6-qpa-plugins; do
    listed "$depends" "$optional" && fail "Depends names $optional, which the game can do without"
done

echo "== the dependencies are enough to start the game"
# Every installed package: status, essential, what it provides, what it needs.
declare -A installed essential needs providers
# Fields apart by a unit separator: tabs would run together around an empty one.
while IFS=$'\x1f' read -r package status is_essential provides requires; do
    [[ $status == ii* ]] || continue
    installed[$package]=1
    [ "$is_essential" = yes ] && essential[$package]=1
    needs[$package]=$requires
    for name in ${provides//,/ }; do
        [[ $name == \(* || $name == *\) || $name == = ]] && continue
        providers[$name]+=" $package"
    done
done < <(dpkg-query -W -f=$'${Package}\x1f${db:Status-Abbrev}\x1f${Essential}\x1f${Provides}\x1f${Pre-Depends}, ${Depends}\n')

names() { # a Depends field -> one package name per line, every alternative
    tr ',|' '\n\n' <<<"$1" | sed -e 's/([^)]*)//g' -e 's/\[[^]]*\]//g' -e 's/:[a-z0-9]*//' -e 's/[[:space:]]//g' \
        | grep -v '^$' || true
}

# Everything a field's packages pull in, alternatives and providers included:
# the names, one a line.
closure_of() { # FIELD
    local -A seen
    local queue at name package
    queue=($(names "$1"))
    for ((at = 0; at < ${#queue[@]}; at++)); do
        name=${queue[at]}
        for package in $([ -n "${installed[$name]:-}" ] && echo "$name") ${providers[$name]:-}; do
            [ -n "${seen[$package]:-}" ] && continue
            seen[$package]=1
            echo "$package"
            queue+=($(names "${needs[$package]}"))
        done
    done
}
declare -A by_depends by_recommends
for package in $(closure_of "$(dpkg-deb -f "$deb" Pre-Depends), $depends"); do
    by_depends[$package]=1
done
for package in $(closure_of "$(dpkg-deb -f "$deb" Pre-Depends), $depends, $recommends"); do
    by_recommends[$package]=1
done

# Who owns each of the given files, asked of dpkg at once: FILE -> package,
# under either half of the merged /usr.
declare -A owners
find_owners() { # FILE...
    local candidates=() file line package path
    for file in "$@"; do
        candidates+=("$file" "${file#/usr}" "/usr$file")
    done
    while read -r line; do
        [[ $line == diversion* ]] && continue
        package=${line%%: /*}
        package=${package%%[:,]*}
        path=/${line#*: /}
        owners[$path]=$package
    done < <(dpkg-query -S "${candidates[@]}" 2>/dev/null || true)
}
owner() { # FILE -> its package
    local candidate
    for candidate in "$1" "${1#/usr}" "/usr$1"; do
        [ -n "${owners[$candidate]:-}" ] && { echo "${owners[$candidate]}"; return 0; }
    done
    return 1
}

# Runs the packaged game until it has drawn text; prints the libraries,
# plug-ins and fonts it has mapped then.
loaded() {
    local pid maps=
    "$work/root/usr/games/rimo" >/dev/null 2>&1 &
    pid=$!
    for _ in $(seq 150); do
        kill -0 "$pid" 2>/dev/null || fail "the game ended at start-up ($QT_QPA_PLATFORM)"
        maps=$(cat "/proc/$pid/maps" 2>/dev/null || true)
        grep -q 'Liberation' <<<"$maps" && break
        sleep 0.1
    done
    grep -q 'Liberation' <<<"$maps" || fail "the game drew no text ($QT_QPA_PLATFORM)"
    sleep 0.5
    awk '{ print $6 }' "/proc/$pid/maps" | grep -E '\.so(\.[0-9.]+)?$|\.(ttf|otf|pfb)$' | sort -u
    kill "$pid"
    wait "$pid" 2>/dev/null || true
}

runtime=$(mktemp -d)
chmod 700 "$runtime"
servers=()
trap 'kill "${servers[@]}" 2>/dev/null; wait 2>/dev/null; rm -rf "$runtime"; drop_chroot "$root"' EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$runtime/display" >/dev/null 2>&1 &
servers+=($!)
XDG_RUNTIME_DIR=$runtime weston --backend=headless-backend.so --socket=rimo-package --idle-time=0 \
    >"$runtime/weston.log" 2>&1 &
servers+=($!)
for _ in $(seq 100); do
    [ -s "$runtime/display" ] && [ -S "$runtime/rimo-package" ] && break
    sleep 0.1
done
[ -s "$runtime/display" ] || fail "Xvfb did not start"
[ -S "$runtime/rimo-package" ] || fail "Weston did not start"

x11_files=$(
    unset WAYLAND_DISPLAY
    export DISPLAY=":$(head -n 1 "$runtime/display")" QT_QPA_PLATFORM=xcb
    loaded
)
wayland_files=$(
    # The headless compositor has no seat; without one, Qt's Wayland input
    # method context fails on the first focus (see tests/qt/on_weston.sh).
    unset DISPLAY
    export XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=rimo-package QT_QPA_PLATFORM=wayland QT_IM_MODULE=none
    loaded
)
[[ $x11_files == *libqxcb.so* ]] || fail "the X11 platform plug-in was not loaded"
[[ $wayland_files == *libqwayland* ]] || fail "the Wayland platform plug-in was not loaded"

mapfile -t loaded_files < <(sort -u <<<"$x11_files"$'\n'"$wayland_files")
find_owners "${loaded_files[@]}"
declare -A why
missing=()
# Each file must come from the package's Depends, from the packages named by
# COVERED (an array like by_depends), or from an essential package.
check_files() { # FILES COVERED REASON WHERE
    local -n covered=$2
    local file package
    while read -r file; do
        [[ $file == "$work/root/"* ]] && continue # the package itself
        package=$(owner "$file") || { missing+=("$file (no package owns it)"); continue; }
        if [ -n "${by_depends[$package]:-}" ]; then
            why[$package]=Depends
        elif [ -n "${covered[$package]:-}" ]; then
            why[$package]=$3
        elif [ -n "${essential[$package]:-}" ]; then
            why[$package]=essential
        else
            missing+=("$file ($package, $4)")
        fi
    done <<<"$1"
}
check_files "$x11_files" by_depends Depends "on X11"
check_files "$wayland_files" by_recommends Recommends "on Wayland"
echo "$(printf '%s\n' "${loaded_files[@]}" | wc -l) files loaded, from these packages:"
for package in $(printf '%s\n' "${!why[@]}" | sort); do
    echo "  $package (${why[$package]})"
done
((${#missing[@]} == 0)) || fail "loaded, but not from what the package depends on or recommends:"$'\n'"$(printf '  %s\n' "${missing[@]}")"
echo "package: passed"
