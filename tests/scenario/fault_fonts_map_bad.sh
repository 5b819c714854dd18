#!/bin/sh
# A fonts.map of 10,000 bad lines reports the first few and the count, not 10,000 lines, and its good
# lines are used; a fonts.map that is a directory is reported like a missing one (the built-in table).
# Usage: sh fault_fonts_map_bad.sh BUILD_DIR SOURCE_DIR
set -u
. "$(dirname "$0")/lib/common.sh"
BUILD=$(cd "$1" && pwd)
PROG="$BUILD/quindle"
make_work fontsmap
[ -x "$PROG" ] || { echo "FAIL: $PROG is not built"; exit 1; }

# run NAME: Quindle on $WORK/NAME/sys, a shot of its screen in shot.png.
run() {
    printf 'wait 5\nshot %s\nkey 0x1000\nwait 5\n' "$WORK/$1/shot.png" >"$WORK/$1/input.txt"
    (cd "$WORK/$1" && KAVRO_VIDEO=headless KAVRO_INPUT="$WORK/$1/input.txt" KAVROPATH="$WORK/$1/sys" \
        KAVRO_TRACE="$WORK/$1/trace.txt" "$PROG" </dev/null >out.txt 2>err.txt)
    status=$?
}
system() {
    mkdir -p "$WORK/$1/sys"
    cp -R "$BUILD/system/." "$WORK/$1/sys/"
}

system normal
run normal
[ "$status" -eq 0 ] || fail "normal: status $status"

# 1. The shipped map followed by 10,000 bad lines.
system bad
awk 'BEGIN { for (i = 0; i < 10000; i++) print "BAD" i " only-two-words" }' >>"$WORK/bad/sys/fonts.map"
run bad
[ "$status" -eq 0 ] || fail "bad: status $status, not 0"
lines=$(wc -l <"$WORK/bad/err.txt")
[ "$lines" -le 10 ] || fail "bad: $lines lines on stderr"
[ "$(grep -c 'fonts.map: line [0-9]*: ' "$WORK/bad/err.txt")" -ge 1 ] || fail "bad: the first bad lines are not shown"
grep -F "$WORK/bad/sys/fonts.map" "$WORK/bad/err.txt" | grep -q '10000 bad lines' || fail "bad: the count is not given"
line=$(grep -c '' "$BUILD/system/fonts.map")
grep -q "fonts.map: line $((line + 1)): " "$WORK/bad/err.txt" || fail "bad: the first bad line is not line $((line + 1))"
cmp -s "$WORK/normal/shot.png" "$WORK/bad/shot.png" || fail "bad: the good lines of the map were not used"

# 2. fonts.map a directory: said like a missing file, and the built-in table is used.
system dir
rm -f "$WORK/dir/sys/fonts.map"
mkdir "$WORK/dir/sys/fonts.map"
run dir
[ "$status" -eq 0 ] || fail "dir: status $status, not 0"
grep -F "$WORK/dir/sys/fonts.map" "$WORK/dir/err.txt" | grep -q 'using the built-in font table' ||
    fail "dir: stderr does not say the directory fonts.map is passed over: [$(cat "$WORK/dir/err.txt")]"
cmp -s "$WORK/normal/shot.png" "$WORK/dir/shot.png" || fail "dir: the screen differs from the shipped map's"

on_failure() { for n in bad dir; do echo "--- $n"; head -n 12 "$WORK/$n/err.txt"; done; }
end_checks "fault_fonts_map_bad: all checks passed"
