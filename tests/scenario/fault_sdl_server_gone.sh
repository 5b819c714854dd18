#!/bin/sh
# The X server ends under a running sdl program: Quindle idle, and the gallery inside its modal dialog. Each
# ends within seconds with one line on standard error naming the display it lost, and status 1: no crash,
# no hang, and (in a sanitizer build) no report.
# Usage: sh fault_sdl_server_gone.sh BUILD_DIR SOURCE_DIR
set -u
. "$(dirname "$0")/lib/common.sh"
. "$(dirname "$0")/lib/xvfb.sh"
BUILD=$(cd "${1:-build}" && pwd)
SOURCE=$(cd "${2:-.}" && pwd)
make_work sdlserver

for p in quindle gallery; do
    [ -x "$BUILD/$p" ] || { echo "FAIL: $BUILD/$p not built"; exit 1; }
done
require_x_tools
export KAVRO_VIDEO=sdl KAVRO_SCALE=1 KAVROPATH="$BUILD/system"
unset KAVRO_INPUT
# Standard error is checked line by line: the sanitizers must not add their list of suppressions used.
use_lsan_suppressions :print_suppressions=0

dialog_shown() { [ "$(screen_pixel $((GX + 300)) $((GY + 150)))" != "0 0 0" ]; }

# gone NAME PROGRAM [KEY]: the program on a server of its own, KEY pressed in its window once it is up, then
# the server ended.
gone() {
    name=$1
    d="$WORK/$name"
    mkdir -p "$d"
    start_xvfb 1024x768 "$name" || { fail "$name: no X server"; return; }
    shown=$DISPLAY
    (cd "$d" && KAVRO_TRACE="$d/trace.txt" exec "$BUILD/$2" </dev/null >out.txt 2>err.txt) &
    APID=$!
    if ! find_window "$APID" || ! wait_until 20 grep -q 'Application begins' "$d/trace.txt"; then
        fail "$name: the program did not come up"
        return
    fi
    if [ -n "${3:-}" ]; then
        xdotool windowactivate --sync "$WID" 2>/dev/null || xdotool windowfocus --sync "$WID"
        xdotool key --window "$WID" "$3"
        # The dialog is up once it has drawn: (300, 150) of the picture, black desktop before, is inside it.
        geometry "$WID"
        wait_until 10 dialog_shown || fail "$name: the dialog did not come up"
    fi
    stop_xvfb
    if wait_until 20 sh -c "! kill -0 $APID"; then
        wait "$APID"
        status=$?
    else
        status=124
        kill -9 "$APID" 2>/dev/null
        wait "$APID" 2>/dev/null
    fi
    APID=""
    [ "$status" -eq 1 ] || fail "$name: status $status, not 1"
    [ "$(wc -l <"$d/err.txt")" -eq 1 ] && grep -qF "kavro: lost the connection to the display $shown" "$d/err.txt" ||
        fail "$name: standard error says [$(cat "$d/err.txt")], not one line naming the display $shown"
}

gone idle quindle
gone dialog gallery F2

on_failure() { for n in idle dialog; do echo "--- $n:"; head -n 20 "$WORK/$n/err.txt"; done; }
end_checks "fault_sdl_server_gone: a program whose X server ends says so and ends with status 1"
