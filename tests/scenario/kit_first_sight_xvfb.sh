#!/bin/sh
# The sdl window shows its first picture from the moment it is mapped: read back at once by another client
# (kit_first_sight) as the showcase's window appears, it is not black (the server's root below it), at scale
# 1 and at scale 2.
# Usage: sh kit_first_sight_xvfb.sh BUILD_DIR SOURCE_DIR
set -u
. "$(dirname "$0")/lib/common.sh"
. "$(dirname "$0")/lib/xvfb.sh"
BUILD=$(cd "${1:-build}" && pwd)
SOURCE=$(cd "${2:-.}" && pwd)
make_work firstsight

for p in kit_first_sight quindle_showcase; do
    [ -x "$BUILD/tests/$p" ] || { echo "FAIL: $BUILD/tests/$p not built"; exit 1; }
done
require_x_tools

start_xvfb 1600x1200 || exit 1
export KAVRO_VIDEO=sdl KAVROPATH="$BUILD/system"
use_lsan_suppressions

# run SCALE
run() {
    if ! KAVRO_SCALE=$1 "$BUILD/tests/kit_first_sight" "$BUILD/tests/quindle_showcase" >"$WORK/out" 2>"$WORK/err"; then
        fail "scale $1: no window read"
        cat "$WORK/err"
        return
    fi
    # "lit N of AREA": the showcase's first picture has its menu bar and window lit (a sixth of it); a black
    # one hardly a pixel.
    set -- "$1" $(grep '^lit ' "$WORK/out")
    [ $# -eq 5 ] && [ $(($3 * 100)) -gt "$5" ] || fail "scale $1: the window showed black when mapped ($*)"
}

run 1
run 2

[ $failures -eq 0 ] || exit 1
