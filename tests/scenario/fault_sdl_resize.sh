#!/bin/sh
# The sdl window resized from outside (as a tiling window manager or `xdotool windowsize` does): wherever the
# window shows a picture pixel, a click there comes to the program as that pixel, and the pointer warped to a
# pixel lands where that pixel is shown. The probe's picture names each pixel by its colour, so the test
# reads what the screen shows and needs no knowledge of how the picture is placed.
# Usage: sh fault_sdl_resize.sh BUILD_DIR SOURCE_DIR
set -u
. "$(dirname "$0")/lib/common.sh"
. "$(dirname "$0")/lib/xvfb.sh"
BUILD=$(cd "${1:-build}" && pwd)
SOURCE=$(cd "${2:-.}" && pwd)
PROBE="$BUILD/tests/kit_map_probe"
on_failure() {
    echo "--- probe output:"
    cat "$WORK/out" "$WORK/err" 2>/dev/null
}
make_work sdlresize

[ -x "$PROBE" ] || { echo "FAIL: $PROBE not built"; exit 1; }
require_x_tools

start_xvfb 1024x768 || exit 1
export KAVRO_VIDEO=sdl KAVRO_SCALE=1
use_lsan_suppressions

"$PROBE" 100 >"$WORK/out" 2>"$WORK/err" &
APID=$!
find_window "$APID" || { echo "FAIL: no window of the probe"; on_failure; exit 1; }
wait_until 20 grep -q '^ready' "$WORK/out" || { echo "FAIL: the probe did not show its picture"; exit 1; }
# The top left corner of the screen, so that every size tried lies wholly on it.
xdotool windowmove "$WID" 0 0
at_origin() { geometry "$WID" && [ "$GX" -eq 0 ] && [ "$GY" -eq 0 ]; }
wait_until 10 at_origin || { echo "FAIL: the window did not move to 0,0"; exit 1; }

# decode "R G B": sets PX and PY to the picture pixel the colour names; fails for a colour outside the picture.
decode() {
    [ "$3" -ge 128 ] || return 1
    PX=$((($3 - 128) * 256 + $1))
    PY=$2
}

# shown_at WX WY: sets SHOWN to the colour the window shows at its own point (WX, WY).
shown_at() { SHOWN=$(screen_pixel $((GX + $1)) $((GY + $2))); }

# check_click WX WY: when the window shows a picture pixel at (WX, WY), a click there must come as that pixel.
# A click answered while the picture was being shown anew is tried again. Counts the points that showed
# the picture in PICTURE.
check_click() {
    tries=0
    while [ $tries -lt 3 ]; do
        tries=$((tries + 1))
        shown_at "$1" "$2"
        before=$SHOWN
        downs=$(count_lines '^down ' "$WORK/out")
        xdotool mousemove --window "$WID" "$1" "$2" click 1
        wait_until 10 more_lines '^down ' "$WORK/out" "$downs" || { fail "$SIZE: no press at $1,$2"; return; }
        got=$(grep '^down ' "$WORK/out" | tail -n 1 | cut -d' ' -f2-)
        shown_at "$1" "$2"
        [ "$SHOWN" = "$before" ] || continue  # the picture changed under the click: once more
        # shellcheck disable=SC2086
        decode $SHOWN || return 0  # not the picture (a border around it): nothing to compare
        PICTURE=$((PICTURE + 1))
        [ "$got" = "$PX $PY" ] || fail "$SIZE: the window shows pixel $PX,$PY at $1,$2 but the press came at $got"
        return
    done
    fail "$SIZE: the picture at $1,$2 kept changing"
}

# check_warp: the key w makes the probe warp the pointer to (150, 100); the screen must show that pixel
# under the pointer.
check_warp() {
    warps=$(count_lines '^warped' "$WORK/out")
    xdotool windowfocus --sync "$WID" 2>/dev/null || xdotool windowfocus "$WID"
    xdotool key w
    wait_until 10 more_lines '^warped' "$WORK/out" "$warps" || { fail "$SIZE: the key w did not come"; return; }
    eval "$(xdotool getmouselocation --shell)"
    # shellcheck disable=SC2046
    if decode $(screen_pixel "$X" "$Y"); then
        [ "$PX $PY" = "150 100" ] || fail "$SIZE: warped to 150,100 but the pointer is on pixel $PX,$PY"
    else
        fail "$SIZE: warped to 150,100 but the pointer is off the picture at $X,$Y"
    fi
}

# The window at the size it opened with, then sizes larger (room for a larger scale, with borders), an
# exact double, one wider than tall, and one smaller than the picture.
for SIZE in 320x200 1000x700 640x400 700x260 250x150; do
    W=${SIZE%x*}
    H=${SIZE#*x}
    xdotool windowsize "$WID" "$W" "$H"
    wait_until 10 size_is "$WID" "$W" "$H" || { fail "$SIZE: the window did not take the size"; continue; }
    PICTURE=0
    # The middle, points around it, points near the corners, the corner itself.
    for point in "$((W / 2)) $((H / 2))" "$((W * 3 / 8)) $((H * 3 / 8))" "$((W * 5 / 8)) $((H * 5 / 8))" \
        "$((W * 3 / 8)) $((H * 5 / 8))" "$((W * 5 / 8)) $((H * 3 / 8))" "$((W / 8)) $((H / 8))" \
        "$((W * 7 / 8)) $((H * 7 / 8))" "3 3"; do
        # shellcheck disable=SC2086
        check_click $point
    done
    [ "$PICTURE" -ge 5 ] || fail "$SIZE: only $PICTURE of 8 points showed the picture"
    check_warp
done

xdotool windowfocus --sync "$WID" 2>/dev/null || xdotool windowfocus "$WID"
xdotool key q
wait_until 20 sh -c "! kill -0 $APID" || fail "the probe did not end on q"
wait "$APID"
status=$?
APID=""
[ "$status" -eq 0 ] || fail "the probe ended with status $status"
end_checks "fault_sdl_resize: the picture and the pointer agree at every size on $DISPLAY"
