#!/bin/sh
# The gallery's text view in a real (virtual) X server through the sdl display device, scrolled by the mouse
# wheel as xdotool turns it (buttons 4 and 5): F4 opens the view; two notches down over the text move it six
# lines, one up three back. Each time the picture on the server's screen is the same before and after F4,
# which brings the open view to the front, paints it whole and tells the lines shown in the trace. Alt+Q
# ends the program with status 0.
# Usage: sh gallery_wheel_xvfb.sh BUILD_DIR SOURCE_DIR
set -u
. "$(dirname "$0")/lib/common.sh"
BUILD=$(cd "${1:-build}" && pwd)
SOURCE=$(cd "${2:-.}" && pwd)
PROG="$BUILD/gallery"
make_work gallerywheelx
. "$(dirname "$0")/lib/xvfb_program.sh"

[ -x "$PROG" ] || { echo "FAIL: $PROG not built"; exit 1; }
xvfb_start "$SOURCE"
program_start "$PROG"

# The text of the view lies from (127, 58), 372 by 271 pixels, in the window.
key F4
wait_for 'gallery text view shows lines 1-20' || fail "the text view did not open"
xdotool mousemove --window "$WID" 300 200
sleep 0.3

# notches BUTTON COUNT LOOKS LINES: COUNT turns of the wheel by BUTTON, then the screen before and after F4,
# the LOOKSth look at the view, which must show LINES.
notches() {
    i=0
    while [ $i -lt "$2" ]; do xdotool click "$1"; sleep 0.2; i=$((i + 1)); done
    sleep 0.5
    cp "$XFB" "$WORK/before-$3"
    key F4
    wait_for 'gallery text view shows' "$3" || fail "F4 did not look at the view"
    sleep 0.5
    tail -n 1 "$TRACE" | grep -qxF "   gallery text view shows lines $4" ||
        fail "after $2 notches by button $1 the view shows $(tail -n 1 "$TRACE"), not lines $4"
    cmp -s "$XFB" "$WORK/before-$3" || fail "after $2 notches by button $1 a full repaint changed the picture"
}
notches 5 2 2 7-26
notches 4 1 3 4-23
# The comparisons saw something: the screen at different lines differs.
cmp -s "$WORK/before-2" "$WORK/before-3" && fail "the screen looks the same at lines 7-26 and 4-23"

program_quit
on_failure() { echo "--- trace:"; cat "$TRACE"; echo "--- errors:"; cat "$WORK/err.txt"; }
end_checks "gallery_wheel_xvfb: all checks passed on $DISPLAY"
