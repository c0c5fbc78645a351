#!/usr/bin/env bash
# Plays the built game as a person would, under a private Xvfb display, driven by
# xdotool; saves screenshots of both windows in the given folder.
# usage: play.sh RIMO XHELPER SCREENSHOT_DIR
set -uo pipefail

rimo=$1
xhelper=$2
shots=$3
mkdir -p "$shots"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Xvfb picks a free display number itself and writes it to the given descriptor.
numberfile=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$numberfile" >/dev/null 2>&1 &
xvfb=$!
game=
cleanup() {
    [ -n "$game" ] && kill "$game" 2>/dev/null
    kill "$xvfb" 2>/dev/null
    wait 2>/dev/null
    rm -f "$numberfile"
}
trap cleanup EXIT
for _ in $(seq 100); do
    [ -s "$numberfile" ] && break
    sleep 0.1
done
[ -s "$numberfile" ] || fail "Xvfb did not start"
display=":$(head -n 1 "$numberfile")"
export DISPLAY=$display
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb
xdotool getdisplaygeometry >/dev/null 2>&1 || fail "cannot reach Xvfb on $display"

# Waits up to ~10 s for a visible window whose title matches; prints its id.
find_window() {
    local id
    for _ in $(seq 100); do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}

# Waits until no visible window matches; fails after ~10 s.
wait_gone() {
    for _ in $(seq 100); do
        xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || return 0
        sleep 0.1
    done
    return 1
}

# Waits for a message box of the game and for it to take the keyboard; prints its id.
find_box() {
    local id
    id=$(find_window "^$box_title\$") || return 1
    for _ in $(seq 100); do
        [ "$(xdotool getwindowfocus 2>/dev/null)" = "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}

# Clicks at a point of a window's client area.
click() { # WINDOW X Y
    xdotool mousemove --sync --window "$1" "$2" "$3" click 1
}

# Clicks into a field and replaces its text.
type_into() { # WINDOW X Y TEXT
    click "$1" "$2" "$3"
    xdotool key --clearmodifiers ctrl+a
    [ -n "$4" ] && xdotool type --delay 20 -- "$4"
    true
}

geometry() { # WINDOW -> "WIDTHxHEIGHT"
    xdotool getwindowgeometry "$1" | sed -n 's/.*Geometry: //p'
}

launch() {
    "$rimo" &
    game=$!
    setup=$(find_window '^Гра Рімо$') || fail "the setup window did not appear"
}

# Waits up to ~10 s for the game to end; sets code to its exit code.
await_exit() {
    code="still running"
    for _ in $(seq 100); do
        if ! kill -0 "$game" 2>/dev/null; then
            wait "$game"
            code=$?
            game=
            return 0
        fi
        sleep 0.1
    done
}

start_game() { # N P
    type_into "$setup" 270 196 "$1"
    type_into "$setup" 270 238 "$2"
    click "$setup" 229 320
    play=$(find_window 'продовження') || fail "the play window did not appear after Start"
}

take() { # TEXT: types a take and presses Move
    type_into "$play" 228 127 "$1"
    click "$play" 224 203
}

box_title=$(basename "$rimo")
box_title=${box_title%.*}

echo "== a whole game"
launch
[ "$(geometry "$setup")" = 460x394 ] || fail "setup window is $(geometry "$setup")"
xdotool search --onlyvisible --name 'продовження' >/dev/null 2>&1 && fail "the play window shows before Start"
start_game 20 3
[ "$(geometry "$play")" = 446x397 ] || fail "play window is $(geometry "$play")"
[ "$("$xhelper" frame "$play")" = "704 223" ] || fail "play window opened at $("$xhelper" frame "$play")"
"$xhelper" shot "$setup" "$shots/setup.png" || fail "no screenshot of the setup window"
# Both windows carry the application's icon in all its sizes, and the class the
# desktop entry names, so the desktop shows them as one application.
# Both windows name the same client leader, which X11 task bars group by.
leader=$("$xhelper" leader "$setup")
[ "$leader" != 0 ] && [ "$("$xhelper" leader "$play")" = "$leader" ] || fail "the windows have no common client leader"
# The icon follows the first paint, so give it a moment.
for window in "$setup" "$play"; do
    for _ in $(seq 50); do
        [ "$("$xhelper" icons "$window" 2>/dev/null)" = "256 128 64 48 32 16" ] && break
        sleep 0.1
    done
    [ "$("$xhelper" icons "$window")" = "256 128 64 48 32 16" ] || fail "window icons: $("$xhelper" icons "$window")"
    [ "$("$xhelper" class "$window")" = "$(basename "$rimo") $(basename "$rimo")" ] || fail "WM_CLASS: $("$xhelper" class "$window")"
done
"$xhelper" shot "$play" "$shots/play-start.png" || fail "no screenshot of the play window"

for _ in 1 2 3 4 5 6; do take 3; done
take 4
box=$(find_box) || fail "a take above the limit showed no message"
xdotool key Return
wait_gone "^$box_title\$" || fail "the message stayed after Enter"
take 1
"$xhelper" shot "$play" "$shots/play-over.png"
# Move is disabled now: pressing it shows nothing, even for text that is no number.
take x
sleep 0.5
xdotool search --onlyvisible --name "^$box_title\$" >/dev/null 2>&1 && fail "a disabled Move still acted"

echo "== a new game, a bad take, Cancel in the error box"
start_game 20 3
take x
box=$(find_box) || fail "a bad take showed no error box"
"$xhelper" shot "$box" "$shots/error-box.png"
xdotool key Tab space
await_exit; [ "$code" = 0 ] || fail "Cancel did not end the game with exit code 0 ($code)"

echo "== Escape in the error box"
launch
start_game 5 2
take ''
find_box >/dev/null || fail "an empty take showed no error box"
xdotool key Escape
await_exit; [ "$code" = 0 ] || fail "Escape did not end the game with exit code 0 ($code)"

echo "== OK in the error box goes on"
launch
type_into "$setup" 270 196 "двадцять"
click "$setup" 229 320
find_box >/dev/null || fail "a bad pile size showed no error box"
xdotool key Return
wait_gone "^$box_title\$" || fail "the error box stayed after Enter"
kill -0 "$game" 2>/dev/null || fail "OK ended the game"
xdotool search --onlyvisible --name 'продовження' >/dev/null 2>&1 && fail "a refused Start showed the play window"

echo "== closing the setup window while the play window is open"
start_game 20 3
"$xhelper" close "$setup"
await_exit; [ "$code" = 0 ] || fail "($code) closing the setup window did not end the game with exit code 0"

echo "e2e: all passed; screenshots in $shots"
