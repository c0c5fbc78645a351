#!/usr/bin/env bash
# Builds the Debian package as a packager would (a release build laid out for
# Debian), has lintian check it, checks what it holds, and checks that what it
# depends on is enough to start the game, on X11 and on Wayland: every library,
# plug-in and font the game loads while opening its window must come from the
# package itself, an essential package, or a package its Depends pull in.
# usage: package.sh SOURCE_DIR WORK_DIR APP_ID
set -euo pipefail
source=$1 work=$2 app_id=$3

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

rm -rf "$work"
mkdir -p "$work"
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
cmake -S "$source" -B "$work/build" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release -DRIMO_DEBIAN_LAYOUT=ON >/dev/null
cmake --build "$work/build" >/dev/null
(cd "$work/build" && cpack -G DEB -B "$work/out" >/dev/null 2>&1) || fail "cpack"
deb=$(ls "$work"/out/*.deb)
echo "$(basename "$deb"): $(stat -c %s "$deb") bytes"

echo "== lintian"
status=0
report=$(lintian --fail-on error,warning --display-info "$deb" 2>&1) || status=$?
grep -v 'running with root privileges' <<<"$report" || true
[ "$status" = 0 ] || fail "lintian found errors or warnings"
echo "(no errors or warnings)"

echo "== contents"
expected() {
    echo usr/games/rimo
    echo usr/share/man/man6/rimo.6.gz
    echo usr/share/doc/rimo/changelog.gz
    echo usr/share/doc/rimo/copyright
    echo "usr/share/applications/$app_id.desktop"
    echo "usr/share/metainfo/$app_id.metainfo.xml"
    for size in 256 128 64 48 32 16; do
        echo "usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
    done
}
actual=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\.\//, "", $NF); print $NF }' | sort)
[ "$actual" = "$(expected | sort)" ] || fail "the package holds:"$'\n'"$actual"
dpkg-deb -x "$deb" "$work/root"
readelf -S "$work/root/usr/games/rimo" | grep -qE '\.symtab|\.debug_' && fail "the game is not stripped"
entry=$work/root/usr/share/applications/$app_id.desktop
desktop-file-validate "$entry" || fail "desktop-file-validate"
grep -qx 'Exec=/usr/games/rimo' "$entry" || fail "the menu entry does not start /usr/games/rimo"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for needed in libqt6widgets6 qt6-qpa-plugins qt6-wayland fonts-liberation; do
    [[ ", $depends," == *", $needed"[\ ,]* ]] || fail "Depends lacks $needed"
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

# Everything the package's Depends pull in, alternatives and providers included.
declare -A closure
queue=($(names "$(dpkg-deb -f "$deb" Pre-Depends), $depends"))
for ((at = 0; at < ${#queue[@]}; at++)); do
    name=${queue[at]}
    for package in $([ -n "${installed[$name]:-}" ] && echo "$name") ${providers[$name]:-}; do
        [ -n "${closure[$package]:-}" ] && continue
        closure[$package]=1
        queue+=($(names "${needs[$package]}"))
    done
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
trap 'kill "${servers[@]}" 2>/dev/null; wait 2>/dev/null; rm -rf "$runtime"' EXIT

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

files=$(
    (
        unset WAYLAND_DISPLAY
        export DISPLAY=":$(head -n 1 "$runtime/display")" QT_QPA_PLATFORM=xcb
        loaded
    )
    (
        # The headless compositor has no seat; without one, Qt's Wayland input
        # method context fails on the first focus (see tests/qt/on_weston.sh).
        unset DISPLAY
        export XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=rimo-package QT_QPA_PLATFORM=wayland QT_IM_MODULE=none
        loaded
    )
)
files=$(sort -u <<<"$files")
[[ $files == *libqxcb.so* ]] || fail "the X11 platform plug-in was not loaded"
[[ $files == *libqwayland* ]] || fail "the Wayland platform plug-in was not loaded"

mapfile -t loaded_files <<<"$files"
find_owners "${loaded_files[@]}"
declare -A why
missing=()
while read -r file; do
    [[ $file == "$work/root/"* ]] && continue # the package itself
    package=$(owner "$file") || { missing+=("$file (no package owns it)"); continue; }
    if [ -n "${closure[$package]:-}" ]; then
        why[$package]=Depends
    elif [ -n "${essential[$package]:-}" ]; then
        why[$package]=essential
    else
        missing+=("$file ($package)")
    fi
done <<<"$files"
echo "$(wc -l <<<"$files") files loaded, from these packages:"
for package in $(printf '%s\n' "${!why[@]}" | sort); do
    echo "  $package (${why[$package]})"
done
((${#missing[@]} == 0)) || fail "loaded, but not from the package's Depends or an essential package:"$'\n'"$(printf '  %s\n' "${missing[@]}")"
echo "package: passed"
