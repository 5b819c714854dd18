#!/bin/sh
# KAVROPATH naming something other than a system folder. A file or a device in its place is a fatal error
# before anything starts ("#### Path of KAVROPATH is not a folder", status 1) and is left as it was. An empty
# folder is a system folder not yet filled: Quindle starts with the defaults, says on standard error that
# it uses the built-in font table, stores its set-up and register there, and shows the same screen as with
# the shipped folder.
# Usage: sh fault_kavropath_kinds.sh BUILD_DIR SOURCE_DIR
set -u
. "$(dirname "$0")/lib/common.sh"
BUILD=$(cd "$1" && pwd)
PROG="$BUILD/quindle"
make_work kavropath
[ -x "$PROG" ] || { echo "FAIL: $PROG is not built"; exit 1; }

# run NAME KAVROPATH: Quindle from $WORK/NAME, a shot of its screen taken, then Alt+Q; sets status.
run() {
    mkdir -p "$WORK/$1"
    printf 'wait 5\nshot %s\nkey 0x1000 8\nwait 5\n' "$WORK/$1/screen.png" >"$WORK/$1/input.txt"
    (cd "$WORK/$1" && KAVRO_VIDEO=headless KAVRO_INPUT="$WORK/$1/input.txt" KAVROPATH="$2" \
        KAVRO_TRACE="$WORK/$1/trace.txt" "$PROG" </dev/null >out.txt 2>err.txt)
    status=$?
}

# 1. A file and a device.
echo "a file, not a folder" >"$WORK/afile"
for case in "file $WORK/afile" "device /dev/null"; do
    # shellcheck disable=SC2086
    set -- $case
    run "$1" "$2"
    [ "$status" -eq 1 ] || fail "$1: status $status, not 1"
    grep -A1 -xF '#### FATAL ERROR' "$WORK/$1/out.txt" | grep -qxF '#### Path of KAVROPATH is not a folder' ||
        fail "$1: no fatal report that KAVROPATH is not a folder"
    grep -q 'Press a key' "$WORK/$1/out.txt" && fail "$1: the start went on"
    [ -e "$WORK/$1/screen.png" ] && fail "$1: the program ran"
done
[ "$(cat "$WORK/afile")" = "a file, not a folder" ] || fail "file: the file was changed"

# 2. An empty folder, then the shipped one for the picture.
mkdir -p "$WORK/empty-system"
run empty "$WORK/empty-system"
[ "$status" -eq 0 ] || fail "empty: status $status, not 0"
[ "$(cat "$WORK/empty/err.txt")" = "kavro: $WORK/empty-system/fonts.map not found; using the built-in font table" ] ||
    fail "empty: standard error says [$(cat "$WORK/empty/err.txt")]"
for f in kavro.cfg register.log; do
    [ -s "$WORK/empty-system/$f" ] || fail "empty: $f was not stored in the folder"
done
grep -q 'turbo16.col missing (error 110): using the computed table' "$WORK/empty/trace.txt" ||
    fail "empty: the trace does not say the palette is computed"
mkdir -p "$WORK/shipped-system"
cp -R "$BUILD/system/." "$WORK/shipped-system/"
rm -f "$WORK/shipped-system/kavro.cfg" "$WORK/shipped-system/register.log"
run shipped "$WORK/shipped-system"
[ "$status" -eq 0 ] || fail "shipped: status $status, not 0"
cmp -s "$WORK/empty/screen.png" "$WORK/shipped/screen.png" || fail "empty: the screen differs from the shipped folder's"

on_failure() { for n in file device empty; do echo "--- $n:"; grep -v '^ *$' "$WORK/$n/out.txt" | head -5; cat "$WORK/$n/err.txt"; done; }
end_checks "fault_kavropath_kinds: a file is refused, an empty folder starts with the defaults"
