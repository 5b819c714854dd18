#!/bin/sh
# The gallery in a real (virtual) X server through the sdl display device, driven by xdotool: F2 opens the
# dialog, keys and a click change its boxes, Enter gives the values back; the pull-down opens it again and
# a click on Cancel changes nothing; Alt+Q ends the program with status 0.
# Usage: sh gallery_xvfb.sh BUILD_DIR SOURCE_DIR
set -u
. "$(dirname "$0")/lib/common.sh"
BUILD=$(cd "${1:-build}" && pwd)
SOURCE=$(cd "${2:-.}" && pwd)
PROG="$BUILD/gallery"
make_work galleryx
. "$(dirname "$0")/lib/xvfb_program.sh"

[ -x "$PROG" ] || { echo "FAIL: $PROG not built"; exit 1; }
xvfb_start "$SOURCE"
program_start "$PROG"

# The dialog starts with Bold and Medium. F2; Italic by its letter; Large by a click; Enter for OK.
key F2
key i
click 347 248
key Return
wait_for 'gallery dialog ended' || fail "the first dialog did not end"
grep -qxF '   gallery dialog ended 3101' "$TRACE" || fail "the first dialog did not end with OK"
grep -qxF '   gallery values style 3 size 2' "$TRACE" || fail "the values did not come back after OK"

# The pull-down's entry; Underlined by its letter; a click on Cancel.
click 30 40
click 150 40
key u
click 365 301
wait_for 'gallery dialog ended' 2 || fail "the second dialog did not end"
grep -qxF '   gallery dialog ended 3102' "$TRACE" || fail "the second dialog did not end with Cancel"
[ "$(grep -c 'gallery values' "$TRACE")" -eq 1 ] || fail "values came back after Cancel"

program_quit

on_failure() { echo "--- trace:"; cat "$TRACE"; echo "--- errors:"; cat "$WORK/err.txt"; }
end_checks "gallery_xvfb: all checks passed on $DISPLAY"
