#!/bin/sh
# The gallery's edit-line dialog in a real (virtual) X server, driven by xdotool, so that typed characters
# come the whole way from the keyboard: F3 opens it; the text is selected with Shift+Home and typed over
# (capitals and a blank among them), the integer gets digits (a letter refused) and two steps of the
# lift's up arrow, the real a point and an 'e'; Enter gives the values back. Alt+Q ends the program.
# Usage: sh gallery_editlines_xvfb.sh BUILD_DIR SOURCE_DIR
set -u
. "$(dirname "$0")/lib/common.sh"
BUILD=$(cd "${1:-build}" && pwd)
SOURCE=$(cd "${2:-.}" && pwd)
PROG="$BUILD/gallery"
make_work galleryeditx
. "$(dirname "$0")/lib/xvfb_program.sh"

[ -x "$PROG" ] || { echo "FAIL: $PROG not built"; exit 1; }
xvfb_start "$SOURCE"
program_start "$PROG"

# The dialog starts with "Kavro", 42 and 1,5, the caret at the end of the text. The lift's up arrow is at
# (351, 164), 10 by 9.
key F3
key shift+Home
type_in 60 "Big Top"
key Tab
key BackSpace
key BackSpace
type_in 60 "9x0"
click 355 167
click 355 167
key Tab
key BackSpace BackSpace BackSpace
type_in 60 "3.5e2"
key Return
wait_for 'gallery edit lines ended' || fail "the dialog did not end"
grep -qxF '   gallery edit lines ended 3101' "$TRACE" || fail "the dialog did not end with OK"
grep -qxF '   gallery shows Text: Big Top' "$TRACE" || fail "the text did not come back"
grep -qxF '   gallery shows Integer: 92' "$TRACE" || fail "the integer did not come back"
grep -qxF '   gallery shows Real: 350' "$TRACE" || fail "the real did not come back"

program_quit
on_failure() { echo "--- trace:"; cat "$TRACE"; echo "--- errors:"; cat "$WORK/err.txt"; }
end_checks "gallery_editlines_xvfb: all checks passed on $DISPLAY"
