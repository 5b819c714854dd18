#!/bin/sh
# The sdl window's picture after thousands of partial presents, some sent at once and some gathered and sent
# later: the program (kit_window_picture) draws, moves the pointer and the drag outlines at random, then reads
# the X server's frame buffer and checks every pixel of its window against its framebuffer composed from
# scratch, after the window was moved partly off the screen and back (what came back into view is exposed
# and must be sent again). Three runs: 16 colours at scale 2, 256 colours at scale 1, true colour at scale 3.
# Usage: sh kit_window_picture_xvfb.sh BUILD_DIR SOURCE_DIR
set -u
. "$(dirname "$0")/lib/common.sh"
. "$(dirname "$0")/lib/xvfb.sh"
BUILD=$(cd "${1:-build}" && pwd)
SOURCE=$(cd "${2:-.}" && pwd)
PROG="$BUILD/tests/kit_window_picture"
make_work sdlpicture

[ -x "$PROG" ] || { echo "FAIL: $PROG not built"; exit 1; }
require_x_tools

start_xvfb 1024x768 || exit 1
export KAVRO_VIDEO=sdl
use_lsan_suppressions

# run COLOURS SCALE SEED
run() {
    rm -f "$WORK/place" "$WORK/place.back" "$WORK/out" "$WORK/err"
    KAVRO_SCALE=$2 "$PROG" "$XFB" "$WORK/place" "$3" 1000 "$1" "$2" >"$WORK/out" 2>"$WORK/err" &
    APID=$!
    placed_window "$1 colours at scale $2" || return
    # Then the pointer moves over the window until the program ends, so that its polls return at once and come
    # faster than pictures are sent.
    (
        i=0
        while kill -0 "$APID" 2>/dev/null; do
            xdotool mousemove $((GX + 5 + i % 150)) $((GY + 5 + i / 150 % 100)) sleep 0.002 \
                mousemove $((GX + 100)) $((GY + 60)) sleep 0.002 2>/dev/null || break
            i=$((i + 7))
        done
    ) &
    MOVER=$!
    # Partly off the screen's top left corner, then back: the server lost what went off.
    if wait_until 20 grep -q '^shown' "$WORK/out"; then
        xdotool windowmove "$WID" $((GX - GW / 2)) $((GY - GH / 3)) sleep 0.3 windowmove "$WID" "$GX" "$GY" sleep 0.3
        : >"$WORK/place.back"
    fi
    wait "$APID"
    status=$?
    APID=""
    kill "$MOVER" 2>/dev/null
    wait "$MOVER" 2>/dev/null
    if [ $status -ne 0 ]; then
        fail "$1 colours at scale $2 (seed $3): status $status"
        cat "$WORK/out" "$WORK/err"
        return
    fi
    grep -q '^0 pixels differ' "$WORK/out" || fail "$1 colours at scale $2: $(tail -n 1 "$WORK/out")"
}

run 16 2 11
run 256 1 12
run 16777216 3 13

[ $failures -eq 0 ] || exit 1
echo "PASS: the window shows the framebuffer exactly after partial presents, in three modes and scales"
