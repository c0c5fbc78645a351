#!/usr/bin/env bash
# Plays the Windows build under Wine as a player would, with xdotool's keys and
# clicks on the real windows, and reads the windows back through the test
# driver (rimo-probe.exe) the way Windows automation reads them: captions,
# controls, focus, message boxes, the task-bar rule and screen-reader names.
# Wine gets its own prefix in the work folder and its own Xvfb, both stopped
# afterwards. Wine runs as a virtual desktop with its task bar, filling the
# screen: it then places, minimises and restores windows as Windows does.
#
# Every run of the game is watched for faults that Windows would not forgive:
# an exception that leaves a window procedure is swallowed by Wine's callback
# dispatcher ("err:seh ... ignoring exception") where Windows may end the
# program, so any such line fails the test.
#
# A last run hides every narrow face from Wine (an empty file bind-mounted over
# each, in a mount namespace of its own) and checks the play window drawn in
# the narrowed Arial that stands in for Arial Narrow there.
#
# Screenshots land in WORK_DIR/screenshots.
# Each part (a section below) can run alone, on the Wine prefix that the part
# "prefix" made; without a part, every part runs in turn, in the order
# wine-parts.txt lists them.
# usage: wine.sh RIMO_EXE PROBE_EXE XHELPER WORK_DIR I686_EXE LAYOUT_TABLE [PART]
#   LAYOUT_TABLE: the core's layouts as text (tests/support/layouttable.cpp)
set -uo pipefail

mapfile -t parts < <(grep '^[^#]' "$(dirname "${BASH_SOURCE[0]}")/wine-parts.txt")

rimo=$1
probe_exe=$2
xhelper=$3
work=$4
i686_exe=$5 # read and installed, never run: this kernel cannot start 32-bit programs
layout_table=$6
part=${7:-}
planted_dll=$(dirname "$probe_exe")/planted.dll # writes a mark beside itself when loaded
shots=$work/screenshots

. "$(dirname "${BASH_SOURCE[0]}")/../e2e/lib.sh"

wine=/usr/lib/wine/wine64 # the 64-bit loader: this kernel cannot start 32-bit programs
# No .NET or Gecko set-up, and no menu entries written into the host's home.
export WINEPREFIX=$work/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
trap 'stop_probe; /usr/lib/wine/wineserver -k 2>/dev/null; cleanup' EXIT

# A failure shows what the windows were like, in words and in a screenshot.
fail() {
    echo "FAIL: $*" >&2
    if [ -n "${probe_pid:-}" ]; then
        { probe windows; probe focus; probe box; } >&2
    fi
    [ -n "${DISPLAY:-}" ] && "$xhelper" shot root "$shots/failure.png" 2>/dev/null
    exit 1
}

# A part of the test, and how long the test has run when it starts.
section() {
    echo "== $* (${SECONDS} s)"
}

setup_caption="Гра Рімо"
play_caption="Гра Рімо продовження"
tail_lines='\n\nPress OK to ignore and risk data corruption.\nPress Cancel to kill the program.'
# Control ids, after the controls' names ($Label5, say), as the core's layouts
# number them; and the label of no size, no control of the layout, that the
# play window tells screen readers its state through.
while IFS=$'\t' read -r row _ name _ id _; do
    [ "$row" = control ] && printf -v "$name" %s "$id"
done <"$layout_table"
Status=199

# The probe runs as a server for the whole test, one command a line: starting
# Wine for each of several hundred questions would take minutes. It talks
# through two named pipes, open in this shell on descriptors that every
# subshell inherits.
probe_pid=
start_probe() {
    rm -f "$work/probe.in" "$work/probe.out"
    mkfifo "$work/probe.in" "$work/probe.out"
    "$wine" "$probe_exe" serve <"$work/probe.in" >"$work/probe.out" 2>/dev/null &
    probe_pid=$!
    exec {probe_in}>"$work/probe.in" {probe_out}<"$work/probe.out"
}
stop_probe() {
    [ -n "$probe_pid" ] || return 0
    exec {probe_in}>&- {probe_out}<&-
    kill "$probe_pid" 2>/dev/null
    wait "$probe_pid" 2>/dev/null
    probe_pid=
}
# Wine's server ended, and every Windows process of the prefix with it. A
# process killed while it was still starting may have found no server and
# started one of its own, which then waits for clients that never come and
# never ends (seen on two busy cores: the probe stopped just after it
# started, and `wineserver -w` waited out the test's whole time). So the kill
# is repeated until the server is gone.
wine_down() {
    local _
    for _ in 1 2 3 4 5 6; do
        /usr/lib/wine/wineserver -k 2>/dev/null
        timeout 5 /usr/lib/wine/wineserver -w && return 0
    done
    fail "Wine's server does not end"
}
probe() { # COMMAND ARG...: prints the answer, returns the probe's status
    local IFS=$'\t' line
    printf '%s\n' "$*" >&"$probe_in"
    while IFS= read -r line <&"$probe_out"; do
        if [[ $line == $'\x1e'* ]]; then
            return "${line#$'\x1e'}"
        fi
        printf '%s\n' "$line"
    done
    return 1
}

value() { # KEY LINE: a field's value (up to the next blank)
    sed -n "s/.* $1=\([^ ]*\).*/\1/p" <<<"$2"
}

window_line() { # CAPTION
    grep -F " caption=$1" <<<"$(probe windows)" | grep -v -F " caption=$1 " | head -n 1
}

control_line() { # CAPTION ID
    grep "^control id=$2 " <<<"$(probe controls "$1")"
}

text_of() { # CAPTION ID
    sed 's/.* text=//' <<<"$(control_line "$1" "$2")"
}

# A Unix path as Windows programs under Wine name it.
winepath_of() {
    "$wine" winepath -w "$1" 2>/dev/null | tr -d '\r'
}

# Retries a command for up to ~10 s until it succeeds.
eventually() {
    for _ in $(seq 200); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.05
    done
    return 1
}

# Time for the game to act on what was typed or clicked, before checking that
# it did nothing.
beat() {
    sleep 0.4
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

# Clicks a control, at its middle or this many pixels right of it: a second
# click on the very spot of the first would be a double click.
click_control() { # CAPTION ID [DX]
    local x y
    read -r x y < <(control_centre "$1" "$2")
    click_at $((x + ${3:-0})) "$y"
}

# Clicks into a field, selects what it holds and types over it. xdotool types
# letters outside the keyboard map by remapping a key, which Wine does not
# follow: typed texts are ASCII.
type_into() { # CAPTION ID TEXT
    click_control "$1" "$2"
    eventually focus_is "$1" "$2" || fail "a click did not focus control $2 of $1: $(probe focus)"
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
    selection=$(sed -n 's/.* selection=\([0-9]*,[0-9]*\).*/\1/p' <<<"$(probe focus)")
    [ "${selection%,*}" = "${selection#*,}" ]
}

runs=0
gamelog=
launch() { # [EXE]: starts the game, its faults logged
    runs=$((runs + 1))
    gamelog=$work/game-$runs.log
    WINEDEBUG=-all,err+all "$wine" "${1:-$rimo}" 2>"$gamelog" {probe_in}>&- {probe_out}<&- &
    game=$!
    eventually window_is "$setup_caption" visible 1 || fail "the setup window did not appear"
}

# The game ended, with exit code 0 and no fault that Wine swallowed.
ended_cleanly() { # HOW
    await_exit
    [ "$code" = 0 ] || fail "$1 ended the game with $code"
    if grep -q 'err:seh' "$gamelog"; then
        grep 'err:seh' "$gamelog" | sort | uniq -c >&2
        fail "$1: an exception left a window procedure (Wine ignored it; Windows may not)"
    fi
    # Not the game's: Wine 10's Bluetooth driver, started with Wine's
    # services, fails where there is no system bus (as in a test's session);
    # and Wine's display cache, read while Wine's own desktop is still
    # resizing itself to the size just set (seen once, on a busy machine, at
    # 2560x1440); and a Wine service that could not map the shared user data
    # at its fixed address, something else having been put there, so that
    # RpcSs did not start (seen once, the game's run sound).
    local errors
    errors=$(grep 'err:' "$gamelog" | grep -v -e 'err:ntoskrnl:ZwLoadDriver failed to create driver .*\\winebth"' \
        -e 'err:system:update_display_cache Driver reported devices, but we failed to read them' \
        -e 'err:virtual:virtual_alloc_first_teb wine: failed to map the shared user data' \
        -e 'err:ole:start_rpcss Failed to start RpcSs service' || true)
    if [ -n "$errors" ]; then
        sort <<<"$errors" | uniq -c >&2
        fail "$1: the game's run logged errors"
    fi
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

box_open() { probe box >/dev/null; }
box_gone() { ! box_open; }

# The box is open, laid out and takes the keyboard: it answers with its text
# (a long text takes Wine a while to lay out, more so on a busy machine).
box_ready() {
    local report
    report=$(probe box)
    grep -q '^text ' <<<"$report" && ! grep -q '<no answer>' <<<"$report" \
        && [ "$(value foreground "$(grep '^box ' <<<"$report")")" = 1 ]
}

# Waits for the message box; checks its title, icon, buttons and text (the
# text's lines joined by \n), and that both game windows are disabled.
check_box() { # TEXT ICON(0|1) BUTTONS...
    local want=$1 icon=$2 report buttons
    shift 2
    eventually box_ready || fail "no message box: $(probe box)"
    report=$(probe box)
    [ "$(sed -n 's/^box .* title=//p' <<<"$report")" = "$box_title" ] || fail "the box is titled: $report"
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
    rect=$(grep "^button .* text=$1\$" <<<"$(probe box)" | sed -n 's/.* screen=\([^ ]*\).*/\1/p')
    IFS=, read -r x y w h <<<"$rect"
    click_at $((x + w / 2)) $((y + h / 2))
}

# Whether rectangle "x,y,w,h" lies inside rectangle "x,y,w,h".
inside() { # INNER OUTER
    local x y w h ox oy ow oh
    IFS=, read -r x y w h <<<"$1"
    IFS=, read -r ox oy ow oh <<<"$2"
    ((x >= ox && y >= oy && x + w <= ox + ow && y + h <= oy + oh))
}

# The open error box shows a long message whole on the screen: the box inside
# the screen, its text inside the box, the text's room enough for it, both
# ends of the shortened message and both lines on OK and Cancel in it.
long_box_on_screen() { # WHAT
    local report frame client screen textrect needs shown
    report=$(probe box)
    frame=$(value frame "$(grep '^box ' <<<"$report")")
    client=$(value client "$(grep '^box ' <<<"$report")")
    screen=$(value screen "$(grep '^box ' <<<"$report")")
    textrect=$(sed -n 's/^textrect screen=\([^ ]*\) .*/\1/p' <<<"$report")
    needs=$(sed -n 's/^textrect .* needs=//p' <<<"$report")
    inside "$frame" "$screen" || fail "$1: the box ($frame) runs off the screen ($screen)"
    inside "$textrect" "$client" || fail "$1: the text ($textrect) runs out of the box ($client)"
    IFS=, read -r _ _ w h <<<"$textrect"
    ((${needs%x*} <= w && ${needs#*x} <= h)) || fail "$1: the text needs $needs, it has ${w}x$h"
    shown=$(sed -n 's/^text //p' <<<"$report")
    [[ $shown == '"777'*'…'*'777" is an invalid integer.'"$tail_lines" ]] || fail "$1: the box shows ${shown:0:200}"
    ((${#shown} < 1000)) || fail "$1: the box shows ${#shown} characters"
}

shot() { # FILE RECT
    local x y w h
    IFS=, read -r x y w h <<<"$2"
    "$xhelper" shot root "$shots/$1" "$x" "$y" "$w" "$h" || fail "no screenshot $1"
}

box_title=$(basename "$rimo" .exe)

# ---------------------------------------------------------------------------
# The narrow faces hidden: run by the main part below, as root, in a mount
# namespace of its own, on the display and prefix the main part made.
if [ "${7:-}" = --narrow-faces-hidden ]; then
    empty=$(mktemp)
    while read -r font; do
        mount --bind "$empty" "$font" || fail "cannot hide $font"
    done < <(fc-list : file | sed 's/: *$//' | grep -i narrow)
    start_probe
    launch
    start_game 20 3
    take 2
    eventually window_is "$play_caption" visible 1 || fail "the play window went away"
    eventually text_is "$play_caption" $Label5 18 || fail "a take of 2 left $(text_of "$play_caption" $Label5)"
    # Every label as wide as designed or narrower, inside the client area: in
    # Arial at its natural width "Другий гравець" runs past the window's edge.
    report=$(probe fits "$play_caption") || fail "a label runs out of the play window: $report"
    # (The labels shown with the text they were designed with; not those whose
    # designed text is a placeholder, their name.)
    while read -r id width; do
        line=$(control_line "$play_caption" "$id")
        [ "$(value visible "$line")" = 1 ] || continue
        IFS=, read -r _ _ w _ <<<"$(value rect "$line")"
        ((w > 0 && w <= width)) || fail "label $id is $w wide in the narrowed face, designed $width"
    done < <(awk -F'\t' '$1 == "control" && $2 == "TForm2" && $4 == "Label" && $17 != $3 { print $5, $9 }' \
        "$layout_table")
    shot play-narrowed.png "$(value frame "$(window_line "$play_caption")")"
    probe syscommand "$setup_caption" close
    ended_cleanly "closing the setup window (narrowed faces)"
    stop_probe
    echo "narrowed faces: passed"
    exit 0
fi

# The prefix's DPI and the size of its desktop (the screen Windows programs
# see); Wine reads them when it starts, so it starts again.
set_dpi() { # DPI [WIDTHxHEIGHT]
    stop_probe
    "$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
    "$wine" reg add 'HKCU\Software\Wine\Explorer\Desktops' /v shell /d "${2:-1280x1024}" /f >/dev/null 2>&1
    wine_down
    start_probe
}

# What the parts check with.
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

# Arrows on a button move the focus: back to Edit2, on to Edit1 (wrapping).
# The focused button alone is drawn as the default one.
default_is() { [ "$(value default "$(control_line "$setup_caption" $Button1)")" = "$1" ]; }

length_is() { [ "$(value length "$(control_line "$1" "$2")")" = "$3" ]; }

# Typing over 40 000 characters takes Wine's edit control long: set them,
# again until they hold (Wine 10's edit control may still be busy with the
# paste, and a message to a busy window is dropped).
set_to() { # CAPTION ID TEXT
    probe settext "$1" "$2" 1 "$3" >/dev/null
    text_is "$1" "$2" "$3"
}

centre() { # x,y,w,h: its middle
    local x y w h
    IFS=, read -r x y w h <<<"$1"
    echo "$((x + w / 2)) $((y + h / 2))"
}

button_is() { [ "$(value "$1" "$(grep '^button ' <<<"$(probe taskbar)")")" = "$2" ]; }

# Wine records a 32-bit package's entry in the registry's 32-bit view.
entries() { # the entries of Installed apps, as UTF-8 .reg text (reg query prints '?' for Cyrillic)
    local key
    for key in 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' \
        'HKLM\Software\Wow6432Node\Microsoft\Windows\CurrentVersion\Uninstall'; do
        "$wine" reg export "$key" "$work/uninstall.reg" /y >/dev/null 2>&1 || continue
        iconv -f UTF-16 -t UTF-8 "$work/uninstall.reg" | tr -d '\r'
    done
}

table() { LANG=C.UTF-8 msiinfo export "$1" "$2" | tr -d '\r' | tail -n +4; }

product_code() { table "$1" Property | sed -n 's/^ProductCode\t//p'; }

leftovers() { # what of the game is in the prefix
    find "$WINEPREFIX/drive_c" \( -iname '*rimo*' -o -iname 'rimo.ico' \) -print 2>/dev/null
    "$wine" reg query 'HKCU\Software\Rimo' >/dev/null 2>&1 && echo 'HKCU\Software\Rimo'
    entries | grep '"DisplayName"="Гра Рімо"' >/dev/null && echo "the entry in Installed apps"
}

# Nothing of the game left; with `eventually`, once msiexec has done (it may
# return before).
no_leftovers() { [ -z "$(leftovers)" ]; }

install() { # PACKAGE [PROPERTY=VALUE...]: msiexec's exit code
    local package=$1
    shift
    "$wine" msiexec /i "$(winepath_of "$package")" "$@" /qn
}

# One entry in Installed apps, of this version, over this executable.
installed_as() { # VERSION EXE: says what is not so, of the entries as read once
    local all entry
    all=$(entries)
    [ "$(grep -c '"DisplayName"="Гра Рімо"' <<<"$all")" = 1 ] || { echo "not one entry: $(grep DisplayName <<<"$all")"; return; }
    entry=$(grep -A 30 '"DisplayName"="Гра Рімо"' <<<"$all")
    grep "\"DisplayVersion\"=\"$1\"" <<<"$entry" >/dev/null || { echo "the entry is not of $1: $entry"; return; }
    cmp -s "$installed" "$2" || echo "the installed game is not $2"
}
installed_is() { # VERSION EXE
    # Wine's msiexec may return before it has done (a busy machine shows it),
    # and while an upgrade runs the entries change more than once: the state
    # must be seen twice in a row.
    local wrong= seen=0
    for _ in $(seq 40); do
        wrong=$(installed_as "$1" "$2")
        if [ -z "$wrong" ]; then
            seen=$((seen + 1))
            [ "$seen" = 2 ] && return 0
        else
            seen=0
        fi
        sleep 0.5
    done
    fail "${wrong:-the installed state changed while it was read}"
}

# Every control of a window inside its client area.
controls_inside() { # CAPTION
    local client line rect
    client=$(value client "$(window_line "$1")")
    IFS=, read -r _ _ cw ch <<<"$client"
    while read -r line; do
        [ "$(value visible "$line")" = 1 ] || continue
        rect=$(value rect "$line")
        inside "$rect" "0,0,$cw,$ch" || { echo "$line"; return 1; }
    done < <(grep '^control ' <<<"$(probe controls "$1")")
}

# Wine has no High Contrast (it answers that it is off, and refuses to turn
# it on): a test build takes RIMO_TEST_HIGH_CONTRAST for it.
background_is() { # COLOUR: a point of the setup window's background, beside the rules
    local cx cy
    IFS=, read -r cx cy _ <<<"$(value client "$(window_line "$setup_caption")")"
    [ "$(probe pixel $((cx + 8)) $((cy + 160)))" = "pixel $1" ]
}

# Every part starts on an X server, a Wine and a probe of its own, on the
# prefix as the first part made it, at 96 DPI on 1280x1024.
prepare() {
    # Room for the largest desktop tried (at high DPI), which lies at the top left.
    start_x 2560x1440
    if [ ! -d "$WINEPREFIX" ]; then
        "$wine" wineboot --init >/dev/null 2>&1
        # A virtual desktop named "shell" has Wine's task bar.
        "$wine" reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d shell /f >/dev/null 2>&1
        "$wine" reg add 'HKCU\Software\Wine\Explorer\Desktops' /v shell /d 1280x1024 /f >/dev/null 2>&1
        # Until the prefix's first start has settled, Wine draws no title bars.
        /usr/lib/wine/wineserver -w
    fi
    # Wine's menu builder is kept from running (above): nor does the prefix's
    # start-up try to run it, which would log an error into the game's run.
    "$wine" reg delete 'HKLM\Software\Microsoft\Windows\CurrentVersion\RunServices' /v winemenubuilder /f >/dev/null 2>&1
    # A run that failed half-way may have left the prefix at another DPI or
    # desktop size: back to 96 DPI on 1280x1024.
    "$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f >/dev/null 2>&1
    "$wine" reg add 'HKCU\Software\Wine\Explorer\Desktops' /v shell /d 1280x1024 /f >/dev/null 2>&1
    # Read when Wine starts: it starts again.
    wine_down
}

# What a part needs before it starts: the game running, with a game of 20
# and 3 under way, or with those numbers in the setup window's fields.
precondition() { # none|launch|game|fields
    case $1 in
    launch) launch ;;
    game) launch; start_game 20 3 ;;
    fields) launch; type_into "$setup_caption" $Edit1 20; type_into "$setup_caption" $Edit2 3 ;;
    esac
}

part_startup() { # start-up: the setup window alone, one task-bar button with the application title
    precondition none
    launch
    window_is "$play_caption" visible 0 || fail "the play window shows before Start"
    eventually focus_is "$setup_caption" $Edit1 || fail "the text cursor is not in Edit1: $(probe focus)"
    report=$(probe taskbar)
    buttons=$(grep '^button ' <<<"$report")
    [ "$(grep -c . <<<"$buttons")" = 1 ] || fail "not one task-bar button: $report"
    [ "$(sed 's/.* caption=//' <<<"$buttons")" = rimo ] || fail "the task-bar button is labelled: $buttons"
    line=$(window_line "$setup_caption")
    [ "$(value owner "$line")" = "$(value class "$buttons")" ] || fail "the setup window is not owned by the task-bar window: $line"
    [ "$(value client "$line" | cut -d, -f3,4)" = 460,394 ] || fail "setup client area: $line"
    line=$(window_line "$play_caption")
    [ "$(value owner "$line")" = "$(value class "$buttons")" ] || fail "the play window is not owned by the task-bar window: $line"
    [ "$(value client "$line" | cut -d, -f3,4)" = 446,397 ] || fail "play client area: $line"
    "$xhelper" shot root "$shots/desktop.png" 0 0 1280 1024 || fail "no screenshot of the desktop"
}

part_names() { # screen-reader names
    precondition launch
    for named in "$setup_caption|$Edit1|Кількість предметів" "$setup_caption|$Edit2|По скільки брати" \
        "$play_caption|$Edit1|Скільки взяти"; do
        IFS='|' read -r caption id want <<<"$named"
        [ "$(probe name "$caption" "$id")" = "name $want" ] || fail "control $id of $caption is named: $(probe name "$caption" "$id")"
        # Every interface the system's own edit object answers, across processes.
        [ "$(probe interfaces "$caption" "$id")" = "interfaces IOleWindow=1 IEnumVARIANT=1 IServiceProvider=1" ] \
            || fail "control $id of $caption: $(probe interfaces "$caption" "$id")"
    done
}

part_layouts() { # the layouts
    precondition launch
    # Every control as the core's table has it.
    local row form name kind left top width height visible text caption class
    while IFS=$'\t' read -r row form name kind _ _ left top width height visible _ _ _ _ _ text; do
        [ "$row" = control ] || continue
        caption=$(awk -F'\t' -v form="$form" '$1 == "form" && $2 == form { print $3 }' "$layout_table")
        case $kind in
        Edit) class=Edit ;;
        Label) class=Static ;;
        Button) class=Button ;;
        esac
        check_control "$caption" "${!name}" "$class" "$left" "$top" "$width" "$height" "$visible" "${text//\\n/\\r\\n}"
    done <"$layout_table"
    # Top first: the tab stops, in tab order, then the labels, the last made
    # on top: fields and buttons lie above labels. Below them all, the label of
    # no size that screen readers hear the state from.
    order=$(sed -n 's/^control id=\([0-9]*\) .*/\1/p' <<<"$(probe controls "$play_caption")" | tr '\n' ' ')
    designed="$(awk -F'\t' '$1 == "control" && $2 == "TForm2" && $6 >= 0 { print $6, $5 }' "$layout_table" \
        | sort -n | cut -d' ' -f2 | tr '\n' ' ')$(awk -F'\t' '$1 == "control" && $2 == "TForm2" && $4 == "Label" { print $5 }' \
        "$layout_table" | tac | tr '\n' ' ')$Status "
    [ "$order" = "$designed" ] || fail "stacking: $order, designed $designed"
    shot setup.png "$(value frame "$(window_line "$setup_caption")")"
}

part_whole_game() { # a whole game, 20 and 3
    precondition launch
    start_game 20 3
    [ "$(value frame "$(window_line "$play_caption")" | cut -d, -f1,2)" = 704,223 ] \
        || fail "the play window's frame is not at 704,223: $(window_line "$play_caption")"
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
}

part_keyboard() { # the keyboard: Tab, Enter, Space, arrows, Escape
    precondition launch
    # Off the middle: the next click into this field, soon after, is no double click.
    click_control "$setup_caption" $Edit1 -6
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
    eventually focus_is "$setup_caption" "$Edit2 selection=0,3" || fail "Enter in a field: $(probe focus)"
    beat
    window_is "$play_caption" visible 0 || fail "Enter in a field started a game"
    # Entering a field by Tab selects its whole text.
    keys shift+Tab
    eventually focus_is "$setup_caption" "$Edit1 selection=0,2" || fail "Shift+Tab into a field: $(probe focus)"
    # The first click into a field selects it all; a second places the cursor.
    click_control "$setup_caption" $Edit2
    eventually focus_is "$setup_caption" "$Edit2 selection=0,3" || fail "the first click into a field: $(probe focus)"
    click_control "$setup_caption" $Edit2 8
    eventually caret_in "$setup_caption" $Edit2 || fail "a second click did not place the cursor: $(probe focus)"
    type_into "$setup_caption" $Edit2 3
    keys Tab
    eventually focus_is "$setup_caption" $Button1 || fail "Tab to the button: $(probe focus)"
    eventually default_is 1 || fail "the focused button is not drawn as the default: $(control_line "$setup_caption" $Button1)"
    keys Up
    eventually focus_is "$setup_caption" $Edit2 || fail "Up on the button went to $(probe focus)"
    eventually default_is 0 || fail "the button kept its default border after Up: $(control_line "$setup_caption" $Button1)"
    keys Tab Right
    eventually focus_is "$setup_caption" $Edit1 || fail "Right on the button went to $(probe focus)"
    keys shift+Tab Left
    eventually focus_is "$setup_caption" $Edit2 || fail "Left on the button went to $(probe focus)"
    keys Tab Down
    eventually focus_is "$setup_caption" $Edit1 || fail "Down on the button went to $(probe focus)"
    keys Escape
    beat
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
    beat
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
}

part_first_click() { # the first click into a field of the other window selects its whole text
    precondition game
    type_into "$play_caption" $Edit1 123
    click_control "$setup_caption" $Label2
    eventually window_is "$setup_caption" foreground 1 || fail "a click did not activate the setup window"
    click_control "$play_caption" $Edit1
    eventually focus_is "$play_caption" "$Edit1 selection=0,3" || fail "the first click from the other window: $(probe focus)"
    click_control "$play_caption" $Edit1 8
    eventually caret_in "$play_caption" $Edit1 || fail "a second click did not place the cursor: $(probe focus)"
}

part_game_over() { # game over by a click on Move: the next activation focuses the field
    precondition game
    # The second player to move, who then wins.
    take 2
    eventually count_is 18 || fail "a take of 2 left $(text_of "$play_caption" $Label5)"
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
}

part_long_paste() { # 40 000 characters pasted into either field: the error box stays on the screen
    precondition fields
    # The limit's field first, while the pile's still holds a number.
    probe clipboard 40000 7
    for field in $Edit2 $Edit1; do
        click_control "$setup_caption" $field
        keys Home shift+End ctrl+v
        eventually length_is "$setup_caption" $field 40000 \
            || fail "pasted 40 000 characters, the field holds $(value length "$(control_line "$setup_caption" $field)")"
        click_control "$setup_caption" $Button1
        eventually box_ready || fail "no error box for 40 000 digits: $(probe box)"
        long_box_on_screen "a paste in field $field"
        shot long-box-$field.png "$(value frame "$(grep '^box ' <<<"$(probe box)")")"
        keys Return
        eventually box_gone || fail "the error box stayed after Enter"
    done
    eventually set_to "$setup_caption" $Edit1 20 || fail "the pile's field was not reset"
    eventually set_to "$setup_caption" $Edit2 3 || fail "the limit's field was not reset"
}

part_clipboard() { # the clipboard is the player's: a copy from the game keeps what it holds
    precondition launch
    probe settext "$setup_caption" $Edit2 1 $'a\xe2\x80\x8bb' >/dev/null
    probe copy "$setup_caption" $Edit2
    beat
    [ "$(value breaks "$(probe pasteboard)")" = 1 ] || fail "the copy was rewritten: $(probe pasteboard)"
    probe settext "$setup_caption" $Edit2 1 3 >/dev/null
}

part_refusal() { # a take above the limit is refused, its box over the play window, and nothing runs behind it
    precondition launch
    start_game 20 3
    take 4
    check_box 'брати не більше 3' 0 OK
    read -r bx by < <(centre "$(value frame "$(grep '^box ' <<<"$(probe box)")")")
    read -r px py < <(centre "$(value frame "$(window_line "$play_caption")")")
    ((bx - px <= 2 && px - bx <= 2 && by - py <= 2 && py - by <= 2)) \
        || fail "the box ($bx,$by) is not over the play window ($px,$py)"
    "$xhelper" shot root "$shots/refusal-box-over-play.png" 0 0 1280 1024 || fail "no screenshot"
    shot refusal-box.png "$(value frame "$(grep '^box ' <<<"$(probe box)")")"
    # What an automation client's Invoke sends reaches the disabled setup
    # window's button: Start must not run inside Move's box.
    probe settext "$setup_caption" $Edit1 1 7 >/dev/null
    probe invoke "$setup_caption" $Button1
    probe invoke "$play_caption" $Button1
    beat
    count_is 20 || fail "Start ran behind the refusal box: the count is $(text_of "$play_caption" $Label5)"
    box_ready || fail "the refusal box lost the keyboard: $(probe box)"
    window_is "$setup_caption" enabled 0 || fail "the setup window came back behind the box"
    keys Return
    eventually box_gone || fail "the refusal stayed after Enter"
    count_is 20 || fail "a refused take changed the count"
    probe settext "$setup_caption" $Edit1 1 20 >/dev/null
    text_is "$play_caption" $Edit1 4 || fail "a refused take emptied the field"
    eventually window_is "$play_caption" enabled 1 || fail "the play window stayed disabled"
}

part_not_a_number() { # text that is no number, in each field: OK goes on
    precondition game
    type_into "$setup_caption" $Edit1 x
    click_control "$setup_caption" $Button1
    check_box "\"x\" is an invalid integer.$tail_lines" 1 OK Cancel
    # ASCII alone cannot reorder the sentence: it goes without marks.
    grep -q '^marks isolates=0 embeddings=0 pops=0 ltr=0$' <<<"$(probe box)" \
        || fail "marks around ASCII text: $(probe box)"
    shot error-box.png "$(value frame "$(grep '^box ' <<<"$(probe box)")")"
    keys Return
    eventually box_gone || fail "the error box stayed after Enter"
    # A right-to-left override typed into the field stays inside the typed text,
    # set apart by marks that every Windows applies (an embedding between
    # left-to-right marks), never by the isolates, which older text stacks draw
    # as boxes: the sentence after it still reads left to right.
    probe settext "$setup_caption" $Edit1 1 $'\u202eabc' >/dev/null
    click_control "$setup_caption" $Button1
    check_box "\"abc\" is an invalid integer.$tail_lines" 1 OK Cancel
    grep -q '^marks isolates=0 embeddings=2 pops=2 ltr=2$' <<<"$(probe box)" \
        || fail "the override is not set apart: $(probe box)"
    visual=$(sed -n 's/^visual //p' <<<"$(probe box)")
    [ "$visual" = '"cba" is an invalid integer.' ] || fail "with an override typed, the box reads: $visual"
    shot error-box-override.png "$(value frame "$(grep '^box ' <<<"$(probe box)")")"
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
}

part_no_wraparound() { # the two mended faults: no wrap-around
    precondition launch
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
}

part_close_play() { # closing the play window hides it; Start shows it again where it was
    precondition game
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
}

part_minimise() { # minimising: the setup window and the task-bar button take every window
    precondition game
    for how in "setup window" "task-bar button"; do
        if [ "$how" = "setup window" ]; then
            probe syscommand "$setup_caption" minimize
        else
            probe taskbar minimize
        fi
        eventually button_is iconic 1 || fail "minimising the $how left the task-bar window: $(probe taskbar)"
        eventually window_is "$setup_caption" visible 0 || fail "the $how left the setup window on screen"
        eventually window_is "$play_caption" visible 0 || fail "the $how left the play window on screen"
        "$xhelper" shot root "$shots/minimised.png" 0 0 1280 1024 || fail "no screenshot"
        probe taskbar restore
        eventually button_is iconic 0 || fail "the task-bar button did not restore: $(probe taskbar)"
        eventually window_is "$setup_caption" visible 1 || fail "the setup window did not come back"
        eventually window_is "$play_caption" visible 1 || fail "the play window did not come back with it"
        window_is "$setup_caption" iconic 0 || fail "the setup window came back minimised"
        # Activation goes on to the form that was active last, the play window.
        eventually window_is "$play_caption" foreground 1 || fail "restoring left no form active: $(probe windows)"
    done
    window_is "$play_caption" foreground 1 || fail "the play window is not the active one before minimising"
    probe syscommand "$play_caption" minimize
    eventually window_is "$play_caption" iconic 1 || fail "the play window did not minimise"
    # Activation passes to the setup window: no typing into a field no one sees.
    eventually window_is "$setup_caption" foreground 1 || fail "minimising the play window left $(probe windows)"
    eventually focus_is "$setup_caption" "" || fail "minimising the play window left the focus: $(probe focus)"
    beat
    window_is "$setup_caption" visible 1 || fail "minimising the play window hid the setup window"
    button_is iconic 0 || fail "minimising the play window minimised the application"
    click_control "$setup_caption" $Button1
    eventually window_is "$play_caption" iconic 0 || fail "Start left the play window minimised"
    eventually window_is "$play_caption" foreground 1 || fail "Start did not bring the play window to the front"
}

part_cancel() { # Cancel in the error box ends the game with exit code 0
    precondition game
    take x
    check_box "\"x\" is an invalid integer.$tail_lines" 1 OK Cancel
    click_box_button Cancel
    ended_cleanly "Cancel"
}

part_error_box_ends() { # Escape in the error box, and closing it, end it too
    precondition none
    for how in Escape close; do
        launch
        start_game 5 2
        take ''
        check_box "\"\" is an invalid integer.$tail_lines" 1 OK Cancel
        if [ $how = Escape ]; then keys Escape; else probe box close; fi
        ended_cleanly "$how in the error box"
    done
}

part_setup_closes() { # the setup window's close, Alt+F4, the task bar's Close: exit code 0
    precondition none
    for how in close alt+F4 taskbar; do
        launch
        start_game 20 3
        case $how in
        close) probe syscommand "$setup_caption" close ;;
        alt+F4)
            click_control "$setup_caption" $Label2
            eventually window_is "$setup_caption" foreground 1 || fail "a click did not activate the setup window"
            keys alt+F4
            ;;
        taskbar) probe taskbar close ;;
        esac
        ended_cleanly "$how"
    done
}

part_other_error() { # another error than a conversion error, under another name
    precondition none
    # A test build fails every action on request; renamed, the program carries
    # its new name on the task bar and in its boxes.
    cp "$rimo" "$work/gra.rimo.exe"
    box_title=gra.rimo
    RIMO_TEST_FAULT='vector::_M_default_append' launch "$work/gra.rimo.exe"
    [ "$(grep '^button ' <<<"$(probe taskbar)" | sed 's/.* caption=//')" = gra.rimo ] \
        || fail "renamed, the task-bar button reads: $(probe taskbar)"
    type_into "$setup_caption" $Edit1 20
    type_into "$setup_caption" $Edit2 3
    click_control "$setup_caption" $Button1
    check_box "vector::_M_default_append.$tail_lines" 1 OK Cancel
    keys Return
    eventually box_gone || fail "the error box stayed after OK"
    eventually window_is "$setup_caption" enabled 1 || fail "OK did not give the setup window back"
    window_is "$play_caption" visible 0 || fail "the failed Start still showed the play window"
    click_control "$setup_caption" $Button1
    check_box "vector::_M_default_append.$tail_lines" 1 OK Cancel
    click_box_button Cancel
    ended_cleanly "Cancel after another error"
    box_title=$(basename "$rimo" .exe)
}

part_installer() { # the installer: installed, started, replaced by every other build and removed without a trace
    precondition none
    # Wine's msiexec installs and removes the files and the registry values of a
    # per-user package, but makes no Start-menu shortcut and records the entry
    # of Installed apps under HKLM, where Windows records a per-user one under
    # HKCU; neither is the package's doing, and both are checked in the package
    # itself instead: its shortcut's name, target and icon.
    bin=$(dirname "$rimo")
    msi=$bin/rimo.msi
    next_msi=$bin/rimo-next.msi
    rebuilt_msi=$bin/rimo-rebuilt.msi
    profile=$("$wine" cmd /c echo %LOCALAPPDATA% 2>/dev/null | tr -d '\r')
    installed=$("$wine" winepath -u "$profile\\Programs\\Rimo\\rimo.exe" 2>/dev/null)
    # What an earlier run that failed half-way left in this prefix goes first.
    for code in $(entries | grep -B 8 '"DisplayName"="Гра Рімо"' | grep -o '{[0-9A-F-]*}' | sort -u); do
        "$wine" msiexec /x "$code" /qn
    done
    eventually no_leftovers || fail "the prefix holds the game before it is installed: $(leftovers)"

    # Read from the packages, as Windows Installer's rules ask.
    shortcut=$(table "$msi" Shortcut | tail -n 1)
    [ "$(awk -F'\t' '{ print $2 "|" $3 "|" $5 "|" $9 }' <<<"$shortcut")" \
        = "ProgramMenuFolder|GRARIMO|Гра Рімо|[INSTALLDIR]rimo.exe|rimo.ico" ] || fail "the package's shortcut: $shortcut"
    i686_msi=$(dirname "$i686_exe")/rimo.msi
    for package in "$msi" "$i686_msi"; do
        # The executable is versioned (so repair and reinstall go by its
        # version), and no hash stands for a version.
        [ "$(table "$package" File | cut -f1,5,6)" = $'rimo.exe\t1.0.0.0\t1058' ] \
            || fail "$package: the File table says $(table "$package" File)"
        [ -z "$(table "$package" MsiFileHash)" ] || fail "$package: a hash for a versioned file"
        grep -q 'встановлюється лише для поточного користувача' <<<"$(table "$package" LaunchCondition)" \
            || fail "$package: no refusal of a per-machine install: $(table "$package" LaunchCondition)"
        grep -q $'^NOT WIX_DOWNGRADE_DETECTED\tУже встановлено новішу версію' <<<"$(table "$package" LaunchCondition)" \
            || fail "$package: the downgrade message: $(table "$package" LaunchCondition)"
        grep -q $'\t513\t\tWIX_UPGRADE_DETECTED$' <<<"$(table "$package" Upgrade)" \
            || fail "$package: a build of the same version is not replaced: $(table "$package" Upgrade)"
    done
    # Each architecture's components its own, the x86-64 ones marked 64-bit.
    x64_components=$(table "$msi" Component | cut -f2,4 | sort)
    x86_components=$(table "$i686_msi" Component | cut -f2,4 | sort)
    [ -z "$(comm -12 <(cut -f1 <<<"$x64_components") <(cut -f1 <<<"$x86_components"))" ] \
        || fail "the two architectures share components: $x64_components / $x86_components"
    while IFS=$'\t' read -r _ attributes; do
        ((attributes & 256)) || fail "an x86-64 component is not marked 64-bit: $x64_components"
    done <<<"$x64_components"
    while IFS=$'\t' read -r _ attributes; do
        ((attributes & 256)) && fail "an i686 component is marked 64-bit: $x86_components"
    done <<<"$x86_components"
    # The summary, as Windows with a Ukrainian code page reads it: the platform
    # as Windows Installer names it, and the package's language.
    for package in "$msi|x64" "$i686_msi|Intel"; do
        summary=$(LC_ALL=uk_UA.UTF-8 "$wine" "$probe_exe" summary "$(winepath_of "${package%|*}")" 2>/dev/null | tr -d '\r')
        grep -q '^subject Гра Рімо$' <<<"$summary" || fail "${package%|*}: the summary reads $summary"
        grep -q "^template ${package#*|};1058\$" <<<"$summary" || fail "${package%|*}: the summary reads $summary"
    done

    # For all users it refuses: a product of every user's living in one profile.
    install "$msi" ALLUSERS=1 && fail "installing for all users was not refused"
    install "$msi" ALLUSERS=2 && fail "installing for all users (ALLUSERS=2) was not refused"
    eventually no_leftovers || fail "a refused install left: $(leftovers)"

    install "$msi" || fail "installing the package failed"
    [ -f "$installed" ] || fail "no $installed after installing"
    installed_is 1.0.0 "$rimo"
    entry=$(entries | grep -B 3 -A 30 '"DisplayName"="Гра Рімо"' | head -n 40)
    grep -q '"Publisher"="Rimo maintainers"' <<<"$entry" || fail "the entry's publisher: $entry"
    [ -f "$(find "$WINEPREFIX/drive_c/users" -path '*Installer*' -name rimo.ico | head -n 1)" ] \
        || fail "the entry's icon was not kept"
    # The shortcut's target plays.
    launch "$installed"
    probe syscommand "$setup_caption" close
    ended_cleanly "the installed game"
    # Another build of the same version replaces it, and so does the other
    # architecture's package: one product, its executable.
    install "$rebuilt_msi" || fail "installing another build of the same version failed"
    installed_is 1.0.0 "$(dirname "$(dirname "$rimo")")/tests/win32/programs/rebuilt/rimo.exe"
    install "$i686_msi" || fail "installing the i686 package over the x86-64 one failed"
    installed_is 1.0.0 "$i686_exe"
    # A newer version replaces it; an older one is refused.
    install "$next_msi" || fail "installing the newer package failed"
    installed_is 1.0.1 "$rimo"
    install "$msi" && fail "an older version was installed over a newer one"
    installed_is 1.0.1 "$rimo"
    "$wine" msiexec /x "$(product_code "$next_msi")" /qn || fail "removing the package failed"
    eventually no_leftovers || fail "removed, the package left: $(leftovers)"
    echo "installer: installed, played, replaced by another build, the other architecture and a newer version, older and per-machine refused, removed"
}

part_dpi_144() { # at 144 DPI: both windows drawn at one and a half times their designed size
    precondition none
    set_dpi 144
    launch
    [ "$(value client "$(window_line "$setup_caption")" | cut -d, -f3,4)" = 690,591 ] \
        || fail "setup client area at 144 DPI: $(window_line "$setup_caption")"
    # Fields and buttons exactly as designed times 1.5; labels at their designed
    # place times 1.5, their text (and so their height) about 1.5 times as high.
    scaled_control() { # CAPTION ID X,Y,W,H (labels: X,Y and a height)
        local rect
        rect=$(value rect "$(control_line "$1" "$2")")
        if [ "$(value class "$(control_line "$1" "$2")")" = Static ]; then
            IFS=, read -r x y _ h <<<"$rect"
            IFS=, read -r wx wy _ wh <<<"$3"
            [ "$x,$y" = "$wx,$wy" ] && ((h >= wh - 5 && h <= wh + 5))
        else
            [ "$rect" = "$3" ]
        fi
    }
    # Every control of a window, its designed place and size times 1.5,
    # rounded as Windows' MulDiv rounds; a label of several lines is checked
    # by its place alone.
    scaled_controls() { # FORM CAPTION
        local id rect
        while read -r id rect; do
            scaled_control "$2" "$id" "$rect" \
                || fail "control $id at 144 DPI: $(control_line "$2" "$id"), wanted $rect"
        done < <(awk -F'\t' -v form="$1" 'function s(v) { return int((v * 144 + 48) / 96) }
            $1 == "control" && $2 == form && !($4 == "Label" && $17 ~ /\\n/) {
                print $5, s($7) "," s($8) "," s($9) "," s($10) }' "$layout_table")
    }
    scaled_controls TForm1 "$setup_caption"
    start_game 20 3
    [ "$(value client "$(window_line "$play_caption")" | cut -d, -f3,4)" \
        = "$(awk -F'\t' '$1 == "form" && $2 == "TForm2" { print int(($4 * 144 + 48) / 96) "," int(($5 * 144 + 48) / 96) }' \
        "$layout_table")" ] || fail "play client area at 144 DPI: $(window_line "$play_caption")"
    scaled_controls TForm2 "$play_caption"
    report=$(probe fits "$play_caption") || fail "a label runs out of the play window at 144 DPI: $report"
    report=$(probe fits "$setup_caption") || fail "a label runs out of the setup window at 144 DPI: $report"
    inside "$(value frame "$(window_line "$play_caption")")" 0,0,1280,1024 \
        || fail "the play window runs off the screen at 144 DPI: $(window_line "$play_caption")"
    "$xhelper" shot root "$shots/dpi-144.png" 0 0 1280 1024 || fail "no screenshot at 144 DPI"
    probe syscommand "$setup_caption" close
    ended_cleanly "closing the setup window at 144 DPI"
}

part_dpi_scales() { # the scales Windows offers for common screens: both windows on the work area, every control inside
    precondition none
    for setting in 96:1366x768 120:1366x768 144:1920x1080 192:2560x1440; do
        dpi=${setting%%:*} screen=${setting#*:}
        set_dpi "$dpi" "$screen"
        launch
        start_game 20 3
        for caption in "$setup_caption" "$play_caption"; do
            line=$(window_line "$caption")
            inside "$(value frame "$line")" "$(value workarea "$line")" \
                || fail "at $dpi DPI on $screen, $caption lies off the work area: $line"
            report=$(controls_inside "$caption") || fail "at $dpi DPI on $screen, a control runs out of $caption: $report"
        done
        "$xhelper" shot root "$shots/dpi-$dpi-$screen.png" 0 0 "${screen%x*}" "${screen#*x}" || fail "no screenshot"
        probe syscommand "$setup_caption" close
        ended_cleanly "closing the setup window at $dpi DPI on $screen"
    done
}

part_dpi_192_small() { # 192 DPI on 1366x768: larger than the screen, each window keeps its size and its title bar on the work area
    precondition none
    set_dpi 192 1366x768
    launch
    start_game 20 3
    for caption in "$setup_caption" "$play_caption"; do
        line=$(window_line "$caption")
        IFS=, read -r fx fy fw fh <<<"$(value frame "$line")"
        IFS=, read -r wx wy ww wh <<<"$(value workarea "$line")"
        IFS=, read -r cx cy _ _ <<<"$(value client "$line")"
        # The title bar: the frame's top down to the client area.
        inside "$fx,$fy,$((fw < ww ? fw : ww)),$((cy - fy))" "$wx,$wy,$ww,$wh" \
            || fail "at 192 DPI on 1366x768, the title bar of $caption is off the work area: $line"
        report=$(controls_inside "$caption") || fail "at 192 DPI on 1366x768, a control of $caption is cut off: $report"
    done
    [ "$(value client "$(window_line "$setup_caption")" | cut -d, -f3,4)" = 920,788 ] \
        || fail "the setup window was cut to the screen: $(window_line "$setup_caption")"
    [ "$(value client "$(window_line "$play_caption")" | cut -d, -f3,4)" = 892,794 ] \
        || fail "the play window was cut to the screen: $(window_line "$play_caption")"
    "$xhelper" shot root "$shots/dpi-192-1366x768.png" 0 0 1366 768 || fail "no screenshot"
    probe syscommand "$setup_caption" close
    ended_cleanly "closing the setup window at 192 DPI on 1366x768"
    set_dpi 96
}

part_screen_readers() { # screen readers: the forms are dialogs, the state is said after Start and every move
    precondition none
    launch
    for caption in "$setup_caption" "$play_caption"; do
        [ "$(probe role "$caption")" = "role 18" ] || fail "$caption is not a dialog (ROLE_SYSTEM_DIALOG, 18): $(probe role "$caption")"
    done
    # A screen reader's hook, out of the game's process.
    heard=$work/liveregions.txt
    "$wine" "$probe_exe" liveregions 30 >"$heard" 2>/dev/null {probe_in}>&- {probe_out}<&- &
    listener=$!
    # A Wine process of its own, which a busy machine may take long to start.
    for _ in $(seq 600); do
        grep -q listening "$heard" && break
        sleep 0.1
    done
    grep -q listening "$heard" || fail "the live-region listener did not start: $(cat "$heard")"
    start_game 20 20
    take 3
    eventually count_is 17 || fail "a take of 3 left $(text_of "$play_caption" $Label5)"
    take 16
    eventually count_is 1 || fail "a take of 16 left $(text_of "$play_caption" $Label5)"
    for said in 'залишилось 20 предметів. Перший гравець' 'залишилось 17 предметів. Другий гравець' \
        'залишилось 1 предметів. гра закінчилась,вітаємо другого гравця'; do
        eventually grep -q -F -x "liveregion id=$Status name=$said" "$heard" || fail "not said: $said; heard $(cat "$heard")"
    done
    kill "$listener" 2>/dev/null
    wait "$listener" 2>/dev/null
    probe syscommand "$setup_caption" close
    ended_cleanly "closing the setup window after the screen-reader checks"
}

part_high_contrast() { # High Contrast on: the forms in the system's colours
    precondition none
    launch
    eventually background_is 192,220,192 || fail "the designed background is not drawn"
    probe syscommand "$setup_caption" close
    ended_cleanly "closing the setup window in the designed colours"
    RIMO_TEST_HIGH_CONTRAST=1 launch
    start_game 20 3
    eventually background_is 255,255,255 || fail "under High Contrast the background is not the system's window colour"
    "$xhelper" shot root "$shots/high-contrast.png" 0 0 1280 1024 || fail "no screenshot"
    probe syscommand "$setup_caption" close
    ended_cleanly "closing the setup window under High Contrast"
}

part_planted_dlls() { # no DLL put beside the game is loaded
    precondition none
    # A copy of the game in a folder of its own, with DLLs of the names it loads
    # put beside it (as in a Downloads folder): each writes a mark beside itself
    # if it is ever loaded. The game still starts and names its fields. Wine
    # prefers its own built-in DLLs to any file of the name: told to take a file
    # first where there is one, it looks for these as Windows does, in the
    # program's folder first. (Wine's own DLLs load theirs, uxtheme or version,
    # by rules of Wine's, which such an order would make unlike Windows'.)
    planted=$work/planted
    planted_names=oleacc,comctl32,dwmapi
    rm -rf "$planted"
    mkdir -p "$planted"
    cp "$rimo" "$planted/rimo.exe"
    for dll in ${planted_names//,/ }; do
        cp "$planted_dll" "$planted/$dll.dll"
    done
    WINEDLLOVERRIDES="$WINEDLLOVERRIDES;$planted_names=n,b" launch "$planted/rimo.exe"
    [ "$(probe name "$setup_caption" $Edit1)" = "name Кількість предметів" ] \
        || fail "beside planted DLLs, the field is named: $(probe name "$setup_caption" $Edit1)"
    start_game 20 3
    take 2
    eventually count_is 18 || fail "beside planted DLLs, a take of 2 left $(text_of "$play_caption" $Label5)"
    [ "$(probe thumbnail)" = "thumbnail answered" ] || fail "the thumbnail went unanswered"
    probe syscommand "$setup_caption" close
    ended_cleanly "the game beside planted DLLs"
    loaded=$(cd "$planted" && ls -- *.loaded 2>/dev/null)
    [ -z "$loaded" ] || fail "the game loaded DLLs put beside it: $loaded"
}

part_narrow_faces() { # the narrow faces hidden: Arial narrowed
    precondition none
    stop_probe
    wine_down
    if [ "$(id -u)" -eq 0 ]; then
        unshare -m --propagation private bash "${BASH_SOURCE[0]}" "$rimo" "$probe_exe" "$xhelper" "$work" "$i686_exe" "$layout_table" \
            --narrow-faces-hidden || fail "the play window in the narrowed face"
    else
        echo "(skipped: hiding fonts takes a mount namespace, and so root)"
    fi
}

# One part: its title, how long the test has run, the part, and the game it
# left running ended by its setup window's close, cleanly.
run_part() { # NAME
    local fn=part_${1//-/_}
    [ "$1" = prefix ] || declare -F "$fn" >/dev/null || fail "no part $1 in this script"
    stop_probe
    wine_down
    prepare
    start_probe
    [ "$1" = prefix ] && return 0
    section "$1: $(sed -n "s/^$fn() { # //p" "${BASH_SOURCE[0]}")"
    "$fn"
    if [ -n "$game" ]; then
        probe syscommand "$setup_caption" close
        ended_cleanly "closing the setup window after the part $1"
    fi
    echo "$1: passed"
}

if [ -n "$part" ]; then
    run_part "$part"
else
    for part in "${parts[@]}"; do
        run_part "$part"
    done
    echo "win32: all passed; screenshots in $shots"
fi
