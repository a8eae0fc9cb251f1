#!/usr/bin/env bash
# The program as a user meets it: its refusals, a real window on a virtual X server under a window manager, and the way
# from the choice of language to the main screen with the mouse and the keys, in a window that is resized, maximised
# and made full screen on the way. Its arguments are the program and the stand-in gateway.
set -euo pipefail
vosa=$1
gateway=$2
home=$(mktemp -d)
standIn= watcher=
trap 'kill $(jobs -p) $standIn $watcher 2>/dev/null || true; wait; rm -rf "$home"' EXIT
export HOME=$home XDG_CONFIG_HOME=$home XDG_DATA_HOME=$home XDG_RUNTIME_DIR=$home
export DBUS_SESSION_BUS_ADDRESS=unix:path=$home/none
unset DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER
# How long it waits for the app and the window manager, in seconds of the wall's time: what this checks is that each
# step comes, not how soon, so a machine that is busy with other work only makes it slower.
patience=${VOSA_PATIENCE:-3600}

fail() {
    echo "$*" && cat "$home/log" && exit 1
}

# refuses WORDS ARGUMENT...
refuses() {
    ! "$vosa" "${@:2}" 2>"$home/log" || fail "It ran with: ${*:2}"
    [[ $(wc -l <"$home/log") == 1 && $(<"$home/log") == "vosa: "*"$1"* ]] || fail "Not one line about: $1"
}

refuses --nonsense --nonsense
refuses "Cannot write" --documents "$home/log/documents"
refuses display

mkfifo "$home/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -noreset 3>"$home/display" 2>/dev/null &
read -r number <"$home/display"
export DISPLAY=:$number
# A bare X server ignores what a window asks of its size. The manager tells when it has taken the screen.
mkfifo "$home/manager"
openbox --sm-disable --startup "sh -c 'echo >$home/manager'" 2>/dev/null &
read -r <"$home/manager"

# The monitor is too low for the whole screen. The window can be resized down to a quarter of that each way, and up
# to any size.
for signal in TERM INT; do
    "$vosa" 2>"$home/log" &
    app=$!
    window=$(timeout "$patience" xdotool search --sync --onlyvisible --all --pid "$app" --name '^V\.OSA$') || fail "No window"
    [[ $(xdotool getwindowgeometry "$window") == *"405x720" ]] || fail "The window does not fit the monitor"
    hints=$(xprop -id "$window" WM_NORMAL_HINTS)
    [[ $hints == *"minimum size: 101 by 180"* && $hints != *"maximum size"* ]] || fail "Its size hints: $hints"
    kill "-$signal" "$app"
    wait "$app" || fail "SIG$signal did not end it cleanly"
done

# A new start, against the stand-in, as the demo family's Mari.
exec {announcements}< <(exec "$gateway" --state "$home/gateway" --verbose 2>"$home/requests")
standIn=$!
read -r -u "$announcements" origin || fail "The stand-in gateway did not start"
documents=$home/documents
"$vosa" --documents "$documents" --ca-bundle "$home/gateway/ca.pem" --gateway "$origin" --push "$origin/push" \
    2>"$home/log" &
window=$(timeout "$patience" xdotool search --sync --onlyvisible --all --pid "$!" --name '^V\.OSA$') || fail "No window"

# shows SCREEN: reads the app's reports of the screens that it shows, until that one comes.
views=$documents/host/analytics.jsonl
exec {reports}< <(exec tail -n +1 -F "$views" 2>/dev/null)
watcher=$!
# The stand-in's line for each request that it answered.
exec {requests}< <(exec tail -n +1 -F "$home/requests" 2>/dev/null)
watcher="$watcher $!"
# comes FD PATTERN SECONDS: reads lines from the descriptor until one matches, or gives up quietly once that long has
# passed without a line.
comes() {
    local line
    while IFS= read -r -t "$3" -u "$1" line; do
        [[ $line == $2 ]] && return
    done
    return 1
}
# appears SCREEN SECONDS: the same, for the report of a screen.
appears() {
    comes "$reports" "*\"screen\":\"$1\"*" "$2"
}
shows() {
    appears "$1" "$patience" || fail "It never showed $1"
}

# until_shown SCREEN COMMAND...: repeats the command until the screen shows. A busy machine may still be fading in what
# takes the input.
until_shown() {
    local screen=$1 try
    shift
    for try in {1..12}; do
        "$@"
        appears "$screen" 5 && return
    done
    fail "It never showed $screen"
}

# click X Y, in the app's layout units, which are 480 to the screen's width: in a window of another shape the screen is
# as large as it fits, in the middle.
click() {
    local size
    size=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p')
    xdotool mousemove --window "$window" $(awk -v size="$size" -v x="$1" -v y="$2" 'BEGIN {
        split(size, window, " "); scale = window[1] / 480; if (window[2] / 854 < scale) scale = window[2] / 854
        printf "%d %d", (window[1] - 480 * scale) / 2 + x * scale, (window[2] - 854 * scale) / 2 + y * scale }') click 1
}

# becomes SIZE WMCTRL-ARGUMENTS...: asks the window manager for a change, and waits until the window has that size.
becomes() {
    local try
    wmctrl -i -r "$window" "${@:2}"
    for ((try = SECONDS; SECONDS - try < patience; )); do
        [[ $(xdotool getwindowgeometry "$window") == *" $1" ]] && return
    done
    fail "The window never became $1"
}

shows setup.language
xdotool windowsize --sync "$window" 700 600
until_shown setup.login click 240 427 # English, in the middle of the three
# The sign-on form opens once its step has slid in, and asks the gateway for its note as it opens: typed before
# that, the keys would go to nobody.
comes "$requests" "* GET /sso2/UI/Login" "$patience" || fail "The sign-on form never opened"
becomes 1024x749 -b add,maximized_vert,maximized_horz
xdotool windowfocus --sync "$window" type --delay 20 mari
click 240 465 # the password
xdotool windowfocus --sync "$window" type --delay 20 demo
xdotool key Return
shows setup.tutorial
becomes 1024x768 -b add,fullscreen
xdotool key Escape # only once: on the main screen it would end the app
shows main
until_shown main.user click 100 700 # the first member's card
