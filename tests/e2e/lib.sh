# Shared by the end-to-end scripts: a private X server, and a player's hands on
# the game's windows through xdotool. Source it after setting rimo, xhelper and
# shots.

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# The tools read the windows' titles in the locale's character set: UTF-8,
# whatever the machine has. The game gets the same unless a script says
# otherwise in game_env (a command prefix, as: env -u LANG).
export LC_ALL=C.UTF-8
game_env=()

xvfb=
wm=
game=
numberfile=$(mktemp)
cleanup() {
    [ -n "$game" ] && kill "$game" 2>/dev/null
    [ -n "$wm" ] && kill "$wm" 2>/dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    wait 2>/dev/null
    rm -f "$numberfile"
}
trap cleanup EXIT

# Starts a fresh Xvfb of the given screen size (default 1280x1024) on a display
# number it picks itself, stopping the one before; exports DISPLAY. The server
# must not reset when its last client leaves: a client connecting during the
# reset is refused.
start_x() { # [WIDTHxHEIGHT]
    stop_x
    : >"$numberfile"
    Xvfb -displayfd 3 -screen 0 "${1:-1280x1024}x24" -nolisten tcp -noreset 3>"$numberfile" >/dev/null 2>&1 &
    xvfb=$!
    for _ in $(seq 100); do
        [ -s "$numberfile" ] && break
        sleep 0.1
    done
    [ -s "$numberfile" ] || fail "Xvfb did not start"
    export DISPLAY=":$(head -n 1 "$numberfile")"
    unset WAYLAND_DISPLAY
    export QT_QPA_PLATFORM=xcb
    xdotool getdisplaygeometry >/dev/null 2>&1 || fail "cannot reach Xvfb on $DISPLAY"
}

stop_x() {
    [ -n "$game" ] && kill "$game" 2>/dev/null
    [ -n "$wm" ] && kill "$wm" 2>/dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    wait 2>/dev/null
    game= wm= xvfb=
}

# Starts openbox on the current display and waits until it manages windows.
start_wm() {
    for _ in 1 2 3; do
        openbox --sm-disable >/dev/null 2>&1 &
        wm=$!
        for _ in $(seq 50); do
            xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep 'window id' >/dev/null && return 0
            kill -0 "$wm" 2>/dev/null || break
            sleep 0.1
        done
        kill "$wm" 2>/dev/null
        wait "$wm" 2>/dev/null
    done
    fail "openbox did not start"
}

# Waits up to ~30 s (a busy machine, a sanitized build) for a visible window
# whose title matches; prints its id.
find_window() {
    local id
    for _ in $(seq 300); do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}

# Waits until no visible window matches; fails after ~30 s.
wait_gone() {
    for _ in $(seq 300); do
        xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || return 0
        sleep 0.1
    done
    return 1
}

# Waits for a message box of the game and for it to take the keyboard; prints its id.
find_box() {
    local id
    id=$(find_window "^$box_title\$") || return 1
    for _ in $(seq 300); do
        [ "$(xdotool getwindowfocus 2>/dev/null)" = "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}

# Waits up to ~30 s for a window to reach an ICCCM state (Normal, Iconic).
wait_state() { # WINDOW STATE
    for _ in $(seq 300); do
        [ "$("$xhelper" state "$1")" = "$2" ] && return 0
        sleep 0.1
    done
    return 1
}

# Clicks at a point of the screen. xdotool's --sync waits for the pointer to
# move, which it never does when it is already there: then it only clicks.
click_at() { # X Y
    local X Y SCREEN WINDOW
    eval "$(xdotool getmouselocation --shell 2>/dev/null)"
    if [ "${X:-}" != "$1" ] || [ "${Y:-}" != "$2" ]; then
        xdotool mousemove --sync "$1" "$2"
    fi
    xdotool click 1
}

# Clicks at a point of a window's client area, in the game's own pixels.
click() { # WINDOW X Y
    local x y
    read -r x y < <("$xhelper" frame "$1")
    click_at $((x + $(scaled "$2"))) $((y + $(scaled "$3")))
}

# The game's pixels to the screen's, under QT_SCALE_FACTOR.
scaled() {
    awk -v v="$1" -v f="${QT_SCALE_FACTOR:-1}" 'BEGIN { printf "%d", v * f }'
}

# Clicks into a field and replaces its text.
type_into() { # WINDOW X Y TEXT
    click "$1" "$2" "$3"
    xdotool key --clearmodifiers ctrl+a
    [ -n "$4" ] && xdotool type --delay 20 -- "$4"
    true
}

# A screenshot of a window once it has finished drawing: taken until the same
# image has held for more than half a second, longer than a caret stays on or
# off, so that neither a slow machine caught mid-paint nor a blinking caret
# decides what the picture shows.
settled_shot() { # WINDOW FILE
    local first="$2.first.png" same=0
    "$xhelper" shot "$1" "$first" || return 1
    for _ in $(seq 100); do
        sleep 0.1
        "$xhelper" shot "$1" "$2" || return 1
        if [ "$("$xhelper" diff "$first" "$2")" = 0 ]; then
            ((++same >= 6)) && { rm -f "$first"; return 0; }
        else
            same=0
            mv "$2" "$first"
        fi
    done
    rm -f "$first"
    return 1
}

geometry() { # WINDOW -> "WIDTHxHEIGHT"
    xdotool getwindowgeometry "$1" | sed -n 's/.*Geometry: //p'
}

launch() {
    "${game_env[@]}" "$rimo" &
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

# The core's layouts, as the layout table (RIMO_LAYOUT_TABLE, which ctest
# names) writes them: a window's client size ("460x394"), its designed place
# ("704 223"), a control's centre in its window ("229 320").
layout_table() {
    [ -f "${RIMO_LAYOUT_TABLE:-}" ] || fail "no layout table (RIMO_LAYOUT_TABLE)"
    cat "$RIMO_LAYOUT_TABLE"
}
form_size() { # FORM
    layout_table | awk -F'\t' -v form="$1" '$1 == "form" && $2 == form { print $4 "x" $5 }'
}
form_place() { # FORM
    layout_table | awk -F'\t' -v form="$1" '$1 == "form" && $2 == form { sub(",", " ", $9); print $9 }'
}
centre_of() { # FORM CONTROL
    layout_table | awk -F'\t' -v form="$1" -v name="$2" \
        '$1 == "control" && $2 == form && $3 == name { print int($7 + $9 / 2), int($8 + $10 / 2) }'
}

# The scenario table (RIMO_SCENARIO_TABLE, which ctest names): one of the
# game's texts by its name there, and a row's steps.
scenario_table() {
    [ -f "${RIMO_SCENARIO_TABLE:-}" ] || fail "no scenario table (RIMO_SCENARIO_TABLE)"
    echo "$RIMO_SCENARIO_TABLE"
}
spelt() { # NAME
    /usr/bin/python3 -c 'import json, sys; print(json.load(open(sys.argv[1], encoding="utf-8"))["texts"][sys.argv[2]])' \
        "$(scenario_table)" "$1" || fail "the scenario table has no text \"$1\""
}
# The steps of a row of the scenario table, one a line: ACTION<tab>FIRST<tab>SECOND.
row_steps() { # NAME
    /usr/bin/python3 - "$(scenario_table)" "$1" <<'PY'
import json, sys
table = json.load(open(sys.argv[1], encoding='utf-8'))
row = [s for s in table['scenarios'] if s['name'] == sys.argv[2]]
if not row:
    sys.exit(f'no scenario "{sys.argv[2]}" in the table')
for step in row[0]['steps']:
    print('\t'.join((step['action'], step['first'], step['second'])))
PY
}

start_game() { # N P
    type_into "$setup" $(centre_of TForm1 Edit1) "$1"
    type_into "$setup" $(centre_of TForm1 Edit2) "$2"
    click "$setup" $(centre_of TForm1 Button1)
    play=$(find_window 'продовження') || fail "the play window did not appear after Start"
}

take() { # TEXT: types a take and presses Move
    type_into "$play" $(centre_of TForm2 Edit1) "$1"
    click "$play" $(centre_of TForm2 Button1)
}

box_title=$(basename "$rimo")
box_title=${box_title%.*}
mkdir -p "$shots"
