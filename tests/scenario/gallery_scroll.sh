#!/bin/sh
# The gallery's text view and performance window run headless as a user would: F4 opens the text view over
# its 2,000 lines; paging to the last line and back (Shift+PgDn, Shift+PgUp), the down arrow, a drag of the
# thumb, shifted Right arrows and a smaller window by its corner each leave on the screen exactly what a
# full repaint of the same place shows (F4 again brings the open view to the front and paints it whole);
# F5 opens the performance window, which takes a sample each second; Alt+Q ends the program with status 0;
# the register log lists the new classes at their ids.
# Usage: sh gallery_scroll.sh BUILD_DIR SOURCE_DIR
set -u
. "$(dirname "$0")/lib/common.sh"
BUILD=$(cd "$1" && pwd)
PROG="$BUILD/gallery"
make_work galleryscroll

[ -x "$PROG" ] || { echo "FAIL: $PROG is not built"; exit 1; }

# The text view lies at (120, 30), 400 by 320: the text from (127, 58), 372 by 271 pixels (19.4 lines of
# 14), the vertical lift at x = 499..512 from y = 58 (its down arrow at (500, 316)), the window's
# bottom-right corner at (510, 340). Presses are 30 hundredths apart, so that none makes a double click.
# Each check is: a shot, F4 (the whole view painted afresh, and its lines traced), a second shot.
SHOTS="$WORK/shots"
mkdir -p "$SHOTS"
LINES="$WORK/lines.txt"
: >"$LINES"
add() { printf '%s\n' "$@" >>"$LINES"; }
check() { add "wait 5" "shot $SHOTS/$1-scrolled.png" "key 0x3E00" "wait 5" "shot $SHOTS/$1-fresh.png"; }
repeat() { n=$1; shift; i=0; while [ $i -lt "$n" ]; do add "$@"; i=$((i + 1)); done; }

add "wait 10" "key 0x3E00" "wait 20"
# 103 pages reach the end; a few more change nothing.
add "shift 1"; repeat 110 "key 0x5100"; add "shift 0"
check end
add "shift 1"; repeat 110 "key 0x4900"; add "shift 0"
check start
repeat 3 "click 506 322" "wait 30"
check arrow
add "move 505 75" "down" "move 505 175" "up" "wait 30"
check drag
add "shift 1"; repeat 5 "key 0x4D00" "wait 2"; add "shift 0"
check right
add "move 515 345" "down" "move 455 305" "up" "wait 30"
add "shift 1"; repeat 3 "key 0x5100"; add "shift 0"
check smaller
add "key 0x3F00" "wait 250" "key 0x3F00" "wait 5" "key 0x1000" "wait 5"

# A system folder of the run's own, so that its register log is this run's.
SYS="$WORK/build/system"
mkdir -p "$SYS"
cp -R "$BUILD/system/." "$SYS/"
rm -f "$SYS/register.log"
BUILD="$WORK/build"
IFS='
'
# shellcheck disable=SC2046
set -- $(cat "$LINES")
unset IFS
run_headless scroll "$PROG" "$@"
[ "$status" -eq 0 ] || { fail "status $status, not 0"; cat "$WORK/scroll/err.txt"; }
TRACE="$WORK/scroll/trace.txt"
grep -qxF 'Application finished' "$TRACE" || fail "the program did not finish"

# Where the view was at each check: the last page ends with line 2,000; the three arrow presses moved three
# lines; the thumb dragged 100 of its 210 pixels of travel shows 27729 x 100 / 210 = 13204 pixels down.
expect_in_order "$TRACE" <<'EXPECTED' || fail "the text view's lines"
   gallery text view shows lines 1-20
   gallery text view shows lines 1981-2000
   gallery text view shows lines 1-20
   gallery text view shows lines 4-23
   gallery text view shows lines 944-963
   gallery text view shows lines 944-963
EXPECTED
[ "$(grep -c 'gallery text view shows' "$TRACE")" -eq 7 ] || fail "not seven looks at the text view"
grep -q 'gallery text view shows lines 9[0-9][0-9]-9[0-9][0-9]$' "$TRACE" || fail "the smaller view's lines"
# The register knows the frame, the lifts, the scrollers and the viewer at their ids.
expect_in_order "$SYS/register.log" <<'EXPECTED' || fail "register.log: classes missing or out of order"
KAVRO Object Register
000B - TWindowFrameCorner
000C - TWindowIFrame
000D - TStdWindow
001A - TLiftButton
001B - TLift
001C - TScroller
001D - TTextScroller
0023 - TPerfViewer
002C - TApp
EXPECTED
# At least one sample of a second's turns, and a turn or more in it.
grep -Eq 'gallery performance samples [1-9][0-9]* last [1-9][0-9]*$' "$TRACE" || fail "the performance window took no sample"

for name in end start arrow drag right smaller; do
    [ -s "$SHOTS/$name-scrolled.png" ] || { fail "$name: no shot"; continue; }
    cmp -s "$SHOTS/$name-scrolled.png" "$SHOTS/$name-fresh.png" ||
        fail "$name: the scrolled view differs from a full repaint of the same place"
done
# The checks compared something: the shots of different places differ.
cmp -s "$SHOTS/end-scrolled.png" "$SHOTS/start-scrolled.png" && fail "the last page looks like the first"

on_failure() { echo "--- trace:"; cat "$WORK/scroll/trace.txt"; echo "--- errors:"; cat "$WORK/scroll/err.txt"; }
end_checks "gallery_scroll: all checks passed"
