#!/bin/sh
# The gallery's edit-line dialog run headless as a user would: F3 opens it; text typed over a selection,
# digits typed (a letter refused) and stepped by the integer lift's arrows, a real typed with a point and an
# 'e'; after OK the values window shows what came back. Esc changes nothing; the pull-down's entry opens it
# again with the values of the last OK. The register log lists the new classes at their ids.
# Usage: sh gallery_editlines.sh BUILD_DIR SOURCE_DIR
set -u
. "$(dirname "$0")/lib/common.sh"
BUILD=$(cd "$1" && pwd)
PROG="$BUILD/gallery"
make_work galleryedit

[ -x "$PROG" ] || { echo "FAIL: $PROG is not built"; exit 1; }

# A build folder of our own with a fresh system folder, for the register log.
SYS="$WORK/build/system"
mkdir -p "$SYS"
cp -R "$BUILD/system/." "$SYS/"
rm -f "$SYS/register.log"
BUILD="$WORK/build"

# The dialog lies at (140, 100) and starts with "Kavro", 42 and 1,5; the text line has the focus with the
# caret at its end. The lift's up arrow is at (351, 164), its down arrow at (351, 177), each 10 by 9. OK and
# Cancel answer Enter and Esc. The menu bar's "Gadgets" is at (30, 40), its "Edit lines..." at (150, 60).
# Presses are 30 hundredths apart, so that none of them makes a double click.
run_headless edit "$PROG" "wait 10" "key 0x3D00" "wait 20" \
    "key 0x4700" "key 0x4F00 2" "type Hello world" \
    "key 9" "key 8" "key 8" "type 7a7" \
    "click 355 167" "wait 30" "click 355 167" "wait 30" "click 355 181" "wait 30" \
    "key 9" "key 8" "key 8" "key 8" "type -2.25e3" "wait 5" "shot $WORK/dialog.png" \
    "key 13" "wait 30" "shot $WORK/values.png" \
    "key 0x3D00" "wait 20" "type zzz" "key 27" "wait 30" \
    "click 30 40" "wait 30" "click 150 60" "wait 30" "key 13" "wait 30" \
    "key 0x1000" "wait 5"
[ "$status" -eq 0 ] || { fail "edit: status $status, not 0"; cat "$WORK/edit/err.txt"; }
expect_in_order "$WORK/edit/trace.txt" <<'EXPECTED' || fail "edit: trace"
Application begins...
   gallery edit lines ended 3101
   gallery shows Text: Hello world
   gallery shows Integer: 78
   gallery shows Real: -2250
   gallery edit lines ended 3102
   gallery edit lines ended 3101
   gallery shows Text: Hello world
   gallery shows Integer: 78
   gallery shows Real: -2250
Application finished
  GADGETS...   Closed.
EXPECTED
[ "$(grep -c 'gallery edit lines ended' "$WORK/edit/trace.txt")" -eq 3 ] || fail "edit: not three dialog runs"
[ "$(grep -c 'gallery shows Text' "$WORK/edit/trace.txt")" -eq 2 ] || fail "edit: values shown after Esc"
[ -s "$WORK/dialog.png" ] && [ -s "$WORK/values.png" ] || fail "edit: the shots were not written"
expect_in_order "$SYS/register.log" <<'EXPECTED' || fail "register.log: the new classes missing or out of order"
KAVRO Object Register
0018 - TMenu
0019 - TGauge
001E - TEditLine
001F - TEditReal
0020 - TEditInteger
0022 - TIntegerLift
002C - TApp
EXPECTED

on_failure() { echo "--- trace:"; cat "$WORK/edit/trace.txt"; echo "--- errors:"; cat "$WORK/edit/err.txt"; }
end_checks "gallery_editlines: all checks passed"
