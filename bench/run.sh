#!/usr/bin/env bash
# Runs every benchmark in one go and prints one table, then a last line with the
# ratios and goals. Needs the set-up of `scripts/rimo test` (it builds into build/).
# usage: bench/run.sh [RUNS]   (at least 15 runs of each; default 31)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
runs=${1:-31}
[ "$runs" -ge 15 ] || { echo "at least 15 runs" >&2; exit 2; }

generator=()
[ -f build/CMakeCache.txt ] || generator=(-G Ninja)
cmake -S . -B build "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRIMO_BUILD_BENCH=ON >/dev/null
cmake --build build --parallel "$(nproc)" >/dev/null
bin=build/bench
results=$(mktemp)
numberfile=$(mktemp)
xvfb=
cleanup() {
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    wait 2>/dev/null
    rm -f "$results" "$numberfile"
}
trap cleanup EXIT

# Start-up and memory need a real X server; Xvfb picks a free display itself.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$numberfile" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$numberfile" ] && break; sleep 0.1; done
[ -s "$numberfile" ] || { echo "Xvfb did not start" >&2; exit 1; }
echo "start-up and memory ($runs alternating runs of each)..." >&2
DISPLAY=":$(head -n 1 "$numberfile")" QT_QPA_PLATFORM=xcb \
    "$bin/rimo-startup" "$runs" "$PWD/build/bin/rimo" "$PWD/$bin/rimo-floor" "$PWD/$bin/rimo-baseline" >>"$results"

if command -v valgrind >/dev/null && command -v callgrind_control >/dev/null; then
    echo "instructions to the first paint, under callgrind..." >&2
    DISPLAY=":$(head -n 1 "$numberfile")" QT_QPA_PLATFORM=xcb \
        "$bin/rimo-startup" --instructions "$PWD/build/bin/rimo" "$PWD/$bin/rimo-floor" "$PWD/$bin/rimo-baseline" \
        2>/dev/null >>"$results"
else
    echo "valgrind is not installed: no instruction counts (apt-get install valgrind)" >&2
fi

echo "Start, Move and the hostile paste (offscreen)..." >&2
QT_QPA_PLATFORM=offscreen "$bin/rimo-bench-actions" "$runs" 2>/dev/null >>"$results"
echo "conversion..." >&2
"$bin/rimo-bench-conversion" "$runs" >>"$results"

if [ -d build-web/site ] && [ -d tests/web/node_modules ]; then
    echo "the browser version's first paint, against plain HTML, in Chromium..." >&2
    node bench/web/paint.mjs build-web/site "$runs" >>"$results"
    engines=()
    command -v firefox-esr >/dev/null && engines+=(firefox)
    command -v WebKitWebDriver >/dev/null && engines+=(webkit)
    if ((${#engines[@]})); then
        echo "the same in ${engines[*]}..." >&2
        node bench/web/engines.mjs build-web/site "$runs" "${engines[@]}" >>"$results"
    fi
    echo "Lighthouse, desktop and mobile, 5 runs of each..." >&2
    node bench/web/lighthouse.mjs build-web/site 5 >>"$results"
else
    echo "no browser build (bash scripts/rimo test makes one): no web figures" >&2
fi

printf '\n%-36s %10s %12s %12s %12s %6s\n' benchmark unit min median max runs
awk '$1 == "ROW" { printf "%-36s %10s %12s %12s %12s %6s\n", $2, $3, $4, $5, $6, $7 }' "$results"
echo
awk '$1 == "RATIO" { line = line sep $2 " " $3 " (goal " $4 ")"; sep = "; " } END { print "ratios: " line }' "$results"
