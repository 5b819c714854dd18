#!/bin/sh
# SPY.LOG on a full disk: the message log's lines are appended on a 16 KiB tmpfs until the disk is full. The
# line that does not fit sets "Impossible to write the spy file SPY.LOG" and leaves none of itself in the
# file; every line stored before it reads back as written, the log opened again counts exactly those, and
# the file holds them and nothing more. A further line that cannot be written is reported when the log
# closes: "#### FATAL ERROR" and status 1.
#
# The tmpfs is mounted in a user and mount namespace of its own (unshare -rm) where the system allows it,
# else directly when run as root. Where neither can be done, a file size limit of the same 16 KiB stands in
# for the full disk (the write then fails with "File too large" instead of "No space left on device"), and
# the script says so.
# Usage: sh fault_spylog_full_disk.sh BUILD_DIR SOURCE_DIR
set -u

# sh fault_spylog_full_disk.sh --on-disk BUILD WORK: the probe linked into WORK/disk (SPY.LOG goes into the
# folder it is started from) and run there; its output, status and SPY.LOG kept in WORK.
if [ "${1:-}" = "--on-disk" ]; then
    BUILD=$2
    WORK=$3
    ln -s "$BUILD/tests/msglog_probe" "$WORK/disk/msglog_probe" || exit 1
    (cd "$WORK" && KAVROPATH="$BUILD/system" KAVRO_TRACE="$WORK/trace.txt" \
        "$WORK/disk/msglog_probe" 1000 </dev/null >out.txt 2>err.txt)
    echo $? >"$WORK/status.txt"
    cp "$WORK/disk/SPY.LOG" "$WORK/SPY.LOG"
    exit 0
fi

. "$(dirname "$0")/lib/common.sh"
SELF=$(cd "$(dirname "$0")" && pwd)/$(basename "$0")
BUILD=$(cd "$1" && pwd)
[ -x "$BUILD/tests/msglog_probe" ] || { echo "FAIL: $BUILD/tests/msglog_probe is not built"; exit 1; }
MOUNTED=""
on_exit() { [ -n "$MOUNTED" ] && umount "$MOUNTED" 2>/dev/null; }
make_work spyfull
mkdir -p "$WORK/disk"

if unshare -rm true 2>/dev/null; then
    how="a 16 KiB tmpfs in a namespace of its own"
    unshare -rm sh -c 'mount -t tmpfs -o size=16k kavro "$0/disk" && exec sh "$1" --on-disk "$2" "$0"' \
        "$WORK" "$SELF" "$BUILD"
elif [ "$(id -u)" -eq 0 ] && mount -t tmpfs -o size=16k kavro "$WORK/disk" 2>/dev/null; then
    how="a 16 KiB tmpfs"
    MOUNTED="$WORK/disk"
    sh "$SELF" --on-disk "$BUILD" "$WORK"
else
    how="a 16 KiB file size limit, as no tmpfs can be mounted here"
    (ulimit -f 32 && trap '' XFSZ && exec sh "$SELF" --on-disk "$BUILD" "$WORK")
fi
echo "SPY.LOG on $how"
[ -f "$WORK/status.txt" ] || { echo "FAIL: the probe did not run on the small disk"; exit 1; }

status=$(cat "$WORK/status.txt")
out="$WORK/out.txt"
appended=$(sed -n 's/^appended //p' "$out")
[ -n "$appended" ] || { echo "FAIL: the probe said nothing"; cat "$out" "$WORK/err.txt"; exit 1; }
grep -qxF 'error 204: Impossible to write the spy file SPY.LOG' "$out" ||
    fail "the full disk was not reported: $(grep '^error ' "$out")"
[ "$appended" -ge 10 ] && [ "$appended" -lt 1000 ] || fail "$appended lines appended on a disk of 16 KiB"
grep -qx "read back $appended differ 0" "$out" || fail "stored lines do not read back: $(grep '^read back' "$out")"
grep -qx "reopened $appended lines" "$out" || fail "the log opened again: $(grep '^reopened' "$out")"
# The file holds the stored lines, whole, and nothing of the line that did not fit.
lines=$(wc -l <"$WORK/SPY.LOG")
bytes=$(wc -c <"$WORK/SPY.LOG")
width=$(head -n 1 "$WORK/SPY.LOG" | wc -c)
[ "$lines" -eq "$appended" ] || fail "SPY.LOG holds $lines lines, not $appended"
[ "$bytes" -eq $((appended * width)) ] || fail "SPY.LOG holds $bytes bytes, not $appended whole lines of $width"
last=$(printf 'line %06d ' $((appended - 1)))
tail -n 1 "$WORK/SPY.LOG" | grep -q "^$last" || fail "the last line of SPY.LOG is not line $((appended - 1))"
# The line after is reported when the log closes.
[ "$status" -eq 1 ] || fail "status $status, not 1, after a last line that could not be written"
grep -A1 -xF '#### FATAL ERROR' "$out" | grep -qF 'Impossible to write the spy file SPY.LOG' ||
    fail "no fatal report naming the write"

on_failure() { echo "--- out:"; grep -v '^ *$' "$out" | tail -n 12; echo "--- err:"; cat "$WORK/err.txt"; }
end_checks "fault_spylog_full_disk: the full disk is reported and every stored line stays readable"
