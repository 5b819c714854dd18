#!/bin/sh
# The kit's cursors as the X server's own pointer over the sdl window: the program (kit_system_cursor) moves
# the X pointer onto its picture and checks that the window shows the picture without the cursor and that the
# server's cursor (its pixels and hot spot, read through XFixes) put over it at the pointer gives the kit's
# shot exactly, for the arrow, the text beam, a rubber band and a hidden cursor; and that its warps move the
# pointer only while it is over the window. True colour at scale 1, 16 colours at scale 2, and with
# KAVRO_CURSOR=drawn the cursor in the window's picture and none of the server's.
# Usage: sh kit_system_cursor_xvfb.sh BUILD_DIR SOURCE_DIR
set -u
. "$(dirname "$0")/lib/common.sh"
. "$(dirname "$0")/lib/xvfb.sh"
BUILD=$(cd "${1:-build}" && pwd)
SOURCE=$(cd "${2:-.}" && pwd)
PROG="$BUILD/tests/kit_system_cursor"
make_work syscursor

[ -x "$PROG" ] || { echo "FAIL: $PROG not built (libxfixes-dev missing? scripts/install-deps)"; exit 1; }
require_x_tools

start_xvfb 1024x768 || exit 1
export KAVRO_VIDEO=sdl
use_lsan_suppressions

# run COLOURS SCALE CURSOR
run() {
    rm -f "$WORK/place" "$WORK/out" "$WORK/err"
    KAVRO_SCALE=$2 KAVRO_CURSOR=$3 "$PROG" "$WORK/place" "$1" "$2" "$3" >"$WORK/out" 2>"$WORK/err" &
    APID=$!
    placed_window "$1 colours at scale $2" || return
    wait "$APID"
    status=$?
    APID=""
    if [ $status -ne 0 ]; then
        fail "$1 colours at scale $2, KAVRO_CURSOR=$3: status $status"
        grep -v '^ok' "$WORK/out"
        cat "$WORK/err"
    fi
}

run 16777216 1 system
run 16 2 system
run 16777216 1 drawn

[ $failures -eq 0 ] || exit 1
echo "PASS: the X server's pointer is the kit's cursor, pixel for pixel and hot spot, at scales 1 and 2"
