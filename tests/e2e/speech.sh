#!/usr/bin/env bash
# A whole game played by keyboard under a real screen reader, as a blind
# player plays it, checking what the player hears at each moment: Orca,
# Debian's screen reader, on its own Xvfb, D-Bus session and accessibility
# bus, under openbox, speaking through speech-dispatcher's dummy module into
# ALSA's null device; its debug log holds each "SPEECH OUTPUT" line.
#   speech.sh qt RIMO                         the Qt game
#   speech.sh page SITE_DIR [chromium|firefox]  the browser version, in
#                                             Chromium unless told
# Orca's log and what it spoke land in WORK_DIR (the game's or the page's
# folder beside this script's build folder): speech-qt.txt, speech-page.txt.
# usage: speech.sh qt|page RIMO|SITE_DIR WORK_DIR [chromium|firefox]
set -uo pipefail

mode=$1
from=0
target=$2
work=$3
browser=${4:-chromium}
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
stop_session() {
    local pid
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null
    done
    [ -f "$work/runtime/speech-dispatcher/pid/speech-dispatcher.pid" ] \
        && kill "$(cat "$work/runtime/speech-dispatcher/pid/speech-dispatcher.pid")" 2>/dev/null
    [ -n "${DBUS_SESSION_BUS_PID:-}" ] && kill "$DBUS_SESSION_BUS_PID" 2>/dev/null
    # The X server and the window manager, and the wait for all of them.
    cleanup
}
trap stop_session EXIT

background() { # COMMAND...: started, its output logged, and stopped at the end
    "$@" </dev/null >>"$work/processes.log" 2>&1 &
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

# The screen reader, ready once it has said so.
log=$work/orca.log
spoken=$work/speech-$mode.txt
[ "$browser" = firefox ] && spoken=$work/speech-$mode-firefox.txt
: >"$spoken"
# Orca writes its log through a buffer, which a file fills only now and
# then; a terminal gets each line as it is written: Orca runs on one (script's),
# which copies it to the log at once.
background script -qfec "orca --replace --disable=braille --disable=braille-monitor --debug-file=/dev/tty" "$log"
heard_lines() { # what Orca spoke, an utterance a line (one of several lines joined)
    [ -f "$log" ] || return 0
    tr -d '\r' <"$log" | awk -v q="'" '
        function done() { sub(q "[ ]*([{].*[}])?[ ]*$", "", text); print text; open = 0 }
        /SPEECH OUTPUT: / { text = $0; sub("^.*SPEECH OUTPUT: " q, "", text); open = 1
                            if (text ~ q "[ ]*([{].*[}])?[ ]*$") done(); next }
        open { text = text " " $0; if ($0 ~ q "[ ]*([{].*[}])?[ ]*$") done() }
    '
}
# Orca takes long to start on a busy machine: up to a minute and a half.
for _ in $(seq 900); do
    heard_lines | grep 'Screen reader on' >/dev/null && break
    sleep 0.1
done
heard_lines | grep 'Screen reader on' >/dev/null || fail "Orca did not start"

# The player's steps and what they hear. `from` is where the current step's
# speech starts.
from=0
step() { # KEY-OR-TEXT...: xdotool's keys; "type:TEXT" types
    heard_lines >"$spoken"
    from=$(wc -l <"$spoken")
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
# Once the speech has settled, TEXT was heard exactly once since the step.
heard_once() { # TEXT WHAT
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
    [ "$count" = 1 ] || fail "$2: heard \"$1\" $count times"
}
not_heard() { # TEXT WHAT
    heard_lines >"$spoken"
    ! tail -n +"$((from + 1))" "$spoken" | grep -E -- "$1" >/dev/null || fail "$2: heard \"$1\""
}

# On a page, Orca reads in browse mode, where digits are its keys (to
# headings); it goes to focus mode as the focus enters a field, and says so
# (or says nothing, when it is in focus mode already); as the page finishes
# loading it may go back and forth once more. Typing waits until the field
# has been heard since the step, Orca has said nothing more for a second,
# and the last mode it said is focus mode, up to ~30 s.
settled() {
    local before after
    before=$(heard_lines | wc -l)
    sleep 1
    after=$(heard_lines | wc -l)
    [ "$before" = "$after" ]
}
in_field() { # WHAT
    [ "$mode" = page ] || return 0
    for _ in $(seq 300); do
        heard_lines >"$spoken"
        if [ "$(grep -E '^(Focus|Browse) mode' "$spoken" | tail -n 1)" = 'Focus mode' ] \
            && tail -n +"$((from + 1))" "$spoken" | grep -E -- "$field" >/dev/null && settled \
            && [ "$(heard_lines | grep -E '^(Focus|Browse) mode' | tail -n 1)" = 'Focus mode' ]; then
            return 0
        fi
        sleep 0.1
    done
    fail "$1: Orca never went to focus mode in the field"
}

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
        # Firefox starts on a page of one button to the game, which the
        # player presses once Orca has read it: while Firefox itself starts, Orca
        # 43 may take its events for those of an application that then goes
        # (Firefox renames itself), and forgets later, the first time a
        # window of the page is activated, that it was in focus mode; a
        # page that loads at once with the browser met that in the play
        # window's field. A player's browser has started long before.
        mkdir -p "$work/launcher"
        printf '<!doctype html>\n<html lang="en">\n<title>start</title>\n<form action="%s"><button autofocus>Rimo</button></form>\n' \
            "$address" \
            >"$work/launcher/index.html"
        serve_folder "$work/launcher" launcher
        launcher=$served
        [ -n "$launcher" ] || fail "the page before the game is not served"
        GNOME_ACCESSIBILITY=1 background firefox-esr --no-remote --profile "$work/firefox" --kiosk "$launcher"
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
    step Return
fi

echo "== the setup window opens: its rules"
heard "$setup_window" "the setup window's opening"
heard "$rules_end" "the rules"
heard "Кількість предметів $field" "the first field"

echo "== a filled field is read whole"
in_field "the first field"
step type:20 Tab type:20 Tab
heard "Розпочати гру $button"
step shift+Tab shift+Tab
heard '20 selected' "the pile field"

echo "== Start: the play window says its count and whose turn it is"
step Tab Tab Return
heard "$play_window"
heard 'залишилось 20 предметів\.? Перший гравець' "the play window's opening"
heard_once 'залишилось 20 предметів\.? Перший гравець' "the play window's opening"

echo "== a move: the count and the next player"
in_field "the take"
step type:3 Tab Return
heard 'залишилось 17 предметів\.? Другий гравець' "the move"

echo "== a take above the limit: the box once, then where the focus is"
step shift+Tab
in_field "the take"
step type:99 Tab Return
heard 'брати не більше 20' "the refusal"
heard_once 'брати не більше 20' "the refusal"
step Return
heard "Граємо $button" "the return from the refusal"
not_heard 'Розпочати гру' "the return from the refusal"

echo "== text that is no number: the error box once, then where the focus is"
step shift+Tab
in_field "the take"
step type:x Tab Return
heard 'is an invalid integer' "the error box"
heard_once 'is an invalid integer' "the error box"
step Return
heard "Граємо $button" "the return from the error box"
not_heard 'Розпочати гру' "the return from the error box"

echo "== the winning move: the result"
step shift+Tab
in_field "the take"
step type:16 Tab Return
heard 'гра закінчилась,вітаємо другого гравця' "the winning move"

echo "== after the game: back to the setup window by keyboard"
if [ "$mode" = qt ]; then
    step alt+F4
else
    step F6
fi
heard "$setup_window" "the way back"
heard "Розпочати гру $button" "the way back"

heard_lines >"$spoken"
echo "speech ($mode): all heard; what Orca said is in $spoken"
