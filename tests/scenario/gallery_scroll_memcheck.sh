#!/bin/sh
# Headless gallery runs under valgrind's memcheck through the text view and the performance window: the
# view opened, paged to its last line and back, stepped by its arrows, its thumb dragged, made smaller by
# its corner and closed, opened again and left open at the end; the performance window fed for a few
# seconds. No memory error, and no block lost, definitely, indirectly or possibly.
# Usage: sh gallery_scroll_memcheck.sh BUILD_DIR SOURCE_DIR
set -u
. "$(dirname "$0")/lib/common.sh"
BUILD=$(cd "$1" && pwd)
PROG="$BUILD/gallery"
make_work galleryscrollmem

[ -x "$PROG" ] || { echo "FAIL: $PROG is not built"; exit 1; }
# A sanitizer build checks memory itself, and its run-time cannot run under valgrind.
if grep -qa '__asan_init' "$PROG"; then
    echo "gallery_scroll_memcheck: $PROG is a sanitizer build, which does this checking itself; memcheck not run"
    exit 0
fi
command -v valgrind >/dev/null || { echo "FAIL: valgrind missing (scripts/install-deps)"; exit 1; }

run_with() {
    valgrind --tool=memcheck --leak-check=full --show-leak-kinds=definite,indirect,possible \
        --errors-for-leak-kinds=definite,indirect,possible --error-exitcode=99 "$@"
}

# The places are those of gallery_scroll.sh.
LINES="$WORK/lines.txt"
: >"$LINES"
add() { printf '%s\n' "$@" >>"$LINES"; }
repeat() { n=$1; shift; i=0; while [ $i -lt "$n" ]; do add "$@"; i=$((i + 1)); done; }
add "wait 10" "key 0x3E00" "wait 20"
add "shift 1"; repeat 110 "key 0x5100"; repeat 20 "key 0x4900"; repeat 3 "key 0x4D00" "wait 2"; add "shift 0"
repeat 3 "click 506 322" "wait 30"
add "move 505 75" "down" "move 505 175" "up" "wait 30"
add "move 515 345" "down" "move 455 305" "up" "wait 30"
add "key 0x3F00" "wait 320"
# The text view to the front and closed by its close box's key, then opened again.
add "key 0x3E00" "wait 10" "key 0x6A00" "wait 30" "key 0x3E00" "wait 20" "key 0x1000" "wait 5"
IFS='
'
# shellcheck disable=SC2046
set -- $(cat "$LINES")
unset IFS
run_headless scroll "$PROG" "$@"
[ "$status" -eq 0 ] || { fail "status $status under memcheck"; grep '^==' "$WORK/scroll/err.txt" | head -60; }
grep -q 'ERROR SUMMARY: 0 errors' "$WORK/scroll/err.txt" || fail "memcheck reports errors"
grep -qxF 'Application finished' "$WORK/scroll/trace.txt" || fail "the run did not finish normally"
[ "$(grep -c 'gallery text view shows' "$WORK/scroll/trace.txt")" -eq 3 ] || fail "not three looks at the text view"
# The view was closed where the moves left it, and the new one opens at its start.
[ "$(grep 'gallery text view shows' "$WORK/scroll/trace.txt" | sed -n 2p)" != '   gallery text view shows lines 1-20' ] ||
    fail "the moves left the view at its start"
[ "$(grep 'gallery text view shows' "$WORK/scroll/trace.txt" | tail -n 1)" = '   gallery text view shows lines 1-20' ] ||
    fail "the view did not open afresh"

on_failure() { echo "--- trace:"; cat "$WORK/scroll/trace.txt"; }
end_checks "gallery_scroll_memcheck: no memory error and no leak"
