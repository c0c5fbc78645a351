#!/usr/bin/env bash
# Plays the built game as a person would, under a private Xvfb display, driven by
# xdotool; saves screenshots of both windows in the given folder.
# The whole game is the scenario table's row (RIMO_SCENARIO_TABLE): its steps
# are played here; X shows no control's text, so what each control shows is
# left to the Qt tests, which replay the same row on the same windows.
# usage: play.sh RIMO XHELPER SCREENSHOT_DIR
set -uo pipefail

rimo=$1
xhelper=$2
shots=$3

. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
start_x 1280x1024

whole='a whole game of 20 and 3, won by the first player'
mapfile -t steps < <(row_steps "$whole")
[ ${#steps[@]} -gt 2 ] || fail "the table has no whole game: ${steps[*]}"
IFS=$'\t' read -r action pile limit <<<"${steps[0]}"
[ "$action" = start ] || fail "the whole game does not begin with Start: ${steps[0]}"

echo "== $whole"
launch
[ "$(geometry "$setup")" = "$(form_size TForm1)" ] || fail "setup window is $(geometry "$setup")"
xdotool search --onlyvisible --name 'продовження' >/dev/null 2>&1 && fail "the play window shows before Start"
start_game "$pile" "$limit"
[ "$(geometry "$play")" = "$(form_size TForm2)" ] || fail "play window is $(geometry "$play")"
[ "$("$xhelper" frame "$play")" = "$(form_place TForm2)" ] || fail "play window opened at $("$xhelper" frame "$play")"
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

# Every take of the row; before the last, the winning one, a take above the
# limit is refused by a box, which Enter closes.
last=$((${#steps[@]} - 1))
for ((i = 1; i <= last; ++i)); do
    IFS=$'\t' read -r action first _ <<<"${steps[i]}"
    [ "$action" = take ] || fail "the whole game has a step this test does not play: ${steps[i]}"
    if [ "$i" = "$last" ]; then
        take $((limit + 1))
        box=$(find_box) || fail "a take above the limit showed no message"
        [ "$("$xhelper" icons "$box")" = "256 128 64 48 32 16" ] || fail "the message box's icons: $("$xhelper" icons "$box")"
        xdotool key Return
        wait_gone "^$box_title\$" || fail "the message stayed after Enter"
    fi
    take "$first"
done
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
type_into "$setup" $(centre_of TForm1 Edit1) "двадцять"
click "$setup" $(centre_of TForm1 Button1)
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
