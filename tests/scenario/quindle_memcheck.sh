#!/bin/sh
# Headless Quindle runs under valgrind's memcheck (quit by Alt+Q, and by a click on Quit after opening
# nothing else), and the showcase program with its window and pull-downs worked, moved, resized, closed
# and quit with two pull-downs open, and its modal question answered twice: no memory error, and no block
# lost, definitely, indirectly or possibly.
# Usage: sh quindle_memcheck.sh BUILD_DIR SOURCE_DIR
set -u
. "$(dirname "$0")/lib/common.sh"
BUILD=$(cd "$1" && pwd)
PROG="$BUILD/quindle"
SHOWCASE="$BUILD/tests/quindle_showcase"
make_work memcheck

[ -x "$PROG" ] || { echo "FAIL: $PROG is not built"; exit 1; }
[ -x "$SHOWCASE" ] || { echo "FAIL: $SHOWCASE is not built"; exit 1; }
# A sanitizer build checks memory itself, and its run-time cannot run under valgrind.
if grep -qa '__asan_init' "$PROG"; then
    echo "quindle_memcheck: $PROG is a sanitizer build, which does this checking itself; memcheck not run"
    exit 0
fi
command -v valgrind >/dev/null || { echo "FAIL: valgrind missing (scripts/install-deps)"; exit 1; }

# Every program runs under memcheck, which ends with status 99 on an error or on a block lost.
run_with() {
    valgrind --tool=memcheck --leak-check=full --show-leak-kinds=definite,indirect,possible \
        --errors-for-leak-kinds=definite,indirect,possible --error-exitcode=99 "$@"
}

# memcheck NAME PROGRAM SCRIPT-LINES...
memcheck() {
    name=$1
    run_headless "$@"
    [ "$status" -eq 0 ] || { fail "$name: status $status under memcheck"; grep '^==' "$WORK/$name/err.txt" | head -60; }
    grep -q 'ERROR SUMMARY: 0 errors' "$WORK/$name/err.txt" || fail "$name: memcheck reports errors"
    grep -qxF 'Application finished' "$WORK/$name/trace.txt" || fail "$name: the run did not finish normally"
}

memcheck altq "$PROG" "wait 5" "shot $WORK/altq/start.png" "key 0x1000" "wait 5"
memcheck click "$PROG" "wait 5" "move 30 40" "wait 5" "click 30 40" "wait 5"
# Presses 30 hundredths apart (no double clicks): OK, F3, File > More > Innermost, the title bar dragged, the
# bottom-right corner dragged, Alt+F3, File > More again, and Alt+Q with both pull-downs open.
memcheck showcase "$SHOWCASE" "wait 10" "click 220 240" "wait 30" "key 0x3D00" "wait 30" "click 30 40" \
    "wait 30" "click 120 106" "wait 30" "click 200 106" "wait 30" "move 300 132" "down" "move 350 200" "up" \
    "wait 30" "move 516 333" "down" "move 540 350" "up" "wait 30" "key 0x6A00" "wait 30" "click 30 40" \
    "wait 30" "click 120 106" "wait 30" "key 0x1000" "wait 5"
# The modal question made, answered and destroyed twice, once by a key and once by a click.
memcheck question "$SHOWCASE" "wait 10" "key 0x1E00" "wait 30" "type Y" "wait 30" "key 0x1E00" "wait 30" \
    "key 0x1000" "wait 30" "click 390 235" "wait 30" "key 0x1000" "wait 5"

end_checks "quindle_memcheck: no memory error and no leak in any run"
