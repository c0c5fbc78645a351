#!/usr/bin/env bash
# Plays the Windows build under Wine as a player would, with xdotool's keys and
# clicks on the real windows, and reads the windows back through the test
# driver (rimo-probe.exe) the way Windows automation reads them. Wine gets its
# own prefix in the work folder and its own Xvfb, and both are stopped
# afterwards. Wine runs as a virtual desktop filling the screen: it then
# places, minimises and restores windows as Windows does, not as an X window
# manager would (openbox, say, minimises a window together with its owner).
# Screenshots land in WORK_DIR/screenshots.
# usage: wine.sh RIMO_EXE PROBE_EXE XHELPER WORK_DIR
set -uo pipefail

rimo=$1
probe_exe=$2
xhelper=$3
work=$4
shots=$work/screenshots

. "$(dirname "${BASH_SOURCE[0]}")/../e2e/lib.sh"

wine=/usr/lib/wine/wine64 # the 64-bit loader: this kernel cannot start 32-bit programs
export WINEPREFIX=$work/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
trap '/usr/lib/wine/wineserver -k 2>/dev/null; cleanup' EXIT

setup_caption="Гра Рімо"
tail_lines='\n\nPress OK to ignore and risk data corruption.\nPress Cancel to kill the program.' 
play_caption="Гра Рімо продовження"
# Control ids, after the controls' names.
Button1=101 Edit1=111 Edit2=112 Label1=121 Label2=122 Label3=123 Label4=124 Label5=125 Label6=126

probe() { "$wine" "$probe_exe" "$@"; }

value() { # KEY LINE: a field's value (up to the next blank)
    sed -n "s/.* $1=\([^ ]*\).*/\1/p" <<<"$2"
}

window_line() { # CAPTION
    probe windows | grep -F " caption=$1" | grep -v -F " caption=$1 " | head -n 1
}

control_line() { # CAPTION ID
    probe controls "$1" | grep "^control id=$2 "
}

text_of() { # CAPTION ID
    control_line "$1" "$2" | sed 's/.* text=//'
}

# Retries a command for up to ~10 s until it succeeds.
eventually() {
    for _ in $(seq 50); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.2
    done
    return 1
}

window_is() { # CAPTION KEY VALUE
    [ "$(value "$2" "$(window_line "$1")")" = "$3" ]
}

text_is() { # CAPTION ID TEXT
    [ "$(text_of "$1" "$2")" = "$3" ]
}

# The screen point at the middle of a control.
control_centre() { # CAPTION ID
    local client rect cx cy x y w h
    client=$(value client "$(window_line "$1")")
    rect=$(value rect "$(control_line "$1" "$2")")
    IFS=, read -r cx cy _ <<<"$client"
    IFS=, read -r x y w h <<<"$rect"
    echo "$((cx + x + w / 2)) $((cy + y + h / 2))"
}

click_control() { # CAPTION ID
    local x y
    read -r x y < <(control_centre "$1" "$2")
    xdotool mousemove --sync "$x" "$y" click 1
    sleep 0.2
}

# Clicks into a field, selects what it holds and types over it. xdotool types
# letters outside the keyboard map by remapping a key, which Wine does not
# follow: typed texts are ASCII.
type_into() { # CAPTION ID TEXT
    click_control "$1" "$2"
    xdotool key Home shift+End
    if [ -n "$3" ]; then
        xdotool type --delay 15 -- "$3"
    else
        xdotool key Delete
    fi
    eventually text_is "$1" "$2" "$3" || fail "typed '$3', the field holds '$(text_of "$1" "$2")'"
}

keys() { # KEY...
    xdotool key "$@"
    sleep 0.3
}

focus_is() { # CAPTION ID
    local line
    line=$(probe focus)
    [[ $line == "focus window=$1 control=$2"* ]]
}

# The field has the focus with the cursor in it and nothing selected.
caret_in() { # CAPTION ID
    local selection
    focus_is "$1" "$2 selection=" || return 1
    selection=$(probe focus | sed -n 's/.* selection=\([0-9]*,[0-9]*\).*/\1/p')
    [ "${selection%,*}" = "${selection#*,}" ]
}

launch() {
    "$wine" "$rimo" &
    game=$!
    eventually window_is "$setup_caption" visible 1 || fail "the setup window did not appear"
}

start_game() { # N P
    type_into "$setup_caption" $Edit1 "$1"
    type_into "$setup_caption" $Edit2 "$2"
    click_control "$setup_caption" $Button1
    eventually window_is "$play_caption" visible 1 || fail "the play window did not appear after Start"
}

take() { # TEXT: types a take and presses Move
    type_into "$play_caption" $Edit1 "$1"
    click_control "$play_caption" $Button1
}

count_is() { text_is "$play_caption" $Label5 "$1"; }

box_open() { probe box | grep -q '^box '; }

# The box is open and laid out: it answers with its text (a long text takes
# Wine a while to lay out, more so on a busy machine).
box_ready() {
    local report
    report=$(probe box)
    grep -q '^text ' <<<"$report" && ! grep -q '<no answer>' <<<"$report"
}

# Saves a picture of a screen rectangle "x,y,w,h".
# Waits for the message box; checks its title, icon, buttons and text (the
# text's lines joined by \n), and that both game windows are disabled.
check_box() { # TEXT ICON(0|1) BUTTONS...
    local want=$1 icon=$2 report buttons
    shift 2
    eventually box_ready || fail "no message box: $(probe box)"
    report=$(probe box)
    [ "$(sed -n 's/^box .* title=//p' <<<"$report")" = rimo ] || fail "the box is titled: $report"
    [ "$(sed -n 's/^text //p' <<<"$report")" = "$want" ] || fail "the box says: $(sed -n 's/^text //p' <<<"$report")"
    [ "$(grep -c '^icon' <<<"$report")" = "$icon" ] || fail "icon: $report"
    buttons=$(sed -n 's/^button .* text=//p' <<<"$report" | tr '\n' ' ')
    [ "$buttons" = "$* " ] || fail "the box's buttons are $buttons"
    window_is "$setup_caption" enabled 0 || fail "the setup window takes input while the box is open"
    window_is "$play_caption" enabled 0 || fail "the play window takes input while the box is open"
}

# Clicks one of the box's buttons.
click_box_button() { # TEXT
    local rect x y w h
    rect=$(probe box | grep "^button .* text=$1\$" | sed -n 's/.* screen=\([^ ]*\).*/\1/p')
    IFS=, read -r x y w h <<<"$rect"
    xdotool mousemove --sync $((x + w / 2)) $((y + h / 2)) click 1
}

box_gone() { ! box_open; }

shot() { # FILE RECT
    local x y w h
    IFS=, read -r x y w h <<<"$2"
    "$xhelper" shot root "$shots/$1" "$x" "$y" "$w" "$h" || fail "no screenshot $1"
}

echo "== a Wine prefix of its own"
start_x 1280x1024
if [ ! -d "$WINEPREFIX" ]; then
    "$wine" wineboot --init >/dev/null 2>&1
    "$wine" reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
    "$wine" reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1280x1024 /f >/dev/null 2>&1
    # Until the prefix's first start has settled, Wine draws no title bars.
    /usr/lib/wine/wineserver -w
fi

echo "== start-up: the setup window alone"
launch
window_is "$play_caption" visible 0 || fail "the play window shows before Start"
eventually focus_is "$setup_caption" $Edit1 || fail "the text cursor is not in Edit1: $(probe focus)"
line=$(window_line "$setup_caption")
[ "$(value owner "$line")" = none ] || fail "the setup window has an owner"
[ "$(value client "$line" | cut -d, -f3,4)" = 460,394 ] || fail "setup client area: $line"
line=$(window_line "$play_caption")
[ "$(value owner "$line")" = TForm1 ] || fail "the play window is not owned by the setup window: $line"
[ "$(value client "$line" | cut -d, -f3,4)" = 446,397 ] || fail "play client area: $line"
[ "$(value frame "$line" | cut -d, -f1,2)" = 704,223 ] || fail "the play window's frame is not at 704,223: $line"

echo "== the layouts"
check_control() { # CAPTION ID CLASS X Y W H VISIBLE TEXT: labels size to their text
    local line rect x y w h
    line=$(control_line "$1" "$2") || fail "no control $2 in $1"
    [ "$(value class "$line")" = "$3" ] || fail "control $2 is a $(value class "$line")"
    rect=$(value rect "$line")
    IFS=, read -r x y w h <<<"$rect"
    [ "$x,$y" = "$4,$5" ] || fail "control $2 of $1 at $x,$y, designed $4,$5"
    if [ "$3" = Static ]; then
        ((w > 0 && h > 0 && (w - $6) * (w - $6) <= 64 && (h - $7) * (h - $7) <= 64)) \
            || fail "label $2 of $1 is ${w}x$h, designed $6x$7"
    else
        [ "$w,$h" = "$6,$7" ] || fail "control $2 of $1 is ${w}x$h, designed $6x$7"
    fi
    [ "$(value visible "$line")" = "$8" ] || fail "control $2 of $1: visible=$(value visible "$line")"
    [ "$(sed 's/.* text=//' <<<"$line")" = "$9" ] || fail "control $2 of $1 reads '$(sed 's/.* text=//' <<<"$line")'"
}
rules='                 Гра Рімо . \r\nУ початковий момент в купці є N предметів. \r\nДва гравці по черзі забирають з цієї купки\r\n     предмети (від 1 до P включно). \r\nПереможцем вважають того, хто\r\n             примусить суперника \r\n               зробити останній хід. '
check_control "$setup_caption" $Edit1 Edit 248 184 66 26 1 ''
check_control "$setup_caption" $Label2 Static 56 191 158 19 1 'Кількість предметів'
check_control "$setup_caption" $Label3 Static 64 232 136 19 1 'По скільки брати'
check_control "$setup_caption" $Edit2 Edit 248 226 66 26 1 ''
check_control "$setup_caption" $Button1 Button 136 296 187 49 1 'Розпочати гру'
check_control "$setup_caption" $Label1 Static 24 16 369 126 1 "$rules"
check_control "$play_caption" $Label1 Static 40 24 99 23 1 'залишилось'
check_control "$play_caption" $Label2 Static 312 24 81 23 1 'предметів'
check_control "$play_caption" $Label3 Static 24 120 132 23 1 'Перший гравець'
check_control "$play_caption" $Label4 Static 296 120 126 23 0 'Другий гравець'
check_control "$play_caption" $Edit1 Edit 200 112 56 31 1 ''
check_control "$play_caption" $Button1 Button 176 184 96 38 1 'Граємо'
check_control "$play_caption" $Label5 Static 202 24 70 31 1 'Label5'
check_control "$play_caption" $Label6 Static 32 258 51 23 1 'Label6'
# Tab stops first, in tab order, then the labels: fields and buttons lie above labels.
order=$(probe controls "$play_caption" | sed -n 's/^control id=\([0-9]*\) .*/\1/p' | tr '\n' ' ')
[ "$order" = "$Edit1 $Button1 $Label6 $Label5 $Label4 $Label3 $Label2 $Label1 " ] || fail "stacking: $order"
shot setup.png "$(value frame "$(window_line "$setup_caption")")"

echo "== a whole game, 20 and 3"
start_game 20 3
eventually count_is 20 || fail "the count shows $(text_of "$play_caption" $Label5)"
text_is "$play_caption" $Label6 '' || fail "the result line is not empty"
shot play-start.png "$(value frame "$(window_line "$play_caption")")"
for i in 1 2 3 4 5 6; do
    take 3
    eventually count_is $((20 - 3 * i)) || fail "after $i takes of 3 the count shows $(text_of "$play_caption" $Label5)"
    if ((i % 2)); then
        second=1 first=0
    else
        second=0 first=1
    fi
    [ "$(value visible "$(control_line "$play_caption" $Label3)")" = $first ] || fail "first player's indicator after move $i"
    [ "$(value visible "$(control_line "$play_caption" $Label4)")" = $second ] || fail "second player's indicator after move $i"
    text_is "$play_caption" $Edit1 '' || fail "the field was not emptied"
done
take 1
eventually count_is 1 || fail "the last take left $(text_of "$play_caption" $Label5)"
eventually text_is "$play_caption" $Label6 'гра закінчилась,вітаємо першого гравця' \
    || fail "no congratulation: $(text_of "$play_caption" $Label6)"
[ "$(value enabled "$(control_line "$play_caption" $Button1)")" = 0 ] || fail "Move is still enabled"
shot play-over.png "$(value frame "$(window_line "$play_caption")")"

probe syscommand "$play_caption" close
eventually window_is "$play_caption" visible 0 || fail "the play window did not close"

echo "== the keyboard: Tab, Enter, Space, arrows, Escape"
click_control "$setup_caption" $Edit1
for next in $Edit2 $Button1 $Edit1 $Edit2; do
    keys Tab
    eventually focus_is "$setup_caption" $next || fail "Tab went to $(probe focus), not $next"
done
for previous in $Edit1 $Button1 $Edit2; do
    keys shift+Tab
    eventually focus_is "$setup_caption" $previous || fail "Shift+Tab went to $(probe focus), not $previous"
done
type_into "$setup_caption" $Edit1 20
type_into "$setup_caption" $Edit2 345
keys End Return
# Enter in a field starts nothing and selects the field's whole text.
window_is "$play_caption" visible 0 || fail "Enter in a field started a game"
eventually focus_is "$setup_caption" "$Edit2 selection=0,3" || fail "Enter in a field: $(probe focus)"
# Entering a field by Tab selects its whole text.
keys shift+Tab
eventually focus_is "$setup_caption" "$Edit1 selection=0,2" || fail "Shift+Tab into a field: $(probe focus)"
# The first click into a field selects it all; a second places the cursor.
click_control "$setup_caption" $Edit2
eventually focus_is "$setup_caption" "$Edit2 selection=0,3" || fail "the first click into a field: $(probe focus)"
click_control "$setup_caption" $Edit2
eventually caret_in "$setup_caption" $Edit2 || fail "a second click did not place the cursor: $(probe focus)"
type_into "$setup_caption" $Edit2 3
# Arrows on a button move the focus: back to Edit2, on to Edit1 (wrapping).
keys Tab
eventually focus_is "$setup_caption" $Button1 || fail "Tab to the button: $(probe focus)"
keys Up
eventually focus_is "$setup_caption" $Edit2 || fail "Up on the button went to $(probe focus)"
keys Tab Right
eventually focus_is "$setup_caption" $Edit1 || fail "Right on the button went to $(probe focus)"
keys shift+Tab Left
eventually focus_is "$setup_caption" $Edit2 || fail "Left on the button went to $(probe focus)"
keys Tab Down
eventually focus_is "$setup_caption" $Edit1 || fail "Down on the button went to $(probe focus)"
keys Escape
window_is "$setup_caption" visible 1 || fail "Escape closed the setup window"
# Enter on the focused button presses it.
keys shift+Tab
eventually focus_is "$setup_caption" $Button1 || fail "Shift+Tab to the button: $(probe focus)"
keys Return
eventually window_is "$play_caption" visible 1 || fail "Enter on the Start button started no game"
eventually count_is 20 || fail "Enter on Start: the count is $(text_of "$play_caption" $Label5)"
eventually focus_is "$play_caption" $Edit1 || fail "the play window opened with the focus on $(probe focus)"
# Space on Move, then Enter on Move.
type_into "$play_caption" $Edit1 2
keys Tab space
eventually count_is 18 || fail "Space on Move: the count is $(text_of "$play_caption" $Label5)"
eventually focus_is "$play_caption" $Button1 || fail "after Space the focus is on $(probe focus)"
keys Up
eventually focus_is "$play_caption" $Edit1 || fail "Up on Move went to $(probe focus)"
xdotool type 3
keys Tab Return
eventually count_is 15 || fail "Enter on Move: the count is $(text_of "$play_caption" $Label5)"
keys Escape
window_is "$play_caption" visible 1 || fail "Escape closed the play window"
count_is 15 || fail "Escape changed the count"
# After a click on Move the focus stays there: Enter runs Move again on the
# emptied field, which is no number.
take 1
eventually count_is 14 || fail "a click on Move: the count is $(text_of "$play_caption" $Label5)"
eventually focus_is "$play_caption" $Button1 || fail "after a click on Move the focus is on $(probe focus)"
keys Return
check_box "\"\" is an invalid integer.$tail_lines" 1 OK Cancel
keys Return
eventually box_gone || fail "the error box stayed after Enter"
count_is 14 || fail "a Move on an empty field changed the count"
# The game ends with a click on Move: no control keeps the focus, and the next
# activation gives it to the field.
type_into "$setup_caption" $Edit1 2
click_control "$setup_caption" $Button1
eventually count_is 2 || fail "Start 2 3: the count is $(text_of "$play_caption" $Label5)"
take 1
eventually text_is "$play_caption" $Label6 'гра закінчилась,вітаємо другого гравця' \
    || fail "no congratulation: $(text_of "$play_caption" $Label6)"
eventually focus_is "$play_caption" 0 || fail "a disabled Move kept the focus: $(probe focus)"
click_control "$setup_caption" $Label2
eventually window_is "$setup_caption" foreground 1 || fail "a click did not activate the setup window"
click_control "$play_caption" $Label2
eventually focus_is "$play_caption" $Edit1 || fail "activating the play window focused $(probe focus)"
probe syscommand "$play_caption" close
eventually window_is "$play_caption" visible 0 || fail "the play window did not close"

echo "== a field takes 100 000 characters"
probe clipboard 100000 7
click_control "$setup_caption" $Edit1
keys Home shift+End ctrl+v
length_is() { [ "$(value length "$(control_line "$1" "$2")")" = "$3" ]; }
eventually length_is "$setup_caption" $Edit1 100000 \
    || fail "pasted 100 000 characters, the field holds $(value length "$(control_line "$setup_caption" $Edit1)")"
click_control "$setup_caption" $Button1
eventually box_ready || fail "no error box for 100 000 digits: $(probe box)"
report=$(probe box)
shown=$(sed -n 's/^text //p' <<<"$report")
[[ $shown == '"777'*'…'*'777" is an invalid integer.'"$tail_lines" ]] || fail "the box shows: ${shown:0:200}"
((${#shown} < 1000)) || fail "the box shows ${#shown} characters"
keys Return
eventually box_gone || fail "the error box stayed after Enter"
type_into "$setup_caption" $Edit1 20

echo "== a take above the limit is refused"
start_game 20 3
take 4
check_box 'брати не більше 3' 0 OK
shot refusal-box.png "$(value frame "$(probe box | grep '^box ')")"
keys Return
eventually box_gone || fail "the refusal stayed after Enter"
count_is 20 || fail "a refused take changed the count"
text_is "$play_caption" $Edit1 4 || fail "a refused take emptied the field"
window_is "$play_caption" enabled 1 || fail "the play window stayed disabled"

echo "== text that is no number, in each field: OK goes on"
type_into "$setup_caption" $Edit1 x
click_control "$setup_caption" $Button1
check_box "\"x\" is an invalid integer.$tail_lines" 1 OK Cancel
shot error-box.png "$(value frame "$(probe box | grep '^box ')")"
keys Return
eventually box_gone || fail "the error box stayed after Enter"
count_is 20 || fail "a refused Start changed the count"
type_into "$setup_caption" $Edit1 7
type_into "$setup_caption" $Edit2 ''
click_control "$setup_caption" $Button1
check_box "\"\" is an invalid integer.$tail_lines" 1 OK Cancel
click_box_button OK
eventually box_gone || fail "the error box stayed after OK"
# Start changed nothing: the game goes on with 20 items, not 7.
take 2
eventually count_is 18 || fail "after a refused Start, a take of 2 left $(text_of "$play_caption" $Label5)"
take '2 x'
check_box "\"2 x\" is an invalid integer.$tail_lines" 1 OK Cancel
keys Return
eventually box_gone || fail "the error box stayed after Enter"
count_is 18 || fail "a take that is no number changed the count"
text_is "$play_caption" $Edit1 '2 x' || fail "a take that is no number did not stay in the field"

echo "== the two mended faults: no wrap-around"
type_into "$setup_caption" $Edit1 2
type_into "$setup_caption" $Edit2 3
click_control "$setup_caption" $Button1
eventually count_is 2 || fail "Start 2 3"
take -2147483647
check_box 'такий хід неможливий' 0 OK
keys Return
eventually box_gone || fail "the refusal stayed"
count_is 2 || fail "a move past the 32-bit range changed the count"
type_into "$setup_caption" $Edit1 -2147483648
click_control "$setup_caption" $Button1
eventually count_is -2147483648 || fail "Start -2147483648 3"
take 1
check_box 'такий хід неможливий' 0 OK
keys Escape
eventually box_gone || fail "the refusal stayed after Escape"
count_is -2147483648 || fail "a move past the 32-bit range changed the count"

echo "== closing the play window hides it; Start shows it again where it was"
frame=$(value frame "$(window_line "$play_caption")")
probe syscommand "$play_caption" close
eventually window_is "$play_caption" visible 0 || fail "closing the play window did not hide it"
window_is "$setup_caption" visible 1 || fail "closing the play window hid the setup window"
type_into "$setup_caption" $Edit1 9
click_control "$setup_caption" $Button1
eventually window_is "$play_caption" visible 1 || fail "Start did not show the play window again"
[ "$(value frame "$(window_line "$play_caption")")" = "$frame" ] || fail "the play window came back elsewhere"
eventually count_is 9 || fail "Start did not set the count"
eventually window_is "$play_caption" foreground 1 || fail "Start did not bring the play window to the front"

echo "== minimising: the setup window takes the play window with it"
probe syscommand "$setup_caption" minimize
eventually window_is "$setup_caption" iconic 1 || fail "the setup window did not minimise"
eventually window_is "$play_caption" visible 0 || fail "the play window stayed on screen: $(window_line "$play_caption")"
probe syscommand "$setup_caption" restore
eventually window_is "$setup_caption" iconic 0 || fail "the setup window did not come back"
eventually window_is "$play_caption" visible 1 || fail "the play window did not come back with it"
probe syscommand "$play_caption" minimize
eventually window_is "$play_caption" iconic 1 || fail "the play window did not minimise"
window_is "$setup_caption" iconic 0 || fail "minimising the play window took the setup window"
click_control "$setup_caption" $Button1
eventually window_is "$play_caption" iconic 0 || fail "Start left the play window minimised"

echo "== Cancel in the error box ends the game with exit code 0"
take x
check_box "\"x\" is an invalid integer.$tail_lines" 1 OK Cancel
click_box_button Cancel
await_exit
[ "$code" = 0 ] || fail "Cancel ended the game with $code"

echo "== Escape in the error box ends it too"
launch
start_game 5 2
take ''
check_box "\"\" is an invalid integer.$tail_lines" 1 OK Cancel
keys Escape
await_exit
[ "$code" = 0 ] || fail "Escape ended the game with $code"

echo "== closing the setup window with the play window open ends the game, exit code 0"
launch
start_game 20 3
probe syscommand "$setup_caption" close
await_exit
[ "$code" = 0 ] || fail "closing the setup window ended the game with $code"

echo "win32: all passed; screenshots in $shots"
