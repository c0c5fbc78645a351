#!/usr/bin/env bash
# A whole game played by keyboard under a real screen reader, as a blind
# player plays it, checking what the player hears at each moment, and what a
# deaf-blind player reads on a braille display: Orca, Debian's screen reader,
# on its own Xvfb, D-Bus session and accessibility bus, under openbox,
# speaking through speech-dispatcher's dummy module into ALSA's null device
# and writing to a display of 40 cells through BRLTTY (its virtual driver,
# the Ukrainian text table); its debug log holds each "SPEECH OUTPUT" line,
# and each line it put on the display ("BRAILLE LINE") with the 40 cells of
# it shown ("VISIBLE"), flashed messages among them.
#   speech.sh qt RIMO                         the Qt game
#   speech.sh page SITE_DIR [chromium|firefox [address|launcher]]
#                                             the browser version, in
#                                             Chromium unless told; Firefox
#                                             opens it from its address bar,
#                                             or from a page of one button
# Orca's log, what it spoke and what it put on the display land in WORK_DIR
# (the game's or the page's folder beside this script's build folder):
# speech-qt.txt, speech-page.txt, braille-qt.txt, braille-page.txt, and the
# display's own record, display.txt. The game's own texts come from the
# scenario table, the file RIMO_SCENARIO_TABLE names (ctest sets it).
# usage: speech.sh qt|page RIMO|SITE_DIR WORK_DIR [chromium|firefox [address|launcher]]
set -uo pipefail

mode=$1
from=0
target=$2
work=$3
mkdir -p "$work" && work=$(cd "$work" && pwd)
browser=${4:-chromium}
opened_by=${5:-address}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
rimo=$target shots=$work/screenshots
. "$here/lib.sh"

fail() {
    echo "FAIL ($mode): $*" >&2
    if [ -n "${spoken:-}" ] && [ -f "$spoken" ]; then
        echo "--- what was heard since the last step:" >&2
        tail -n +"$((from + 1))" "$spoken" >&2
    fi
    exit 1
}

# Orca is one per user: each start ends every other Orca of the user, whatever
# session it reads. So a run waits for any other run of this test on the
# machine (another build's, say) to end before it starts its own.
exec {screen_reader_lock}>"${TMPDIR:-/tmp}/rimo-screen-reader.lock"
flock -w 240 "$screen_reader_lock" || fail "another screen-reader test ran for four minutes and did not end"

rm -rf "$work"
mkdir -p "$work/home" "$work/config/speech-dispatcher" "$work/runtime"
chmod 700 "$work/runtime"
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime
export XDG_DATA_HOME=$work/home/.local/share XDG_CACHE_HOME=$work/home/.cache
unset LANG LC_ALL LANGUAGE
# Speech goes nowhere: speech-dispatcher's dummy module, into ALSA's null
# device.
cat >"$work/config/speech-dispatcher/speechd.conf" <<'CONF'
AddModule "dummy" "sd_dummy" ""
DefaultModule dummy
AudioOutputMethod "alsa"
AudioALSADevice "null"
CONF

pids=()
# PID and every process under it (Orca under its terminal, a browser's
# children).
tree_of() { # PID
    local child
    echo "$1"
    for child in $(ps -o pid= --ppid "$1" 2>/dev/null); do
        tree_of "$child"
    done
}
running() { # PID: not ended (an ended child is a zombie until it is waited for)
    ps -o stat= -p "$1" 2>/dev/null | grep -v Z >/dev/null
}
stop_session() {
    local pid all=() orcas=()
    for pid in "${pids[@]}"; do
        all+=($(tree_of "$pid"))
    done
    for pid in "${all[@]}"; do
        [ "$(ps -o comm= -p "$pid" 2>/dev/null)" = orca ] && orcas+=("$pid")
    done
    ((${#all[@]})) && kill "${all[@]}" 2>/dev/null
    # What has not ended within ten seconds of being asked (a browser busy
    # shutting down on a loaded machine) is ended outright, so that the wait
    # below ends.
    for _ in $(seq 100); do
        local alive=0
        for pid in "${all[@]}"; do
            running "$pid" && alive=1 && break
        done
        [ "$alive" = 0 ] && break
        sleep 0.1
    done
    ((${#all[@]})) && kill -KILL "${all[@]}" 2>/dev/null
    [ -f "$work/runtime/speech-dispatcher/pid/speech-dispatcher.pid" ] \
        && kill "$(cat "$work/runtime/speech-dispatcher/pid/speech-dispatcher.pid")" 2>/dev/null
    [ -n "${DBUS_SESSION_BUS_PID:-}" ] && kill "$DBUS_SESSION_BUS_PID" 2>/dev/null
    # The X server and the window manager, and the wait for all of them.
    cleanup
    # An Orca that starts ends every other Orca of the user it finds, and
    # fails to start if one of them is gone before it ends it. Ours is not
    # this shell's child: ended, it waits for the system to take it away, and
    # the next run of this test (which may start as soon as this one ends)
    # would find it on its way out. So this run ends once its Orca is gone.
    for _ in $(seq 300); do
        local left=0
        for pid in "${orcas[@]}"; do
            [ -e "/proc/$pid" ] && left=1 && break
        done
        [ "$left" = 0 ] && break
        sleep 0.1
    done
}
trap stop_session EXIT

background() { # COMMAND...: started, its output logged, and stopped at the end
    "$@" </dev/null >>"$work/processes.log" 2>&1 {screen_reader_lock}>&- &
    pids=("$!" "${pids[@]}")
}

# The X server, the session bus, the accessibility bus and a window manager.
start_x
eval "$(dbus-launch --sh-syntax)" || fail "no session bus"
background /usr/libexec/at-spi-bus-launcher --launch-immediately
owned() { # NAME: whether a client of the session bus owns it
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner "string:$1" 2>/dev/null | grep 'boolean true' >/dev/null
}
for _ in $(seq 100); do
    owned org.a11y.Bus && break
    sleep 0.1
done
owned org.a11y.Bus || fail "no accessibility bus"
start_wm

# The braille display: BRLTTY on its own (no screen of its own to read, no
# speech, the Ukrainian text table), driving a display of 40 cells that
# writes down what it shows; Orca reaches it through BrlAPI on a port of its
# own, no key asked.
api_port=$(/usr/bin/python3 -c '
import random, socket
for _ in range(100):
    number = random.randrange(100, 1000)
    probe = socket.socket()
    try:
        probe.bind(("127.0.0.1", 4101 + number))
    except OSError:
        continue
    print(number)
    break
')
[ -n "$api_port" ] || fail "no free port for BrlAPI"
export BRLAPI_HOST=127.0.0.1:$api_port BRLAPI_AUTH=none
mkdir -p "$work/brltty"
displayed=$work/display.txt
: >"$displayed"
background brltty -n -e -q -b vr -d "server:$work/brltty/display.socket" -x no -s no -t uk \
    -A "host=$BRLAPI_HOST,auth=none" -P "$work/brltty/brltty.pid" -W "$work/brltty" -U "$work/brltty" \
    -F /dev/null -f /dev/null
background /usr/bin/python3 "$here/brailledisplay.py" "$work/brltty/display.socket" "$displayed"
for _ in $(seq 300); do
    grep '^Visual ' "$displayed" >/dev/null && break
    sleep 0.1
done
grep '^Visual ' "$displayed" >/dev/null || fail "the braille display shows nothing"

# The screen reader, ready once it has said so.
log=$work/orca.log
spoken=$work/speech-$mode.txt
[ "$browser" = firefox ] && spoken=$work/speech-$mode-firefox.txt
: >"$spoken"
# Orca writes its log through a buffer, which a file fills only now and
# then; a terminal gets each line as it is written: Orca runs on one (script's),
# which copies it to the log at once.
background script -qfec "orca --replace --enable=braille --disable=braille-monitor --debug-file=/dev/tty" "$log"
heard_lines() { # what Orca spoke, an utterance a line (one of several lines joined);
    # its voice's settings follow it in braces, in a list of them for a
    # line read by flat review
    [ -f "$log" ] || return 0
    tr -d '\r' <"$log" | awk -v q="'" '
        function done() { sub(q "[ ]*(\\[?[{].*[}]\\]?)?[ ]*$", "", text); print text; open = 0 }
        /SPEECH OUTPUT: / { text = $0; sub("^.*SPEECH OUTPUT: " q, "", text); open = 1
                            if (text ~ q "[ ]*(\\[?[{].*[}]\\]?)?[ ]*$") done(); next }
        open { text = text " " $0; if ($0 ~ q "[ ]*(\\[?[{].*[}]\\]?)?[ ]*$") done() }
    '
}
orca_terminal=${pids[0]}
# Orca takes long to start on a busy machine: up to a minute and a half.
for _ in $(seq 900); do
    heard_lines | grep 'Screen reader on' >/dev/null && break
    running "$orca_terminal" || break
    sleep 0.1
done
heard_lines | grep 'Screen reader on' >/dev/null \
    || fail "Orca did not start; its log ends: $(tr -d '\r' <"$log" | tail -n 4)"
log_has() { # TEXT: Orca's log holds TEXT, up to ~30 s
    for _ in $(seq 300); do
        tr -d '\r' <"$log" | grep -F -- "$1" >/dev/null && return 0
        sleep 0.1
    done
    return 1
}
log_has 'BRAILLE: Display size: (40,1)' || fail "Orca did not reach the braille display"

# What Orca put on the display, an entry a line: "line: TEXT" for each line it
# wrote (a flashed message is one too), then "cells: TEXT" for the 40 cells of
# it the display showed.
braille_entries() {
    [ -f "$log" ] || return 0
    tr -d '\r' <"$log" | awk -v q="'" '
        function done(end) { sub(end, "", text); print kind ": " text; open = 0 }
        function more(end) { if (text ~ end) done(end) }
        /BRAILLE LINE:  / { kind = "line"; end = q "$"; text = $0; sub("^.*BRAILLE LINE:  " q, "", text)
                            open = 1; more(end); next }
        /^[0-9:.]+ -      VISIBLE:  / { kind = "cells"; end = q ", cursor=[0-9-]+$"; text = $0
                            sub("^.*VISIBLE:  " q, "", text); open = 1; more(end); next }
        open { text = text " " $0; more(end) }
    '
}
brailled=$work/braille-$mode.txt
[ "$browser" = firefox ] && brailled=$work/braille-$mode-firefox.txt
: >"$brailled"
# `bfrom` is where the current step's braille starts.
bfrom=0
mark_braille() {
    braille_entries >"$brailled"
    bfrom=$(wc -l <"$brailled")
}
# Waits up to ~30 s for the display to have shown TEXT (an extended regular
# expression, as with `heard`) since the step:
# in its 40 cells, or, told `line`, anywhere on a line the player pans along.
shown() { # TEXT WHAT [line]
    local kind=cells
    [ "${3:-}" = line ] && kind=line
    for _ in $(seq 300); do
        braille_entries >"$brailled"
        tail -n +"$((bfrom + 1))" "$brailled" | grep "^$kind: " | grep -E -- "$1" >/dev/null && return 0
        sleep 0.1
    done
    echo "--- what the display showed since the step:" >&2
    tail -n +"$((bfrom + 1))" "$brailled" >&2
    fail "${2:-the player} did not read \"$1\" on the braille display"
}
# The same, TEXT in the 40 cells after a line that held EARLIER (both
# extended regular expressions): what a later line would have replaced at
# once does not count.
shown_after() { # EARLIER TEXT WHAT
    for _ in $(seq 300); do
        braille_entries >"$brailled"
        tail -n +"$((bfrom + 1))" "$brailled" | EARLIER=$1 TEXT=$2 awk '
            /^line: / && $0 ~ ENVIRON["EARLIER"] { seen = 1 }
            seen && /^cells: / && $0 ~ ENVIRON["TEXT"] { found = 1 }
            END { exit !found }' && return 0
        sleep 0.1
    done
    echo "--- what the display showed since the step:" >&2
    tail -n +"$((bfrom + 1))" "$brailled" >&2
    fail "${3:-the player} did not read \"$2\" on the braille display after \"$1\""
}

# Text read on the display a line at a time by KEY, up to four lines, until
# every TEXT has been on a line the display showed: a box's text as a braille
# user reads a box, by Orca's flat review up from the focused button
# (KP_Home); the page's rules in browse mode (Up). A line longer than the
# display is read by panning; Orca 43 also keeps the display panned where the
# focused button's line was (after the names of the application and the
# window), so a short line may need a pan left: what counts is the line
# written to the display.
reviewed() { # KEY WHAT TEXT...
    local key=$1 what=$2 press lines text missing
    shift 2
    mark_braille
    for press in 1 2 3 4; do
        lines=$(grep -c '^line: ' "$brailled")
        xdotool key "$key"
        for _ in $(seq 100); do
            braille_entries >"$brailled"
            [ "$(grep -c '^line: ' "$brailled")" -gt "$lines" ] && break
            sleep 0.1
        done
        missing=
        for text in "$@"; do
            tail -n +"$((bfrom + 1))" "$brailled" | grep '^line: ' | grep -E -- "$text" >/dev/null || missing=$text
        done
        [ -z "$missing" ] && return 0
    done
    echo "--- what the display showed since the step:" >&2
    tail -n +"$((bfrom + 1))" "$brailled" >&2
    fail "$what, reviewed: the display never showed \"$missing\""
}

# The player's steps and what they hear. `from` is where the current step's
# speech starts.
from=0
step() { # KEY-OR-TEXT...: xdotool's keys; "type:TEXT" types
    heard_lines >"$spoken"
    from=$(wc -l <"$spoken")
    log_mark=$(($(log_lines | wc -l) + 1))
    mark_braille
    local what
    for what in "$@"; do
        if [[ $what == type:* ]]; then
            xdotool type --delay 40 -- "${what#type:}"
        else
            xdotool key -- "$what"
        fi
        sleep 0.3
    done
}
# Each TEXT below is an extended regular expression (a "." in it stands for
# any character, itself included): Orcas of different versions say a few
# things differently.
# Waits up to ~30 s (a busy machine) for the speech since the step to hold
# TEXT.
heard() { # TEXT [WHAT]
    for _ in $(seq 300); do
        heard_lines >"$spoken"
        tail -n +"$((from + 1))" "$spoken" | grep -E -- "$1" >/dev/null && return 0
        sleep 0.1
    done
    fail "${2:-the player} did not hear \"$1\""
}
# Orca 43 with Chromium, on a busy machine: the news that the caret moved into
# a field can reach Orca before the news that the field took the focus, while
# Orca's cache of the field's states does not yet say focused. Its web script
# (onCaretMoved) then moves to the field in silence and stays in browse mode,
# and the focus's news finds Orca there already: the player hears nothing,
# and digits they typed would be Orca's commands. The browser sends the caret's
# news first whatever the page does (measured: focused by the page, by the
# browser's own Tab, with the text selected later; about one move in ten on
# two busy cores, none on fifteen). A player who hears nothing goes out and
# comes in again; so does the test, at most twice, and says so.
# Whether, since the step, Orca moved to the field NAME in silence and only so.
missed_focus() { # NAME
    local since
    since=$(log_lines | tail -n +"$log_mark")
    grep -F "to [$field | $1]. Notify: False" <<<"$since" >/dev/null \
        && ! grep -F "to [$field | $1]. Notify: True" <<<"$since" >/dev/null
}
# KEYS into the field NAME, then TEXT heard there.
into_field() { # NAME TEXT WHAT KEY...
    local name=$1 text=$2 what=$3 round waited
    shift 3
    step "$@"
    for round in 1 2 3; do
        for waited in $(seq 300); do
            heard_lines >"$spoken"
            tail -n +"$((from + 1))" "$spoken" | grep -E -- "$text" >/dev/null && return 0
            # Orca's silence is its own once it has been so for two seconds.
            [ "$waited" -ge 20 ] && missed_focus "$name" && break
            sleep 0.1
        done
        missed_focus "$name" || fail "$what did not hear \"$text\""
        [ "$round" = 3 ] && fail "$what: Orca moved to \"$name\" in silence three times"
        echo "NOTE: Orca moved to \"$name\" in silence (the caret's news before the focus's); out and in again" >&2
        step Tab
        step shift+Tab
    done
}

# Once the speech has settled, TEXT was heard exactly once since the step
# (or from once up to MOST times).
heard_once() { # TEXT WHAT [MOST]
    local before after
    for _ in $(seq 20); do
        before=$(heard_lines | wc -l)
        sleep 0.5
        after=$(heard_lines | wc -l)
        [ "$before" = "$after" ] && break
    done
    heard_lines >"$spoken"
    local count
    count=$(tail -n +"$((from + 1))" "$spoken" | grep -c -E -- "$1")
    [ "$count" -ge 1 ] && [ "$count" -le "${3:-1}" ] || fail "$2: heard \"$1\" $count times"
}
not_heard() { # TEXT WHAT
    heard_lines >"$spoken"
    ! tail -n +"$((from + 1))" "$spoken" | grep -E -- "$1" >/dev/null || fail "$2: heard \"$1\""
}

# Orca has said nothing more for a second: a player who heard a page load
# goes on then.
settled() {
    local before after
    before=$(heard_lines | wc -l)
    sleep 1
    after=$(heard_lines | wc -l)
    [ "$before" = "$after" ]
}
# Orca's own log line by line, as it stands now.
log_lines() {
    tr -d '\r' <"$log"
}
# Types TEXT into the focused field as a person does: a moment after the
# field was heard, whatever Orca said or did not say about its mode. Then
# Orca's own log must show that it passed every key to the page (none taken
# as a command of its browse mode, where digits go to headings) and that the
# field received every character, in order, up to ~30 s on a busy machine.
type_into_field() { # TEXT WHAT
    local mark got consumed
    sleep 1
    mark=$(($(log_lines | wc -l) + 1))
    heard_lines >"$spoken"
    from=$(wc -l <"$spoken")
    mark_braille
    xdotool type --delay 40 -- "$1"
    for _ in $(seq 300); do
        got=$(log_lines | tail -n +"$mark" \
            | sed -n "s/.*EVENT MANAGER: object:text-changed:insert for \[$field | [^]]*\] in .* ([0-9]*, [0-9]*, \(.*\))\$/\1/p" \
            | tr -d '\n')
        [ "$got" = "$1" ] && break
        sleep 0.1
    done
    consumed=$(log_lines | tail -n +"$mark" | awk '
        /^vvvvv PROCESS ATSPI_KEY_PRESSED_EVENT: / { key = $0; sub(/^.*EVENT: /, "", key); sub(/ vvvvv$/, "", key) }
        /CONSUME:  True/ { print key }')
    [ -z "$consumed" ] || fail "$2: Orca took typed keys as its own commands: $consumed"
    [ "$got" = "$1" ] || fail "$2: the field received \"$got\" of \"$1\""
}

# The game's own texts, as the scenario table spells them (`spelt`, lib.sh).
[ -f "${RIMO_SCENARIO_TABLE:-}" ] || fail "no scenario table (RIMO_SCENARIO_TABLE)"
# What a screen reader is told of the state, as an extended regular
# expression: the full stop is one that some Orcas leave out.
told() { # COUNT TURN-NAME
    local join
    join=$(spelt statusJoin)
    echo "$(spelt statusBefore)$1$(spelt statusAfter)${join//./\\.?}$(spelt "$2")"
}
first_turn_20=$(told 20 firstPlayer)
second_turn_17=$(told 17 secondPlayer)
refusal_20="$(spelt takeLimit)20"
# The conversion error's message, after the text typed; the error box's
# closing lines each without their first word (Firefox, reviewed, breaks
# a line two characters late: "Pr" ends the line before "ess OK").
invalid=$(spelt invalidAfter)
invalid=${invalid#\"}
invalid=${invalid# }
closing=()
while IFS= read -r line; do
    [ -n "$line" ] && closing+=("${line#* }")
done < <(spelt errorTail)
second_won=$(spelt secondWon)
rules_end='зробити останній хід'
# Orca 43 (Debian 12) says "push button", Orca 48 (Debian 13) "button".
button='(push )?button'
case $mode in
qt)
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb background "$target"
    setup_window='Гра Рімо dialog'
    play_window='Гра Рімо продовження dialog'
    field=text
    ;;
page)
    # Serves FOLDER on a port of its own until the end; its address in
    # `served`.
    serve_folder() { # FOLDER NAME
        local said=$work/$2.port
        node "$here/../../scripts/serve.mjs" "$1" 0 </dev/null >"$said" 2>>"$work/processes.log" &
        pids=("$!" "${pids[@]}")
        for _ in $(seq 100); do
            [ -s "$said" ] && break
            sleep 0.1
        done
        served=$(sed -n 's/.* on //p' "$said")
    }
    serve_folder "$target" site
    address=$served
    [ -n "$address" ] || fail "the site is not served"
    if [ "$browser" = firefox ]; then
        # A profile of its own that opens the page alone: no first-run
        # pages, no updates, no connections of its own.
        mkdir -p "$work/firefox"
        cat >"$work/firefox/user.js" <<'PREFS'
user_pref("browser.shell.checkDefaultBrowser", false);
user_pref("browser.startup.homepage_override.mstone", "ignore");
user_pref("browser.aboutwelcome.enabled", false);
user_pref("datareporting.policy.dataSubmissionEnabled", false);
user_pref("datareporting.policy.firstRunURL", "");
user_pref("toolkit.telemetry.reportingpolicy.firstRun", false);
user_pref("app.update.enabled", false);
user_pref("network.captive-portal-service.enabled", false);
user_pref("network.connectivity-service.enabled", false);
user_pref("browser.translations.automaticallyPopup", false);
user_pref("browser.newtab.preload", false);
user_pref("browser.newtabpage.enabled", false);
PREFS
        # A player's browser has started long before, on a page of its own:
        # here one of one button to the game. The player opens the game from
        # the address bar, or presses that button (`opened_by`), once Orca
        # has read the page. While Firefox itself starts, Orca 43 may take its
        # events for those of an application that then goes (Firefox renames
        # itself), and forgets later, the first time a window of the page is
        # activated, that it was in focus mode: the game must hold up to
        # that wherever it puts the focus in a field.
        mkdir -p "$work/launcher"
        printf '<!doctype html>\n<html lang="en">\n<title>start</title>\n<form action="%s"><button autofocus>Rimo</button></form>\n' \
            "$address" \
            >"$work/launcher/index.html"
        serve_folder "$work/launcher" launcher
        launcher=$served
        [ -n "$launcher" ] || fail "the page before the game is not served"
        kiosk=()
        [ "$opened_by" = launcher ] && kiosk=(--kiosk)
        GNOME_ACCESSIBILITY=1 background firefox-esr --no-remote --profile "$work/firefox" "${kiosk[@]}" "$launcher"
    else
        background chromium --no-sandbox --force-renderer-accessibility --no-first-run --disable-gpu \
            --disable-background-networking --disable-component-update --disable-sync --disable-features=Translate \
            --user-data-dir="$work/chromium" --window-position=0,0 --window-size=1280,1000 --app="$address"
    fi
    # The window's name, then its description; Orca 48 no longer says the
    # page's dialog is one (in Firefox it keeps a space between the two).
    setup_window='Гра Рімо( dialog)? ?Гра Рімо \.'
    play_window='Гра Рімо продовження( dialog)?'
    field=entry
    ;;
*)
    fail "usage: speech.sh qt|page RIMO|SITE_DIR WORK_DIR"
    ;;
esac

if [ "$mode" = page ] && [ "$browser" = firefox ]; then
    # Orca 43 says the page has loaded, Orca 48 the focused button.
    heard "Finished loading start|Rimo $button" "the page before the game"
    until settled; do :; done
    if [ "$opened_by" = launcher ]; then
        step Return
    else
        step ctrl+l
        heard "$address|[Aa]ddress|[Ss]earch" "the address bar"
        until settled; do :; done
        step "type:$address" Return
    fi
fi

echo "== the setup window opens: its rules"
heard "$setup_window" "the setup window's opening"
heard "$rules_end" "the rules"
heard "Кількість предметів $field" "the first field"
# Orca puts the rules on the display with the window on the desktop. On a
# page the display shows the field; the rules are read above it as a page is
# read, in browse mode (Orca+A), a line at a time (Up), and Tab comes back
# into the field.
if [ "$mode" = qt ]; then
    shown "$rules_end" "the rules" line
else
    sleep 1
    step Insert+a
    heard "Browse mode" "the rules"
    reviewed Up "the rules" "$rules_end"
    into_field "Кількість предметів" "Кількість предметів $field" "the pile field" Tab
fi

echo "== a filled field is read whole"
type_into_field 20 "the pile field"
shown "Кількість предметів 20 " "the pile field"
into_field "По скільки брати" "По скільки брати $field" "the limit field" Tab
type_into_field 20 "the limit field"
shown "По скільки брати 20 " "the limit field"
step Tab
heard "Розпочати гру $button"
into_field "Кількість предметів" '20 selected' "the pile field" shift+Tab shift+Tab

echo "== Start: the play window says its count and whose turn it is"
step Tab Tab Return
heard "$play_window"
heard "$first_turn_20" "the play window's opening"
heard "Скільки взяти $field" "the take field"
# The state is said once the keyboard is in the field. On a page the focus
# comes into the field by way of the window itself, and Orca reads a window
# the focus has already left for its field by the texts it shows, the count
# and the turn among them: the state once, or twice.
most=1
[ "$mode" = page ] && most=2
heard_once "$first_turn_20" "the play window's opening" "$most"
# A flashed message after the field's line.
shown_after "Скільки взяти" "$first_turn_20" "the play window's opening"

echo "== a move: the count and the next player"
type_into_field 3 "the take after Start"
shown "Скільки взяти 3 " "the take field"
step Tab Return
heard "$second_turn_17" "the move"
shown "$second_turn_17" "the move"

echo "== a take above the limit: the box once, then where the focus is"
into_field "Скільки взяти" "Скільки взяти $field" "the take field" shift+Tab
type_into_field 99 "the take after a move"
step Tab Return
heard "$refusal_20" "the refusal"
heard_once "$refusal_20" "the refusal"
shown "OK $button" "the refusal"
reviewed KP_Home "the refusal" "$refusal_20"
step Return
heard "Граємо $button" "the return from the refusal"
shown "Граємо $button" "the return from the refusal"
not_heard 'Розпочати гру' "the return from the refusal"

echo "== text that is no number: the error box once, then where the focus is"
into_field "Скільки взяти" "Скільки взяти $field" "the take field" shift+Tab
if [ "$mode" = page ]; then
    # The player goes to another program and comes back: the field takes
    # the digits all the same. The window that has the keyboard is read
    # from the X server.
    focused_window() {
        xdotool getwindowfocus getwindowname 2>/dev/null
    }
    until_focused() { # PATTERN WHAT
        for _ in $(seq 300); do
            focused_window | grep -E -- "$1" >/dev/null && return 0
            sleep 0.1
        done
        fail "$2: the keyboard never went to \"$1\" (it is in \"$(focused_window)\")"
    }
    xmessage -title other-program 'another program' </dev/null >>"$work/processes.log" 2>&1 &
    other=$!
    until_focused '^other-program$' "another program"
    step
    kill "$other"
    wait "$other" 2>/dev/null
    until_focused 'rimo' "back from another program"
    heard "Скільки взяти $field" "the take field, back from another program"
fi
type_into_field x "the take after the refusal"
step Tab Return
heard "$invalid" "the error box"
heard_once "$invalid" "the error box"
shown "OK $button" "the error box"
reviewed KP_Home "the error box" "$invalid" "${closing[@]}"
step Return
heard "Граємо $button" "the return from the error box"
shown "Граємо $button" "the return from the error box"
not_heard 'Розпочати гру' "the return from the error box"

echo "== the winning move: the result"
into_field "Скільки взяти" "Скільки взяти $field" "the take field" shift+Tab
type_into_field 16 "the take after the error box"
step Tab Return
heard "$second_won" "the winning move"
# The winner in the 40 cells, with no pan.
shown "$second_won" "the winning move"

echo "== after the game: back to the setup window by keyboard"
if [ "$mode" = qt ]; then
    step alt+F4
else
    step F6
fi
heard "$setup_window" "the way back"
heard "Розпочати гру $button" "the way back"
shown "Розпочати гру $button" "the way back"

heard_lines >"$spoken"
braille_entries >"$brailled"
echo "speech ($mode): all heard, every key typed reached its field; what Orca said is in $spoken"
echo "braille ($mode): all shown; what the display showed is in $brailled, its cells in $displayed"
