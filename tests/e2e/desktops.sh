#!/usr/bin/env bash
# The built game on the desktops people use: under a window manager (openbox),
# for the one task-bar entry and minimising; on small and scaled screens; and
# under a dark GTK theme. Screenshots land in the given folder.
# usage: desktops.sh RIMO XHELPER SCREENSHOT_DIR
set -uo pipefail

rimo=$1
xhelper=$2
shots=$3

. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

# How many of the given windows a task bar would list: those neither marked
# to skip it nor transient for another window.
taskbar_entries() { # WINDOW...
    local count=0 window
    for window in "$@"; do
        [[ " $("$xhelper" netstate "$window") " == *" _NET_WM_STATE_SKIP_TASKBAR "* ]] && continue
        [ "$("$xhelper" transient "$window")" != 0 ] && continue
        count=$((count + 1))
    done
    echo "$count"
}

# Fails unless the window's frame lies inside a screen of the given size.
inside_screen() { # WINDOW WIDTH HEIGHT WHAT
    local x y w h
    read -r x y w h < <("$xhelper" outer "$1")
    ((x >= 0 && y >= 0 && x + w <= $2 && y + h <= $3)) || fail "$4: frame at $x,$y size ${w}x$h, screen $2x$3"
    echo "   frame at $x,$y size ${w}x$h on $2x$3"
}

echo "== under a window manager: one task-bar entry"
start_x 1280x1024
start_wm
launch
start_game 20 3
[ "$(taskbar_entries "$setup" "$play")" = 1 ] || fail "$(taskbar_entries "$setup" "$play") task-bar entries"
[[ " $("$xhelper" netstate "$play") " == *" _NET_WM_STATE_SKIP_TASKBAR "* ]] || fail "the play window has a task-bar entry"
# Decorated by the window manager, the frame still opens at the designed place.
read -r x y _ < <("$xhelper" outer "$play")
[ "$x $y" = "$(form_place TForm2)" ] || fail "the play window's frame opened at $x,$y"
"$xhelper" shot root "$shots/wm-both.png"

echo "== minimising the setup window takes the play window with it"
xdotool windowminimize "$setup"
wait_state "$setup" Iconic || fail "the setup window did not minimise"
wait_state "$play" Iconic || fail "the play window stayed on screen"
"$xhelper" shot root "$shots/wm-setup-minimised.png"
xdotool windowactivate "$setup" # as its task-bar entry would
wait_state "$setup" Normal || fail "the setup window did not come back"
wait_state "$play" Normal || fail "the play window did not come back with it"

echo "== minimising the play window minimises it alone; Start brings it back"
xdotool windowminimize "$play"
wait_state "$play" Iconic || fail "the play window did not minimise"
sleep 0.5
[ "$("$xhelper" state "$setup")" = Normal ] || fail "the setup window went with the play window"
"$xhelper" shot root "$shots/wm-play-minimised.png"
click "$setup" $(centre_of TForm1 Button1)
wait_state "$play" Normal || fail "Start left the play window minimised"
for _ in $(seq 50); do
    [ "$(xdotool getactivewindow 2>/dev/null)" = "$play" ] && break
    sleep 0.1
done
[ "$(xdotool getactivewindow 2>/dev/null)" = "$play" ] || fail "Start did not bring the play window to the front"

echo "== a message box open while the setup window is minimised"
take 4
box=$(find_box) || fail "a take above the limit showed no message"
xdotool windowminimize "$setup"
wait_state "$setup" Iconic || fail "the setup window did not minimise with a box open"
wait_state "$play" Iconic || fail "the play window stayed on screen behind a box"
wait_state "$box" Iconic || fail "the box stayed on screen"
"$xhelper" shot root "$shots/wm-box-minimised.png"
xdotool windowactivate "$setup"
wait_state "$play" Normal || fail "the play window did not come back"
wait_state "$box" Normal || fail "the box did not come back"
xdotool windowactivate --sync "$box" key Return
wait_gone "^$box_title\$" || fail "the box stayed after Enter"
stop_x

echo "== small and scaled screens: the play window kept on the screen"
# 1366 x 768 at 125 % is 1093 x 614 logical pixels.
start_x 1093x614
start_wm
launch
start_game 20 3
inside_screen "$play" 1093 614 "1093 x 614"
"$xhelper" shot root "$shots/screen-1093x614.png"
stop_x
for case in 1.5:1280x800 2:1920x1200; do
    factor=${case%%:*} size=${case#*:}
    start_x "$size"
    start_wm
    export QT_SCALE_FACTOR=$factor
    launch
    start_game -2147483647 3
    inside_screen "$play" "${size%x*}" "${size#*x}" "$size at scale $factor"
    "$xhelper" shot root "$shots/scale-$factor.png"
    unset QT_SCALE_FACTOR
    stop_x
done

echo "== a dark GTK theme changes nothing in the windows, nor does a machine without a locale"
# Light, then dark: the same steps, the focus left on a button so that no
# caret blinks, then each window's contents compared pixel for pixel. The
# dark run has no locale at all, as in a container or a minimal system: the
# windows, found by their titles, must look the same.
for theme in light dark; do
    start_x 1280x1024
    if [ "$theme" = dark ]; then
        export QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark
        game_env=(env -u LC_ALL -u LC_CTYPE -u LC_MESSAGES -u LANG -u LANGUAGE)
    fi
    launch
    start_game 20 3
    take 2
    type_into "$setup" $(centre_of TForm1 Edit1) 20
    xdotool key Tab Tab
    settled_shot "$setup" "$shots/setup-$theme.png" || fail "the setup window did not settle for a screenshot"
    settled_shot "$play" "$shots/play-$theme.png" || fail "the play window did not settle for a screenshot"
    unset QT_QPA_PLATFORMTHEME GTK_THEME
    game_env=()
    stop_x
done
for window in setup play; do
    differing=$("$xhelper" diff "$shots/$window-light.png" "$shots/$window-dark.png") || fail "cannot compare"
    [ "$differing" = 0 ] || fail "the $window window differs in $differing pixels under the dark theme"
done

echo "desktops: all passed; screenshots in $shots"
