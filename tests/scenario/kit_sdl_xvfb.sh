#!/bin/sh
# The sdl display device in a real (virtual) X server: a real key press and a real click, sent with xdotool,
# come back as kit events. Usage: sh kit_sdl_xvfb.sh BUILD_DIR SOURCE_DIR
BUILD=${1:-build}
SOURCE=${2:-.}
PROBE="$BUILD/tests/kit_probe"
WORK=$(mktemp -d)
XPID=""
PPID_=""
cleanup() {
    [ -n "$PPID_" ] && kill "$PPID_" 2>/dev/null
    [ -n "$XPID" ] && kill "$XPID" 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; echo "--- probe output"; cat "$WORK/out" 2>/dev/null; cat "$WORK/err" 2>/dev/null; exit 1; }

[ -x "$PROBE" ] || fail "$PROBE not built"
command -v Xvfb >/dev/null || fail "Xvfb missing (scripts/install-deps)"
command -v xdotool >/dev/null || fail "xdotool missing (scripts/install-deps)"

# Xvfb picks a free display itself and writes its number, so parallel runs never collide.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$WORK/display" 2>"$WORK/xvfb.log" &
XPID=$!
i=0
while [ ! -s "$WORK/display" ] && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
[ -s "$WORK/display" ] || fail "Xvfb did not start"
DISPLAY=":$(cat "$WORK/display")"
export DISPLAY
export KAVRO_VIDEO=sdl KAVRO_SCALE=1
# Under the sanitizers: SDL's D-Bus library keeps a buffer until exit, which is not ours.
use_lsan_suppressions

"$PROBE" events 30 >"$WORK/out" 2>"$WORK/err" &
PPID_=$!
i=0
while ! grep -q '^ready' "$WORK/out" 2>/dev/null && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
grep -q '^ready' "$WORK/out" || fail "the probe did not open its window"

WID=$(xdotool search --sync --name '^kitprobe$' | head -n 1)
[ -n "$WID" ] || fail "no window titled kitprobe"
xdotool windowfocus --sync "$WID" 2>/dev/null || xdotool windowfocus "$WID"
sleep 0.3
xdotool key --delay 50 a alt+q F5 shift+Tab
sleep 0.3
xdotool mousemove --window "$WID" 50 40
sleep 0.2
xdotool click 1

i=0
while kill -0 "$PPID_" 2>/dev/null && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
wait "$PPID_"
status=$?
PPID_=""
[ $status -eq 0 ] || fail "the probe ended with status $status"

for want in "key 0x061" "key 0x110" "key 0x13f" "key 0x10f" "left-down 50 40" "left-up 50 40"; do
    grep -q "^$want" "$WORK/out" || fail "missing \"$want\""
done
grep -q '^key 0x071' "$WORK/out" && fail "Alt+Q also came as the letter q"
cat "$WORK/out"
echo "PASS: key and click read back through the sdl device on $DISPLAY"
