#!/usr/bin/env bash
# Runs a command as a Wayland client of its own headless Weston, then stops it.
# usage: on_weston.sh COMMAND [ARGS...]
set -uo pipefail

runtime=$(mktemp -d)
chmod 700 "$runtime"
socket=rimo-$$
weston=
cleanup() {
    [ -n "$weston" ] && kill "$weston" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$runtime"
}
trap cleanup EXIT

XDG_RUNTIME_DIR=$runtime weston --backend=headless-backend.so --socket="$socket" --idle-time=0 \
    --width=1280 --height=1024 >"$runtime/weston.log" 2>&1 &
weston=$!
for _ in $(seq 100); do
    [ -S "$runtime/$socket" ] && break
    kill -0 "$weston" 2>/dev/null || break
    sleep 0.1
done
if [ ! -S "$runtime/$socket" ]; then
    echo "Weston did not start:" >&2
    cat "$runtime/weston.log" >&2
    exit 1
fi

# The headless compositor has no seat, so no keyboard: Qt's Wayland input
# method context would dereference the missing keyboard on the first focus.
# An input method that does not exist leaves Qt with its plain one.
# Qt 6.4's Wayland client (Debian 12's) can free a buffer twice when its
# event thread and the main thread race, as a busy machine makes them do
# (fixed in later Qt): libwayland then aborts on an assertion. That crash,
# and only it, is Qt's, not the test's: the test runs once more.
for attempt in 1 2; do
    XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland QT_IM_MODULE=none "$@" \
        2>"$runtime/stderr"
    status=$?
    cat "$runtime/stderr" >&2
    [ "$status" != 0 ] && [ "$attempt" = 1 ] && grep -q "wl_proxy_unref: Assertion .proxy->refcount > 0' failed" \
        "$runtime/stderr" || break
    echo "(Qt's Wayland client aborted on its known double free: once more)" >&2
done
if ! kill -0 "$weston" 2>/dev/null; then
    echo "Weston ended during the test; its log:" >&2
    cat "$runtime/weston.log" >&2
fi
exit "$status"
