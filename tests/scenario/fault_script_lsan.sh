#!/bin/sh
# A clean quit of an sdl program in a real (virtual) X server ends with status 0 under the sanitizers too:
# the leak check of `make sanitize` passes over what the display libraries keep until exit, through the one
# suppressions file the Makefile names in LSAN_OPTIONS. This script sets no suppression of its own.
# Usage: sh fault_script_lsan.sh BUILD_DIR SOURCE_DIR
set -u
. "$(dirname "$0")/lib/common.sh"
. "$(dirname "$0")/lib/xvfb.sh"
BUILD=$(cd "${1:-build}" && pwd)
SOURCE=$(cd "${2:-.}" && pwd)
PROG="$BUILD/quindle"
make_work lsan
on_failure() { for f in "$WORK"/err.txt "$WORK"/trace.txt; do [ -f "$f" ] && cat "$f"; done; }
stop() { fail "$@"; end_checks ""; }

[ -x "$PROG" ] || stop "$PROG not built"
require_x_tools
start_xvfb 1024x768 || exit 1
export KAVRO_VIDEO=sdl KAVRO_SCALE=1 KAVROPATH="$WORK/system" KAVRO_TRACE="$WORK/trace.txt"
unset KAVRO_INPUT
cp -r "$BUILD/system" "$WORK/system"

(cd "$WORK" && exec "$PROG" </dev/null >out.txt 2>err.txt) &
APID=$!
find_window "$APID" || stop "no window of the program"
wait_until 10 grep -q 'Application begins' "$WORK/trace.txt"
xdotool windowfocus --sync "$WID" 2>/dev/null || xdotool windowfocus "$WID"
sleep 0.3
xdotool key --window "$WID" alt+q 2>/dev/null || xdotool key alt+q
wait_until 20 eval '! kill -0 "$APID"' || stop "the program did not end after Alt+Q"
wait "$APID"
status=$?
APID=""
grep -q 'LeakSanitizer' "$WORK/err.txt" &&
    fail "a leak report after a clean quit (make sanitize names $SOURCE/tests/scenario/kit_lsan.supp in LSAN_OPTIONS)"
[ $status -eq 0 ] || fail "status $status after a clean quit, not 0"
grep -qx 'Application finished' "$WORK/trace.txt" || fail "no \"Application finished\""
end_checks "PASS: a clean quit in a real window ends with status 0"
