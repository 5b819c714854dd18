#!/bin/sh
# Headless gallery runs under valgrind's memcheck that open and close the dialog twice, ended once by OK
# and once by Cancel (by keys, and by the pull-down and clicks), so that the values window is made and
# filled again, and that edit in the edit-line dialog: no memory error, and no block lost, definitely,
# indirectly or possibly.
# Usage: sh gallery_memcheck.sh BUILD_DIR SOURCE_DIR
set -u
. "$(dirname "$0")/lib/common.sh"
BUILD=$(cd "$1" && pwd)
PROG="$BUILD/gallery"
make_work gallerymem

[ -x "$PROG" ] || { echo "FAIL: $PROG is not built"; exit 1; }
# A sanitizer build checks memory itself, and its run-time cannot run under valgrind.
if grep -qa '__asan_init' "$PROG"; then
    echo "gallery_memcheck: $PROG is a sanitizer build, which does this checking itself; memcheck not run"
    exit 0
fi
command -v valgrind >/dev/null || { echo "FAIL: valgrind missing (scripts/install-deps)"; exit 1; }

run_with() {
    valgrind --tool=memcheck --leak-check=full --show-leak-kinds=definite,indirect,possible \
        --errors-for-leak-kinds=definite,indirect,possible --error-exitcode=99 "$@"
}

# memcheck NAME SCRIPT-LINES...
memcheck() {
    name=$1
    shift
    run_headless "$name" "$PROG" "$@"
    [ "$status" -eq 0 ] || { fail "$name: status $status under memcheck"; grep '^==' "$WORK/$name/err.txt" | head -60; }
    grep -q 'ERROR SUMMARY: 0 errors' "$WORK/$name/err.txt" || fail "$name: memcheck reports errors"
    grep -qxF 'Application finished' "$WORK/$name/trace.txt" || fail "$name: the run did not finish normally"
    [ "$(grep -c 'gallery dialog ended' "$WORK/$name/trace.txt")" -eq "$runs" ] || fail "$name: not $runs dialog runs"
}

# Keys: F2, Italic, OK by Enter (the values window is made); F2, Large, OK again (its lines are made anew);
# F2, Cancel by Esc.
runs=3
memcheck keys "wait 10" "key 0x3C00" "wait 20" "type i" "wait 30" "key 13" "wait 30" "key 0x3C00" "wait 20" \
    "type l" "wait 30" "key 13" "wait 30" "key 0x3C00" "wait 20" "key 27" "wait 30" "key 0x1000" "wait 5"
# The mouse: Gadgets > Dialog..., a click on Bold, OK clicked; again, a click on Small, Cancel clicked;
# then the values window closed by its close box (Alt+F3) before Alt+Q.
runs=2
memcheck mouse "wait 10" "click 30 40" "wait 30" "click 150 40" "wait 30" "click 177 192" "wait 30" \
    "click 275 301" "wait 30" "click 30 40" "wait 30" "click 150 40" "wait 30" "click 347 192" "wait 30" \
    "click 365 301" "wait 30" "key 0x6A00" "wait 30" "key 0x1000" "wait 5"
# The edit lines: F3, the text selected and typed over, cut and pasted back, the integer stepped by a held
# arrow, a real typed, OK (the values window is made); F3 again, Esc.
runs=0
memcheck editlines "wait 10" "key 0x3D00" "wait 20" "key 0x4700 2" "type Memory" "key 0x4700" \
    "key 0x4F00 2" "key 0x18" "key 0x16" "key 0x16" "key 9" "move 355 167" "down" "wait 40" "up" "wait 30" \
    "key 9" "type .25e1" "key 13" "wait 30" "key 0x3D00" "wait 20" "key 27" "wait 30" "key 0x1000" "wait 5"
[ "$(grep -c 'gallery edit lines ended' "$WORK/editlines/trace.txt")" -eq 2 ] || fail "editlines: not 2 dialog runs"
grep -qxF '   gallery shows Text: MemoryMemory' "$WORK/editlines/trace.txt" || fail "editlines: the text did not come back"

end_checks "gallery_memcheck: no memory error and no leak in any run"
