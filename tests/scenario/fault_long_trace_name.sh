#!/bin/sh
# A KAVRO_TRACE name longer than 4095 characters is refused with one line on stderr, and no trace is written:
# cut to 4095 characters it named another file, which the trace overwrote. A name of exactly 4095 characters
# still works.
# Usage: sh fault_long_trace_name.sh BUILD_DIR SOURCE_DIR
set -u
. "$(dirname "$0")/lib/common.sh"
BUILD=$(cd "$1" && pwd)
PROG="$BUILD/quindle"
make_work tracename
[ -x "$PROG" ] || { echo "FAIL: $PROG is not built"; exit 1; }
printf 'wait 5\nkey 0x1000\nwait 5\n' >"$WORK/input.txt"
mkdir -p "$WORK/sys"
cp -R "$BUILD/system/." "$WORK/sys/"
export KAVRO_VIDEO=headless KAVRO_INPUT="$WORK/input.txt" KAVROPATH="$WORK/sys"

# name_of LENGTH FILE: "$WORK/././.../FILE", LENGTH characters long (LENGTH - length of FILE must keep
# the parity of "$WORK/").
name_of() {
    n=$1
    head="$WORK/"
    pad=$((n - ${#head} - ${#2}))
    [ $((pad % 2)) -eq 0 ] || { head="$WORK//"; pad=$((pad - 1)); }
    printf '%s' "$head"
    i=0
    while [ "$i" -lt $((pad / 2)) ]; do printf './'; i=$((i + 1)); done
    printf '%s' "$2"
}

# 1. A name whose first 4095 characters name an existing file.
printf 'precious\n' >"$WORK/victim"
cut=$(name_of 4095 victim)
[ ${#cut} -eq 4095 ] || { echo "FAIL: the cut name is ${#cut} characters, not 4095"; exit 1; }
mkdir -p "$WORK/long"
(cd "$WORK/long" && KAVRO_TRACE="${cut}.trace" "$PROG" </dev/null >out.txt 2>err.txt)
status=$?
[ "$status" -eq 0 ] || fail "long: status $status, not 0"
[ "$(cat "$WORK/victim")" = "precious" ] || fail "long: the file the cut name names was overwritten"
[ "$(grep -c 'KAVRO_TRACE' "$WORK/long/err.txt")" -eq 1 ] ||
    fail "long: stderr does not name KAVRO_TRACE once: [$(cat "$WORK/long/err.txt")]"
grep -F 'KAVRO_TRACE' "$WORK/long/err.txt" | grep -q '4095' || fail "long: the message does not give the limit"
[ "$(wc -l <"$WORK/long/err.txt")" -eq 1 ] || fail "long: more than one line on stderr"
[ -e "$WORK/long/Debug.txt" ] && fail "long: Debug.txt was written in its place"
[ "$(ls "$WORK/long")" = "$(printf 'err.txt\nout.txt')" ] || fail "long: files appeared: $(ls "$WORK/long")"

# 2. A name of exactly 4095 characters is used as it is.
ok=$(name_of 4095 trace.txt)
mkdir -p "$WORK/exact"
(cd "$WORK/exact" && KAVRO_TRACE="$ok" "$PROG" </dev/null >out.txt 2>err.txt)
status=$?
[ "$status" -eq 0 ] || fail "exact: status $status, not 0"
[ "$(head -n 1 "$WORK/trace.txt" 2>/dev/null)" = "KAVRO 2.10. Debugging file" ] || fail "exact: the trace was not written"
[ -s "$WORK/exact/err.txt" ] && fail "exact: stderr not empty: $(cat "$WORK/exact/err.txt")"

end_checks "fault_long_trace_name: all checks passed"
