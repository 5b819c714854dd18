#!/bin/sh
# The sdl window taken away by another client. Destroyed (`xdotool windowclose`), it is the window's close:
# Quindle quits as for the close button; an application that refuses is told, then ends with a clear line and
# status 1, for no window is left; a program without a close hook gets Alt+Q first. Its connection killed
# (`xdotool windowkill`, a window manager's kill): a clear line and status 1, never a hang.
# Usage: sh fault_sdl_destroyed.sh BUILD_DIR SOURCE_DIR
set -u
. "$(dirname "$0")/lib/common.sh"
. "$(dirname "$0")/lib/xvfb.sh"
BUILD=$(cd "${1:-build}" && pwd)
SOURCE=$(cd "${2:-.}" && pwd)
make_work sdlgone

for p in quindle tests/quindle_refusing tests/kit_probe; do
    [ -x "$BUILD/$p" ] || { echo "FAIL: $BUILD/$p not built"; exit 1; }
done
require_x_tools

start_xvfb 1024x768 || exit 1
export KAVRO_VIDEO=sdl KAVRO_SCALE=1 KAVROPATH="$BUILD/system"
unset KAVRO_INPUT
# Standard error is checked line by line: the sanitizers must not add their list of suppressions used.
use_lsan_suppressions :print_suppressions=0

# start NAME PROGRAM [ARGS]: runs it in $WORK/NAME and waits for its window and its first picture; sets APID
# and WID.
start() {
    d="$WORK/$1"
    shift
    mkdir -p "$d"
    (cd "$d" && KAVRO_TRACE="$d/trace.txt" exec "$@" </dev/null >out.txt 2>err.txt) &
    APID=$!
    find_window "$APID" || { fail "$(basename "$d"): no window of the program"; return 1; }
    case "$1" in
        *kit_probe) wait_until 20 grep -q '^ready' "$d/out.txt" ;;
        *) wait_until 20 grep -q 'Application begins' "$d/trace.txt" ;;
    esac || { fail "$(basename "$d"): the program did not come up"; return 1; }
}

# finish NAME: waits up to 20 s for the program to end; sets status (124 when it did not end, and then
# ends it).
finish() {
    if wait_until 20 sh -c "! kill -0 $APID"; then
        wait "$APID"
        status=$?
    else
        status=124
        kill -9 "$APID" 2>/dev/null
        wait "$APID" 2>/dev/null
        fail "$1: still running 20 s after its window went"
    fi
    APID=""
}

# 1. Quindle's window destroyed: the quit request, accepted.
if start closed "$BUILD/quindle"; then
    xdotool windowclose "$WID"
    finish closed
    [ "$status" -eq 0 ] || fail "closed: status $status, not 0"
    grep -qxF 'Application finished' "$WORK/closed/trace.txt" || fail "closed: no \"Application finished\""
fi

# 2. The refusing program's window destroyed: asked once, then a clear line and status 1.
if start refused "$BUILD/tests/quindle_refusing"; then
    xdotool windowclose "$WID"
    finish refused
    [ "$status" -eq 1 ] || fail "refused: status $status, not 1"
    asked=$(grep -cxF '   CanQuit refused' "$WORK/refused/trace.txt")
    [ "$asked" -eq 1 ] || fail "refused: CanQuit was asked $asked times, not once"
    [ "$(wc -l <"$WORK/refused/err.txt")" -eq 1 ] && grep -q '^kavro: .*window.*did not quit' "$WORK/refused/err.txt" ||
        fail "refused: not one clear line on standard error"
fi

# 3. A program of the kit alone, with no close hook: the close comes as Alt+Q, then the same end.
if start probe "$BUILD/tests/kit_probe" events 60; then
    xdotool windowclose "$WID"
    finish probe
    [ "$status" -eq 1 ] || fail "probe: status $status, not 1"
    grep -q '^key 0x110 ' "$WORK/probe/out.txt" || fail "probe: the close did not come as Alt+Q"
    grep -q '^kavro: .*window.*did not quit' "$WORK/probe/err.txt" || fail "probe: no clear line on standard error"
fi

# 4. Quindle's connection killed: a clear line naming the display and status 1.
if start killed "$BUILD/quindle"; then
    xdotool windowkill "$WID"
    finish killed
    [ "$status" -eq 1 ] || fail "killed: status $status, not 1"
    [ "$(wc -l <"$WORK/killed/err.txt")" -eq 1 ] && grep -qF "kavro: lost the connection to the display $DISPLAY" "$WORK/killed/err.txt" ||
        fail "killed: not one clear line naming the display on standard error"
fi

on_failure() {
    for n in closed refused probe killed; do
        echo "--- $n:"
        cat "$WORK/$n/err.txt" 2>/dev/null
        tail -n 5 "$WORK/$n/trace.txt" 2>/dev/null
    done
}
end_checks "fault_sdl_destroyed: a window taken away ends every program on $DISPLAY"
