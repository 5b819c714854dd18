#!/bin/sh
# KAVRO_SCALE larger than the screen: Quindle's 640 x 480 picture is shown at the largest scale that fits,
# said in one line on standard error; a scale that fits is taken silently. The window lies wholly on the
# screen and its menu bar answers a click on "Quit" where it is drawn.
# Usage: sh fault_sdl_scale.sh BUILD_DIR SOURCE_DIR
set -u
. "$(dirname "$0")/lib/common.sh"
. "$(dirname "$0")/lib/xvfb.sh"
BUILD=$(cd "${1:-build}" && pwd)
SOURCE=$(cd "${2:-.}" && pwd)
PROG="$BUILD/quindle"
make_work sdlscale

[ -x "$PROG" ] || { echo "FAIL: $PROG not built"; exit 1; }
require_x_tools
export KAVRO_VIDEO=sdl KAVROPATH="$BUILD/system"
unset KAVRO_INPUT
use_lsan_suppressions

# screen, KAVRO_SCALE, the scale shown, whether it is said on standard error
for case in "1024x768 3 1 said" "1280x1024 3 2 said" "1920x1080 8 2 said" "1280x1024 2 2 silent" \
    "1024x768 1 1 silent"; do
    # shellcheck disable=SC2086
    set -- $case
    SCREEN=$1
    SCALE=$3
    NAME="$1-at-$2"
    DIR="$WORK/$NAME"
    before=$failures
    mkdir -p "$DIR"
    start_xvfb "$SCREEN" "$NAME" || { fail "$NAME: no X server"; continue; }
    (cd "$DIR" && KAVRO_SCALE=$2 KAVRO_TRACE="$DIR/trace.txt" exec "$PROG" </dev/null >out.txt 2>err.txt) &
    APID=$!
    if find_window "$APID" && wait_until 20 grep -q 'Application begins' "$DIR/trace.txt"; then
        W=$((640 * SCALE))
        H=$((480 * SCALE))
        wait_until 10 size_is "$WID" "$W" "$H" || fail "$NAME: the window is ${GW}x$GH, not ${W}x$H"
        SW=${SCREEN%x*}
        SH=${SCREEN#*x}
        [ "$GX" -ge 0 ] && [ "$GY" -ge 0 ] && [ $((GX + GW)) -le "$SW" ] && [ $((GY + GH)) -le "$SH" ] ||
            fail "$NAME: the window at $GX,$GY (${GW}x$GH) is not wholly on the $SCREEN screen"
        said=$(count_lines 'KAVRO_SCALE' "$DIR/err.txt")
        if [ "$4" = said ]; then
            [ "$said" -eq 1 ] || fail "$NAME: $said lines about KAVRO_SCALE, not one"
            grep 'KAVRO_SCALE' "$DIR/err.txt" | grep -q "KAVRO_SCALE $2 .*scale $SCALE" ||
                fail "$NAME: the line does not name KAVRO_SCALE $2 and the scale $SCALE"
        else
            [ "$said" -eq 0 ] || fail "$NAME: a scale that fits was talked about"
        fi
        # "Quit" lies 26 pixels below the menu bar's title at 5, 5 of the picture.
        xdotool mousemove --window "$WID" $((30 * SCALE + SCALE / 2)) $((40 * SCALE + SCALE / 2))
        wait_until 10 sh -c "xdotool getmouselocation | grep -q 'window:$WID'" || true
        xdotool click 1
        if wait_until 10 sh -c "! kill -0 $APID"; then
            wait "$APID"
            status=$?
            APID=""
            [ "$status" -eq 0 ] || fail "$NAME: the click on Quit ended it with status $status"
        else
            fail "$NAME: a click on Quit did not end it"
        fi
    else
        fail "$NAME: the program did not come up"
    fi
    [ -n "$APID" ] && kill "$APID" 2>/dev/null && wait "$APID" 2>/dev/null
    APID=""
    [ "$failures" -ne "$before" ] && { echo "--- $NAME:"; cat "$DIR/err.txt"; }
    stop_xvfb
done
end_checks "fault_sdl_scale: every scale shown fits its screen"
