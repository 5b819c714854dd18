#!/bin/sh
# The run of gallery_tools.sh under valgrind's memcheck, with the command window closed by its own
# command (close) and opened again: no memory error, and no block lost, definitely, indirectly or possibly.
# Usage: sh gallery_tools_memcheck.sh BUILD_DIR SOURCE_DIR
set -u
. "$(dirname "$0")/lib/common.sh"
BUILD=$(cd "$1" && pwd)
make_work gallerytoolsmem
[ -x "$BUILD/gallery" ] || { echo "FAIL: $BUILD/gallery is not built"; exit 1; }
if grep -qa '__asan_init' "$BUILD/gallery"; then
    echo "gallery_tools_memcheck: a sanitizer build, which does this checking itself; memcheck not run"
    exit 0
fi
command -v valgrind >/dev/null || { echo "FAIL: valgrind missing (scripts/install-deps)"; exit 1; }
run_with() {
    valgrind --tool=memcheck --leak-check=full --show-leak-kinds=definite,indirect,possible \
        --errors-for-leak-kinds=definite,indirect,possible --error-exitcode=99 "$@"
}
mkdir -p "$WORK/app"
cp "$BUILD/gallery" "$WORK/app/gallery"
run_headless tools "$WORK/app/gallery" \
    "wait 10" "key 0x4000" "wait 10" \
    "type help" "key 13" "wait 5" \
    "type phases 3" "key 13" "wait 5" "type tool" "key 13" "wait 5" \
    "type close" "key 13" "wait 5" "key 0x4000" "wait 10" "type clear" "key 13" "wait 5" \
    "key 0x4100" "wait 10" "click 266 265" "wait 10" "key 13" "wait 10" \
    "key 0x4100" "wait 10" "key 27" "wait 10" \
    "key 0x4200" "wait 5" "key 0x4200" "wait 5" "key 0x4300" "wait 5" \
    "key 0x1000" "wait 5"
[ "$status" -eq 0 ] || { fail "status $status under memcheck"; grep '^==' "$WORK/tools/err.txt" | head -60; }
grep -q 'ERROR SUMMARY: 0 errors' "$WORK/tools/err.txt" || fail "memcheck reports errors"
grep -qxF 'Application finished' "$WORK/tools/trace.txt" || fail "the run did not finish normally"
[ "$(grep -c 'gallery command' "$WORK/tools/trace.txt")" -eq 5 ] || fail "not five commands"
grep -q 'colour editor ended 3102' "$WORK/tools/trace.txt" || fail "the second editor was not cancelled"
end_checks "gallery_tools_memcheck: no memory error, no leak"
