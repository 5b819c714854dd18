#!/bin/sh
# KAVRO_SCALE, KAVRO_VIDEO and KAVRO_CURSOR given values they cannot take, with a real X server. A KAVRO_SCALE
# of 0, -1, "abc" or one with terminal control bytes is said in one line (the bytes shown escaped), and the
# window opens at the scale chosen for the screen; an unknown KAVRO_VIDEO is said in one line and the sdl
# device is used; an unknown KAVRO_CURSOR is said in one line and the window system's cursors are used. Each
# program quits by a click on its "Quit" entry with status 0. Without a display, an unknown KAVRO_VIDEO ends
# with its line, the line that there is no display, and status 1.
# Usage: sh fault_sdl_env_values.sh BUILD_DIR SOURCE_DIR
set -u
. "$(dirname "$0")/lib/common.sh"
. "$(dirname "$0")/lib/xvfb.sh"
BUILD=$(cd "${1:-build}" && pwd)
SOURCE=$(cd "${2:-.}" && pwd)
PROG="$BUILD/quindle"
make_work sdlenv

[ -x "$PROG" ] || { echo "FAIL: $PROG not built"; exit 1; }
require_x_tools
export KAVRO_VIDEO=sdl KAVROPATH="$BUILD/system"
unset KAVRO_INPUT KAVRO_SCALE
# Standard error is checked line by line: the sanitizers must not add their list of suppressions used.
use_lsan_suppressions :print_suppressions=0
ESC=$(printf '\033')
BEL=$(printf '\007')

# quit_by_click NAME SCALE: waits for the program's window at that scale, clicks "Quit" and waits for the end.
quit_by_click() {
    if ! find_window "$APID" || ! wait_until 20 grep -q 'Application begins' "$WORK/$1/trace.txt"; then
        fail "$1: the program did not come up"
        return
    fi
    wait_until 10 size_is "$WID" $((640 * $2)) $((480 * $2)) || fail "$1: the window is ${GW}x$GH, not at scale $2"
    # "Quit" lies 26 pixels below the menu bar's title at 5, 5 of the picture.
    xdotool mousemove --window "$WID" $((30 * $2 + $2 / 2)) $((40 * $2 + $2 / 2))
    wait_until 10 sh -c "xdotool getmouselocation | grep -q 'window:$WID'" || true
    xdotool click 1
    if wait_until 10 sh -c "! kill -0 $APID"; then
        wait "$APID"
        status=$?
        APID=""
        [ "$status" -eq 0 ] || fail "$1: status $status after the click on Quit"
    else
        fail "$1: a click on Quit did not end it"
    fi
}

# start NAME VARIABLE VALUE: Quindle with VARIABLE=VALUE, in $WORK/NAME; sets APID.
start() {
    mkdir -p "$WORK/$1"
    (cd "$WORK/$1" && exec env "$2=$3" KAVRO_TRACE="$WORK/$1/trace.txt" "$PROG" </dev/null >out.txt 2>err.txt) &
    APID=$!
}

# said NAME LINE: standard error is that one line.
said() {
    [ "$(cat "$WORK/$1/err.txt")" = "$2" ] || fail "$1: standard error says [$(cat "$WORK/$1/err.txt")], not [$2]"
    grep -q "$ESC" "$WORK/$1/err.txt" && fail "$1: an escape byte went to the terminal"
}

# The screen takes scale 2 of the 640 x 480 picture, the one chosen when KAVRO_SCALE says nothing usable.
start_xvfb 1920x1080 || exit 1
n=0
while IFS='|' read -r value shown; do
    n=$((n + 1))
    start "scale$n" KAVRO_SCALE "$value"
    quit_by_click "scale$n" 2
    said "scale$n" "kavro: KAVRO_SCALE \"$shown\" is not a whole number from 1 to 8; choosing the scale"
done <<EOF
0|0
-1|-1
abc|abc
${ESC}]0;owned${BEL}2|\\x1B]0;owned\\x072
EOF

start unknown KAVRO_VIDEO vga
quit_by_click unknown 2
said unknown 'kavro: unknown KAVRO_VIDEO "vga" (sdl or headless); using sdl'
start escaped KAVRO_VIDEO "${ESC}c"
quit_by_click escaped 2
said escaped 'kavro: unknown KAVRO_VIDEO "\x1Bc" (sdl or headless); using sdl'
start cursor KAVRO_CURSOR "arrow${ESC}c"
quit_by_click cursor 2
said cursor 'kavro: unknown KAVRO_CURSOR "arrow\x1Bc" (system or drawn); using system'
stop_xvfb

# No display at all.
mkdir -p "$WORK/nodisplay"
(cd "$WORK/nodisplay" && unset DISPLAY WAYLAND_DISPLAY && KAVRO_VIDEO=vga KAVRO_TRACE="$WORK/nodisplay/trace.txt" \
    timeout 60 "$PROG" </dev/null >out.txt 2>err.txt)
status=$?
[ "$status" -eq 1 ] || fail "nodisplay: status $status, not 1"
[ "$(wc -l <"$WORK/nodisplay/err.txt")" -eq 2 ] && head -n 1 "$WORK/nodisplay/err.txt" |
    grep -qxF 'kavro: unknown KAVRO_VIDEO "vga" (sdl or headless); using sdl' &&
    tail -n 1 "$WORK/nodisplay/err.txt" | grep -q 'KAVRO_VIDEO=headless' ||
    fail "nodisplay: standard error says [$(cat "$WORK/nodisplay/err.txt")]"

end_checks "fault_sdl_env_values: every value that cannot be taken is said, and the program runs on its defaults"
