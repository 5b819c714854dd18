#!/bin/sh
# Headless Quindle runs under valgrind's memcheck (quit by Alt+Q, and by a click on Quit after opening
# nothing else): no memory error, and no block lost, definitely, indirectly or possibly.
# Usage: sh quindle_memcheck.sh BUILD_DIR SOURCE_DIR
set -u
BUILD=$(cd "$1" && pwd)
PROG="$BUILD/quindle"
WORK=$(mktemp -d /tmp/kavro-memcheck-XXXXXX)
trap 'rm -rf "$WORK"' EXIT
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

[ -x "$PROG" ] || { echo "FAIL: $PROG is not built"; exit 1; }
# A sanitizer build checks memory itself, and its run-time cannot run under valgrind.
if grep -qa '__asan_init' "$PROG"; then
    echo "quindle_memcheck: $PROG is a sanitizer build, which does this checking itself; memcheck not run"
    exit 0
fi
command -v valgrind >/dev/null || { echo "FAIL: valgrind missing (scripts/install-deps)"; exit 1; }

memcheck() {
    name=$1
    shift
    mkdir -p "$WORK/$name"
    printf '%s\n' "$@" >"$WORK/$name/input.txt"
    (cd "$WORK/$name" && KAVRO_VIDEO=headless KAVRO_INPUT="$WORK/$name/input.txt" KAVROPATH="$BUILD/system" \
        KAVRO_TRACE="$WORK/$name/trace.txt" valgrind --tool=memcheck --leak-check=full \
        --show-leak-kinds=definite,indirect,possible --errors-for-leak-kinds=definite,indirect,possible \
        --error-exitcode=99 "$PROG" </dev/null >out.txt 2>err.txt)
    status=$?
    [ "$status" -eq 0 ] || { fail "$name: status $status under memcheck"; grep '^==' "$WORK/$name/err.txt" | head -60; }
    grep -q 'ERROR SUMMARY: 0 errors' "$WORK/$name/err.txt" || fail "$name: memcheck reports errors"
    grep -qxF 'Application finished' "$WORK/$name/trace.txt" || fail "$name: the run did not finish normally"
}

memcheck altq "wait 5" "shot $WORK/altq/start.png" "key 0x1000" "wait 5"
memcheck click "wait 5" "move 30 40" "wait 5" "click 30 40" "wait 5"

[ "$failures" -eq 0 ] || exit 1
echo "quindle_memcheck: no memory error and no leak in either run"
