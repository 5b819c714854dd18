#!/bin/sh
# The gallery's tools in a real (virtual) X server through the sdl display device, driven by xdotool: F6
# opens the command window, help and phases 2 are typed and answered, F7 runs the colour editor, a click
# in its plane and Enter set a colour, F8 opens a tool window; Alt+Q ends the program with status 0.
# Usage: sh gallery_tools_xvfb.sh BUILD_DIR SOURCE_DIR
set -u
. "$(dirname "$0")/lib/common.sh"
BUILD=$(cd "${1:-build}" && pwd)
SOURCE=$(cd "${2:-.}" && pwd)
PROG="$BUILD/gallery"
XPID=""
APID=""
on_exit() {
    [ -n "$APID" ] && kill -9 "$APID" 2>/dev/null
    [ -n "$XPID" ] && kill "$XPID" 2>/dev/null
}
make_work gallerytoolsx

[ -x "$PROG" ] || { echo "FAIL: $PROG not built"; exit 1; }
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
LSAN_OPTIONS="suppressions=$SOURCE/tests/scenario/kit_lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export LSAN_OPTIONS
TRACE="$WORK/trace.txt"
# The message log goes to the program's folder: a copy of its own.
mkdir -p "$WORK/app"
cp "$PROG" "$WORK/app/gallery"

# wait_for TEXT: waits up to 10 s for a trace line holding TEXT, as often as COUNT says (default 1).
wait_for() {
    n=0
    while [ "$(grep -c "$1" "$TRACE" 2>/dev/null)" -lt "${2:-1}" ] && [ $n -lt 100 ]; do sleep 0.1; n=$((n + 1)); done
    [ "$(grep -c "$1" "$TRACE" 2>/dev/null)" -ge "${2:-1}" ]
}
key() { xdotool key --window "$WID" "$@" 2>/dev/null || xdotool key "$@"; sleep 0.3; }
click() {
    xdotool mousemove --window "$WID" "$1" "$2"
    sleep 0.3
    xdotool click 1
    sleep 0.4
}

(cd "$WORK" && KAVRO_TRACE="$TRACE" exec "$WORK/app/gallery" </dev/null >out.txt 2>err.txt) &
APID=$!
WID=$(timeout 20 xdotool search --sync --pid "$APID" 2>/dev/null | head -n 1)
[ -n "$WID" ] || { echo "FAIL: no window of the program"; cat "$WORK/err.txt"; exit 1; }
wait_for 'Application begins' || fail "the program did not reach its main loop"
xdotool windowfocus --sync "$WID" 2>/dev/null || xdotool windowfocus "$WID"
sleep 0.3

key F6
xdotool type --window "$WID" --delay 80 help 2>/dev/null || xdotool type --delay 80 help
key Return
wait_for 'gallery command "help"' || fail "help did not reach the gallery"
xdotool type --window "$WID" --delay 80 "phases 2" 2>/dev/null || xdotool type --delay 80 "phases 2"
key Return
wait_for 'gallery command "phases 2"' || fail "phases 2 did not reach the gallery"
n=0
while ! grep -qxF 'phases: 2 done' "$WORK/app/SPY.LOG" 2>/dev/null && [ $n -lt 100 ]; do sleep 0.1; n=$((n + 1)); done
grep -qxF 'phases: 2 done' "$WORK/app/SPY.LOG" || fail "the phases did not end"
grep -qxF '>> help' "$WORK/app/SPY.LOG" || fail "no echo of help in the log"

# The colour editor at (190, 90), its plane at (200, 200).
key F7
sleep 0.5
click 266 265
key Return
wait_for 'gallery colour editor ended' || fail "the colour editor did not end"
grep -q 'gallery colour editor ended 3101: red 79 green 159 blue 160' "$TRACE" || fail "the colour was not set"
key F8
wait_for 'gallery tool window at 10,10' || fail "no tool window"

key alt+q
i=0
while kill -0 "$APID" 2>/dev/null && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
if kill -0 "$APID" 2>/dev/null; then
    fail "Alt+Q did not end the program"
else
    wait "$APID"
    status=$?
    APID=""
    [ "$status" -eq 0 ] || { fail "status $status, not 0"; cat "$WORK/err.txt"; }
fi
grep -qxF 'Application finished' "$TRACE" || fail "no \"Application finished\""

on_failure() { echo "--- trace:"; cat "$TRACE"; echo "--- errors:"; cat "$WORK/err.txt"; }
end_checks "gallery_tools_xvfb: all checks passed on $DISPLAY"
