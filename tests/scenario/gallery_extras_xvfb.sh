#!/bin/sh
# The gallery's Extras in a real (virtual) X server through the sdl display device, as a user works them
# with xdotool: the list box takes a click, the wheel, a double click and Down; the Question takes a
# lower-case 'y'; the file dialog goes into a typed folder and chooses a typed file, and the message box
# after it takes Enter. Alt+Q ends the program with status 0.
# Usage: sh gallery_extras_xvfb.sh BUILD_DIR SOURCE_DIR
set -u
. "$(dirname "$0")/lib/common.sh"
BUILD=$(cd "${1:-build}" && pwd)
SOURCE=$(cd "${2:-.}" && pwd)
PROG="$BUILD/gallery"
make_work galleryextrasx
. "$(dirname "$0")/lib/xvfb_program.sh"

[ -x "$PROG" ] || { echo "FAIL: $PROG not built"; exit 1; }
mkdir -p "$WORK/notes"
: >"$WORK/notes/book.log"
xvfb_start "$SOURCE"
program_start "$PROG"

# Extras is at (30, 120) on the menu bar; its entries open beside it, 20 pixels apart from y = 120.
extras() { click 30 120; click 150 "$1"; }

extras 120
wait_for 'gallery list box of 3000 entries' || fail "the list box did not open"
# The list's lines are 15 pixels high from y = 104 on the screen, at the window's place (120, 70).
click 200 111
wait_for 'gallery list selected 0' || fail "a click on the first line did not select it"
xdotool mousemove --window "$WID" 250 200
sleep 0.2
xdotool click 5; sleep 0.2; xdotool click 5; sleep 0.4
click 200 111
wait_for 'gallery list selected 6' || fail "two notches of the wheel did not scroll the list by six lines"
xdotool click --repeat 2 --delay 80 1
sleep 0.4
wait_for 'gallery list chose 6' || fail "a double click did not choose the line"
key Down
wait_for 'gallery list selected 7' || fail "Down did not select the next line"

extras 160
sleep 0.3
key y
wait_for 'gallery message box ended 3103' || fail "'y' did not answer the Question with Yes"

extras 220
sleep 0.3
type_in 30 notes
key Return
type_in 30 book.log
key Return
wait_for "gallery file chosen $WORK/notes/book.log" || fail "the file dialog did not choose notes/book.log"
key Return

program_quit
on_failure() { echo "--- trace:"; cat "$TRACE"; echo "--- errors:"; cat "$WORK/err.txt"; }
end_checks "gallery_extras_xvfb: all checks passed on $DISPLAY"
