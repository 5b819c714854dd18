#!/bin/sh
# A clean quit of an sdl program in a real (virtual) X server ends with status 0 under the sanitizers too:
# the leak check of `make sanitize` passes over what the display libraries keep until exit, through the one
# suppressions file the Makefile names in LSAN_OPTIONS. This script sets no suppression of its own.
# Usage: sh fault_script_lsan.sh BUILD_DIR SOURCE_DIR
BUILD=$(cd "${1:-build}" && pwd)
SOURCE=$(cd "${2:-.}" && pwd)
PROG="$BUILD/quindle"
WORK=$(mktemp -d /tmp/kavro-lsan-XXXXXX)
XPID=""
APID=""
cleanup() {
    [ -n "$APID" ] && kill -9 "$APID" 2>/dev/null
    [ -n "$XPID" ] && kill "$XPID" 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; for f in "$WORK"/err.txt "$WORK"/trace.txt; do [ -f "$f" ] && cat "$f"; done; exit 1; }

[ -x "$PROG" ] || fail "$PROG not built"
command -v Xvfb >/dev/null || fail "Xvfb missing (scripts/install-deps)"
command -v xdotool >/dev/null || fail "xdotool missing (scripts/install-deps)"

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$WORK/display" 2>"$WORK/xvfb.log" &
XPID=$!
i=0
while [ ! -s "$WORK/display" ] && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
[ -s "$WORK/display" ] || fail "Xvfb did not start"
DISPLAY=":$(cat "$WORK/display")"
export DISPLAY KAVRO_VIDEO=sdl KAVRO_SCALE=1 KAVROPATH="$WORK/system" KAVRO_TRACE="$WORK/trace.txt"
unset KAVRO_INPUT
cp -r "$BUILD/system" "$WORK/system"

(cd "$WORK" && exec "$PROG" </dev/null >out.txt 2>err.txt) &
APID=$!
WID=$(timeout 20 xdotool search --sync --pid "$APID" 2>/dev/null | head -n 1)
[ -n "$WID" ] || fail "no window of the program"
i=0
while ! grep -q 'Application begins' "$WORK/trace.txt" 2>/dev/null && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
xdotool windowfocus --sync "$WID" 2>/dev/null || xdotool windowfocus "$WID"
sleep 0.3
xdotool key --window "$WID" alt+q 2>/dev/null || xdotool key alt+q
i=0
while kill -0 "$APID" 2>/dev/null && [ $i -lt 200 ]; do sleep 0.1; i=$((i + 1)); done
kill -0 "$APID" 2>/dev/null && fail "the program did not end after Alt+Q"
wait "$APID"
status=$?
APID=""
grep -q 'LeakSanitizer' "$WORK/err.txt" &&
    fail "a leak report after a clean quit (make sanitize names $SOURCE/tests/scenario/kit_lsan.supp in LSAN_OPTIONS)"
[ $status -eq 0 ] || fail "status $status after a clean quit, not 0"
grep -qx 'Application finished' "$WORK/trace.txt" || fail "no \"Application finished\""
echo "PASS: a clean quit in a real window ends with status 0"
