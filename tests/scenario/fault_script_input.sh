#!/bin/sh
# Input scripts that cannot be played stop the run before the program starts, with status 2 and one short
# line: a folder "cannot be read"; an endless line (/dev/zero), a line of a megabyte and an endless stream of
# lines are cut off at their bounds, holding little memory; an unknown command is echoed cut short; waits
# adding up to more than the virtual clock holds are refused at the wait that passes it.
# Usage: sh fault_script_input.sh BUILD_DIR SOURCE_DIR
BUILD=$(cd "${1:-build}" && pwd)
PROBE="$BUILD/tests/kit_probe"
WORK=$(mktemp -d /tmp/kavro-input-XXXXXX)
FEEDER=""
cleanup() {
    [ -n "$FEEDER" ] && kill "$FEEDER" 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
export KAVRO_VIDEO=headless
unset DISPLAY
[ -x "$PROBE" ] || { echo "FAIL: $PROBE not built"; exit 1; }
# Reading a script must hold little memory: outside sanitizer builds (whose shadow memory needs a large
# address space) each run gets 1 GiB of address space at most.
MEMORY=1048576
grep -q '^KAVRO_SANITIZE:BOOL=ON' "$BUILD/CMakeCache.txt" 2>/dev/null && MEMORY=unlimited

# refused NAME INPUT LINE TEXT: kit_probe given INPUT stops with status 2 before it starts, with one line of
# at most 300 bytes on stderr holding TEXT and, unless LINE is -, "line LINE".
refused() {
    (ulimit -v $MEMORY && KAVRO_INPUT="$2" exec timeout 20 "$PROBE" events 10) >"$WORK/$1.out" 2>"$WORK/$1.err"
    status=$?
    [ $status -eq 2 ] || fail "$1: status $status, not 2"
    grep -q '^ready' "$WORK/$1.out" && fail "$1: the program started"
    [ "$(wc -l <"$WORK/$1.err")" -eq 1 ] || fail "$1: not one line on stderr"
    [ "$(wc -c <"$WORK/$1.err")" -le 300 ] || fail "$1: $(wc -c <"$WORK/$1.err") bytes on stderr"
    grep -qF "$4" "$WORK/$1.err" || fail "$1: the message does not say \"$4\""
    [ "$3" = - ] || grep -q "line $3:" "$WORK/$1.err" || fail "$1: the message does not name line $3"
}

refused folder "$WORK" - "cannot be read"
refused zero /dev/zero 1 "longer than 4096 bytes"

{ echo "wait 1"; head -c 1048576 /dev/zero | tr '\0' x; echo; } >"$WORK/megabyte.txt"
refused megabyte "$WORK/megabyte.txt" 2 "longer than 4096 bytes"

{ echo "wait 1"; echo "# a long unknown word"; head -c 4000 /dev/zero | tr '\0' y; echo " 1 2"; } >"$WORK/verb.txt"
refused verb "$WORK/verb.txt" 3 "unknown command"

i=0
while [ $i -lt 22 ]; do echo "wait 100000000"; i=$((i + 1)); done >"$WORK/waits.txt"
refused waits "$WORK/waits.txt" 11 "add up to more than 1000000000 hundredths"

mkfifo "$WORK/endless"
yes '# one more line' >"$WORK/endless" 2>/dev/null &
FEEDER=$!
refused endless "$WORK/endless" - "longer than 16777216 bytes"

# The bounds themselves still play: a line of 4096 bytes, and waits that add up to exactly the bound (the
# script is refused only past it; here the program ends first, at its key and click).
{ printf 'type '; head -c 4091 /dev/zero | tr '\0' z; echo; echo "key 65"; echo "click 2 2"; } >"$WORK/long.txt"
KAVRO_INPUT="$WORK/long.txt" timeout 20 "$PROBE" events 10 >"$WORK/long.out" 2>"$WORK/long.err" ||
    fail "a line of 4096 bytes: status $?"
{ echo "key 65"; echo "click 2 2"; i=0; while [ $i -lt 10 ]; do echo "wait 100000000"; i=$((i + 1)); done; } \
    >"$WORK/bound.txt"
KAVRO_INPUT="$WORK/bound.txt" timeout 20 "$PROBE" events 10 >"$WORK/bound.out" 2>"$WORK/bound.err" ||
    fail "waits up to the bound: status $?"

if [ $failures -ne 0 ]; then
    for f in "$WORK"/*.err; do echo "--- $f"; head -c 2000 "$f"; echo; done
    exit 1
fi
echo "PASS: unplayable scripts stop the run with status 2 and one short line"
