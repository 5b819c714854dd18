#!/bin/sh
# The gallery's text view scrolled by the mouse wheel, headless: F4 opens the view over its 2,000 lines; with
# the pointer over the text each notch down moves it three lines and each notch up three back, a notch over
# its lift does the same, and the wheel across moves it three columns a notch. After each turn of the wheel
# a repaint of the whole screen changes nothing (the script's check), and F4 (which brings the open view to
# the front and paints it whole) tells the lines shown in the trace. Alt+Q ends with status 0.
# Usage: sh gallery_wheel.sh BUILD_DIR SOURCE_DIR
set -u
. "$(dirname "$0")/lib/common.sh"
BUILD=$(cd "$1" && pwd)
PROG="$BUILD/gallery"
make_work gallerywheel

[ -x "$PROG" ] || { echo "FAIL: $PROG is not built"; exit 1; }

# The text view's text from (127, 58), 372 by 271 pixels; its vertical lift at x = 499..512 from y = 58.
SHOTS="$WORK/shots"
mkdir -p "$SHOTS"
run_headless wheel "$PROG" \
    "wait 10" "key 0x3E00" "wait 20" \
    "move 300 200" "wheel 1" "wait 5" "check" "wheel 1" "wait 5" "check" "key 0x3E00" "wait 5" \
    "wheel -1" "wait 5" "check" "key 0x3E00" "wait 5" \
    "move 505 150" "wheel 1" "wait 5" "check" "key 0x3E00" "wait 5" \
    "move 300 200" "hwheel 2" "wait 5" "check" "shot $SHOTS/across.png" "key 0x3E00" "wait 5" \
    "shot $SHOTS/across-fresh.png" "hwheel -2" "wheel -100" "wait 5" "check" "key 0x3E00" "wait 5" \
    "key 0x1000" "wait 5"
[ "$status" -eq 0 ] || { fail "status $status, not 0"; cat "$WORK/wheel/err.txt"; }
TRACE="$WORK/wheel/trace.txt"
grep -qxF 'Application finished' "$TRACE" || fail "the program did not finish"
expect_in_order "$TRACE" <<'EXPECTED' || fail "the text view's lines"
   gallery text view shows lines 1-20
   gallery text view shows lines 7-26
   gallery text view shows lines 4-23
   gallery text view shows lines 7-26
   gallery text view shows lines 7-26
   gallery text view shows lines 1-20
EXPECTED
[ "$(grep -c 'gallery text view shows' "$TRACE")" -eq 6 ] || fail "not six looks at the text view"
cmp -s "$SHOTS/across.png" "$SHOTS/across-fresh.png" || fail "the view scrolled across differs from a full repaint"

on_failure() { echo "--- trace:"; cat "$WORK/wheel/trace.txt"; echo "--- errors:"; cat "$WORK/wheel/err.txt"; }
end_checks "gallery_wheel: all checks passed"
