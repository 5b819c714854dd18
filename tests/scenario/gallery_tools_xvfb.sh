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
make_work gallerytoolsx
. "$(dirname "$0")/lib/xvfb_program.sh"

[ -x "$PROG" ] || { echo "FAIL: $PROG not built"; exit 1; }
xvfb_start "$SOURCE"
# The message log goes to the program's folder: a copy of its own.
mkdir -p "$WORK/app"
cp "$PROG" "$WORK/app/gallery"
program_start "$WORK/app/gallery"

key F6
type_in 80 help
key Return
wait_for 'gallery command "help"' || fail "help did not reach the gallery"
type_in 80 "phases 2"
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
wait_for 'gallery tool window at 10,142' || fail "no tool window"

program_quit

on_failure() { echo "--- trace:"; cat "$TRACE"; echo "--- errors:"; cat "$WORK/err.txt"; }
end_checks "gallery_tools_xvfb: all checks passed on $DISPLAY"
