#!/bin/sh
# A held Enter on the showcase, whose OK button flashes for a tenth of a second at each Enter: distinct
# presses are all played, however fast they come, but the auto-repeats of a held key that come while the
# program is behind are dropped, so that Alt+Q after 300 repeats is seen at once rather than after 300
# flashes. Prints how many of the held key's presses were played and how long Alt+Q waited (a figure for
# people; nothing here is timed).
# Usage: sh fault_sdl_held_key.sh BUILD_DIR SOURCE_DIR
set -u
. "$(dirname "$0")/lib/common.sh"
. "$(dirname "$0")/lib/xvfb.sh"
BUILD=$(cd "${1:-build}" && pwd)
SOURCE=$(cd "${2:-.}" && pwd)
PROG="$BUILD/tests/quindle_showcase"
on_failure() {
    echo "--- standard error:"
    cat "$WORK/presses/err.txt" "$WORK/held/err.txt" 2>/dev/null
    echo "--- end of the traces:"
    tail -n 12 "$WORK/presses/trace.txt" "$WORK/held/trace.txt" 2>/dev/null
}
make_work sdlheld

[ -x "$PROG" ] || { echo "FAIL: $PROG not built"; exit 1; }
require_x_tools

export KAVRO_VIDEO=sdl KAVRO_SCALE=1 KAVROPATH="$BUILD/system"
unset KAVRO_INPUT
use_lsan_suppressions

OK='window command 3101'
# start NAME: runs the showcase in $WORK/NAME on the current server and gives its window the keyboard;
# sets APID, WID and TRACE.
start() {
    TRACE="$WORK/$1/trace.txt"
    mkdir -p "$WORK/$1"
    (cd "$WORK/$1" && KAVRO_TRACE="$TRACE" exec "$PROG" </dev/null >out.txt 2>err.txt) &
    APID=$!
    find_window "$APID" || { fail "$1: no window of the showcase"; return 1; }
    wait_until 20 grep -q 'Application begins' "$TRACE" || { fail "$1: the showcase did not come up"; return 1; }
    xdotool windowfocus --sync "$WID" 2>/dev/null || xdotool windowfocus "$WID"
}
# marked N: F3 posts a command the showcase writes to the trace; once N of them are there, every key sent
# before the Nth F3 has been handled.
marked() { [ "$(count_lines 'application command 4001' "$TRACE")" -ge "$1" ]; }
oks() { count_lines "$OK" "$TRACE"; }
# quit NAME: Alt+Q, then waits up to 90 s for the end; sets T_SEEN to when it ended.
quit() {
    xdotool key alt+q
    if wait_until 90 sh -c "! kill -0 $APID"; then
        T_SEEN=$(date +%s.%N)
        wait "$APID"
        status=$?
        APID=""
        [ "$status" -eq 0 ] || fail "$1: Alt+Q ended the showcase with status $status"
    else
        T_SEEN=$(date +%s.%N)
        fail "$1: Alt+Q was not seen within 90 s"
        kill "$APID" 2>/dev/null
        wait "$APID" 2>/dev/null
        APID=""
    fi
}
seconds() { awk "BEGIN { printf \"%.2f\", $2 - $1 }"; }

# Distinct presses, on a server with the usual auto-repeat, whose keys are never held long enough to repeat.
start_xvfb 1024x768 presses || exit 1
if start presses; then
    # One press: one flash, one OK.
    xdotool key Return F3
    wait_until 20 marked 1 || fail "one press: the mark did not come"
    [ "$(oks)" -eq 1 ] || fail "one press: $(oks) OKs, not 1"
    # Eight presses sent faster than the flashes, the program behind all the while: each one counts. (Apart
    # enough that SDL, which takes a release and a press of one key less than 2 ms apart for a repeat, can
    # tell them apart even when a busy server handles them late.)
    xdotool key --delay 40 Return Return Return Return Return Return Return Return F3
    wait_until 30 marked 2 || fail "distinct presses: the mark did not come"
    [ "$(oks)" -eq 9 ] || fail "distinct presses: $(($(oks) - 1)) OKs, not 8"
    quit presses
fi
stop_xvfb

# Enter held on a server that repeats a held key every millisecond after a tenth of a second: held for
# 0.4 s, it comes about 300 times in 0.3 s. Then Alt+Q.
start_xvfb 1024x768 held -ardelay 100 -arinterval 1 || exit 1
if start held; then
    t0=$(date +%s.%N)
    xdotool keydown Return
    sleep 0.4  # the length of the hold: the storm itself, not a wait for something
    xdotool keyup Return
    t1=$(date +%s.%N)
    quit held
    played=$(oks)
    echo "held Enter: held $(seconds "$t0" "$t1") s, $played presses played; Alt+Q seen $(seconds "$t1" "$T_SEEN") s after the release"
    [ "$played" -ge 1 ] || fail "held key: the press itself was lost"
    # Each flash waits a tenth of a second (to the clock's millisecond), and a repeat that comes while one is
    # queued is dropped: a hold of T seconds plays hardly more than 10 T + 1 presses, and one more left queued
    # at its release. Allow 11 T + 3.
    bound=$(awk "BEGIN { printf \"%d\", ($t1 - $t0) * 11 + 3 }")
    [ "$played" -le "$bound" ] ||
        fail "held key: $played presses played in a hold that leaves room for $bound: its repeats were not dropped"
fi
end_checks "fault_sdl_held_key: distinct presses all played, a held key's repeats dropped on $DISPLAY"
