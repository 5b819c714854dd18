#!/bin/sh
# Two runs of one program from one folder: the second starts while the first still writes SPY.LOG. The
# second says that SPY.LOG is in use and keeps its log in SPY-2.LOG beside it; the first's lines all read
# back as written, and each file holds its own run's lines and nothing of the other's.
# Usage: sh fault_spylog_two_runs.sh BUILD_DIR SOURCE_DIR
set -u
. "$(dirname "$0")/lib/common.sh"
BUILD=$(cd "$1" && pwd)
[ -x "$BUILD/tests/msglog_probe" ] || { echo "FAIL: $BUILD/tests/msglog_probe is not built"; exit 1; }
first=
on_exit() { [ -n "$first" ] && touch "$WORK/go" && wait "$first" 2>/dev/null; }
make_work spytwo
mkdir -p "$WORK/app"
# The log goes to the program's folder: a link of the probe's own, so that no other test shares it.
ln -s "$BUILD/tests/msglog_probe" "$WORK/app/msglog_probe" || exit 1
export KAVROPATH="$BUILD/system"

(cd "$WORK" && exec app/msglog_probe 50 "$WORK/go" </dev/null >first.txt 2>first-err.txt) &
first=$!
for _ in $(seq 1 500); do
    grep -q '^appended ' "$WORK/first.txt" 2>/dev/null && break
    sleep 0.02
done
grep -qx 'appended 50' "$WORK/first.txt" || fail "the first run did not append its lines: $(cat "$WORK/first.txt")"
(cd "$WORK" && exec app/msglog_probe 20 </dev/null >second.txt 2>second-err.txt)
second=$?
touch "$WORK/go"
wait "$first"
status=$?

[ "$status" -eq 0 ] || fail "the first run ended with status $status"
[ "$second" -eq 0 ] || fail "the second run ended with status $second"
grep -qx 'read back 50 differ 0' "$WORK/first.txt" ||
    fail "the first run's lines do not read back: $(grep '^read back' "$WORK/first.txt")"
grep -qx 'reopened 50 lines' "$WORK/first.txt" || fail "the first run's log opened again: $(grep '^reopened' "$WORK/first.txt")"
grep -qxF "$WORK/app/SPY.LOG is in use by another run: this run's message log is $WORK/app/SPY-2.LOG" \
    "$WORK/second.txt" || fail "the second run did not say that it keeps its log beside"
grep -qx 'read back 20 differ 0' "$WORK/second.txt" || fail "the second run's lines do not read back"
# Each run's lines, and its one line more at the end, in its own file.
lines() { if [ -f "$1" ]; then wc -l <"$1"; else echo 0; fi; }
last() { [ -f "$1" ] && tail -n 1 "$1" | cut -c1-11; }
[ "$(lines "$WORK/app/SPY.LOG")" -eq 51 ] || fail "SPY.LOG holds $(lines "$WORK/app/SPY.LOG") lines, not 51"
[ "$(lines "$WORK/app/SPY-2.LOG")" -eq 21 ] || fail "SPY-2.LOG holds $(lines "$WORK/app/SPY-2.LOG") lines, not 21"
[ "$(last "$WORK/app/SPY.LOG")" = "line 000050" ] || fail "the last line of SPY.LOG is not the first run's"
[ "$(last "$WORK/app/SPY-2.LOG")" = "line 000020" ] || fail "the last line of SPY-2.LOG is not the second run's"

on_failure() { for f in first.txt first-err.txt second.txt second-err.txt; do echo "--- $f:"; grep -v '^ *$' "$WORK/$f" | tail -n 8; done; }
end_checks "fault_spylog_two_runs: a second run keeps its log beside the first's, which stays whole"
