#!/usr/bin/env bash
# The program as a user meets it: its refusals, and a real window on a virtual X server. Its argument is the program.
set -euo pipefail
vosa=$1
home=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; wait; rm -rf "$home"' EXIT
export HOME=$home XDG_CONFIG_HOME=$home XDG_DATA_HOME=$home XDG_RUNTIME_DIR=$home
export DBUS_SESSION_BUS_ADDRESS=unix:path=$home/none
unset DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER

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

# The monitor is too low for the whole screen.
for signal in TERM INT; do
    "$vosa" 2>"$home/log" &
    app=$!
    window=$(timeout 60 xdotool search --sync --onlyvisible --all --pid "$app" --name '^V\.OSA$') || fail "No window"
    [[ $(xdotool getwindowgeometry "$window") == *"405x720" ]] || fail "The window does not fit the monitor"
    kill "-$signal" "$app"
    wait "$app" || fail "SIG$signal did not end it cleanly"
done
