#!/bin/sh
# Quitting Quindle in a real (virtual) X server through the sdl display device, with real key and pointer
# events sent by xdotool: Alt+Q ends it with status 0, so does a click on the "Quit" entry; the program
# whose CanQuit refuses is still running after both. Usage: sh quindle_quit_xvfb.sh BUILD_DIR SOURCE_DIR
set -u
. "$(dirname "$0")/lib/common.sh"
BUILD=$(cd "${1:-build}" && pwd)
SOURCE=$(cd "${2:-.}" && pwd)
PROG="$BUILD/quindle"
REFUSING="$BUILD/tests/quindle_refusing"
XPID=""
APID=""
# The program under test is ended with SIGKILL: the refusing one turns a polite request into a quit
# request and refuses it.
on_exit() {
    [ -n "$APID" ] && kill -9 "$APID" 2>/dev/null
    [ -n "$XPID" ] && kill "$XPID" 2>/dev/null
}
make_work quitx

[ -x "$PROG" ] || { echo "FAIL: $PROG not built"; exit 1; }
[ -x "$REFUSING" ] || { echo "FAIL: $REFUSING not built"; exit 1; }
command -v Xvfb >/dev/null || { echo "FAIL: Xvfb missing (scripts/install-deps)"; exit 1; }
command -v xdotool >/dev/null || { echo "FAIL: xdotool missing (scripts/install-deps)"; exit 1; }

# Xvfb picks a free display itself and writes its number, so parallel runs never collide.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$WORK/display" 2>"$WORK/xvfb.log" &
XPID=$!
i=0
while [ ! -s "$WORK/display" ] && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
[ -s "$WORK/display" ] || { echo "FAIL: Xvfb did not start"; exit 1; }
DISPLAY=":$(cat "$WORK/display")"
export DISPLAY
export KAVRO_VIDEO=sdl KAVRO_SCALE=1 KAVROPATH="$BUILD/system"
unset KAVRO_INPUT
# Under the sanitizers: SDL's D-Bus library keeps a buffer until exit, which is not ours.
use_lsan_suppressions

# start NAME PROGRAM: runs it in $WORK/NAME, waits for its window and the menu bar; sets APID and WID.
start() {
    mkdir -p "$WORK/$1"
    (cd "$WORK/$1" && KAVRO_TRACE="$WORK/$1/trace.txt" exec "$2" </dev/null >out.txt 2>err.txt) &
    APID=$!
    # The program's own window, found by its process id.
    WID=$(timeout 20 xdotool search --sync --pid "$APID" 2>/dev/null | head -n 1)
    [ -n "$WID" ] || { fail "$1: no window of the program"; return 1; }
    # The window is there; let the first picture be painted before the input comes.
    i=0
    while ! grep -q 'Application begins' "$WORK/$1/trace.txt" 2>/dev/null && [ $i -lt 100 ]; do
        sleep 0.1
        i=$((i + 1))
    done
    xdotool windowfocus --sync "$WID" 2>/dev/null || xdotool windowfocus "$WID"
    sleep 0.3
}

# finish NAME: waits up to 10 s for the program to end; sets status (124 when it did not end).
finish() {
    i=0
    while kill -0 "$APID" 2>/dev/null && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
    if kill -0 "$APID" 2>/dev/null; then
        status=124
        return
    fi
    wait "$APID"
    status=$?
    APID=""
}

check_closed() {
    [ "$status" -eq 0 ] || { fail "$1: status $status, not 0"; cat "$WORK/$1/err.txt"; }
    grep -qxF 'Application finished' "$WORK/$1/trace.txt" || fail "$1: no \"Application finished\""
    awk '/^  GADGETS\.\.\.   Closed\.$/ { g = NR } /^  GRAPHICS\.\.\.  Closed\.$/ { r = NR }
         /^  MECANISM\.\.\.  Closed\.$/ { m = NR } /^BASIC\.\.\.     Closed\.$/ { b = NR }
         /^ERROR\.\.\.     Closed$/ { e = NR }
         END { exit !(g && g < r && r < m && m < b && b < e) }' "$WORK/$1/trace.txt" ||
        fail "$1: close lines missing or out of order"
}

# 1. Alt+Q.
if start altq "$PROG"; then
    xdotool key --window "$WID" alt+q 2>/dev/null || xdotool key alt+q
    finish
    check_closed altq
fi
[ -n "$APID" ] && kill -9 "$APID" 2>/dev/null && APID=""

# 2. A click on the "Quit" entry (menu bar at 5, 5; the entry 26 pixels below its top).
if start click "$PROG"; then
    xdotool mousemove --window "$WID" 30 40
    sleep 0.3
    xdotool click 1
    finish
    check_closed click
fi
[ -n "$APID" ] && kill -9 "$APID" 2>/dev/null && APID=""

# 3. CanQuit refuses: after Alt+Q and the click the program is still running, asked twice.
if start refused "$REFUSING"; then
    xdotool key --window "$WID" alt+q 2>/dev/null || xdotool key alt+q
    sleep 0.3
    xdotool mousemove --window "$WID" 30 40
    sleep 0.3
    xdotool click 1
    sleep 0.5
    kill -0 "$APID" 2>/dev/null || fail "refused: the program ended"
    [ "$(grep -cxF '   CanQuit refused' "$WORK/refused/trace.txt")" -eq 2 ] ||
        fail "refused: CanQuit was not asked exactly twice"
    grep -qxF 'Application finished' "$WORK/refused/trace.txt" && fail "refused: the application finished"
    kill -9 "$APID" 2>/dev/null
    wait "$APID" 2>/dev/null
    APID=""
fi

on_failure() {
    for n in altq click refused; do
        echo "--- trace of $n:"; cat "$WORK/$n/trace.txt" 2>/dev/null; cat "$WORK/$n/err.txt" 2>/dev/null
    done
}
end_checks "quindle_quit_xvfb: all checks passed on $DISPLAY"
