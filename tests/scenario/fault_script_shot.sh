#!/bin/sh
# A script's `shot` never loses a file it did not make: a write that fails (the file size limit) leaves the
# picture that was there as it was and no half-written file beside it; a target that exists and is not a
# regular file (a device, a FIFO, a folder, a symbolic link) is refused with the line's number, status 2, and
# is still there afterwards; a good shot over an old picture replaces it whole.
# Usage: sh fault_script_shot.sh BUILD_DIR SOURCE_DIR
BUILD=$(cd "${1:-build}" && pwd)
PROBE="$BUILD/tests/kit_probe"
WORK=$(mktemp -d /tmp/kavro-shot-XXXXXX)
trap 'rm -rf "$WORK"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
export KAVRO_VIDEO=headless
unset DISPLAY KAVRO_INPUT
[ -x "$PROBE" ] || { echo "FAIL: $PROBE not built"; exit 1; }

# play NAME TARGET [LIMIT]: kit_probe plays a script whose line 2 is `shot TARGET`, then a key and a click that
# end it with status 0; LIMIT is a file size limit in 512-byte blocks for the run. Sets status; the output is
# in $WORK/NAME.out and $WORK/NAME.err.
play() {
    printf 'wait 1\nshot %s\nkey 65\nclick 3 3\n' "$2" >"$WORK/$1.txt"
    (
        if [ -n "${3:-}" ]; then
            ulimit -f "$3"
            trap '' XFSZ  # a write past the limit then fails with EFBIG instead of killing the program
        fi
        KAVRO_INPUT="$WORK/$1.txt" exec timeout 20 "$PROBE" events 10
    ) >"$WORK/$1.out" 2>"$WORK/$1.err"
    status=$?
}

# A good shot over an old picture replaces it, and leaves nothing else in the folder.
mkdir "$WORK/pics"
printf 'an old picture\n' >"$WORK/pics/old.png"
play good "$WORK/pics/old.png"
[ $status -eq 0 ] || fail "good shot: status $status"
[ "$(head -c 4 "$WORK/pics/old.png" | tail -c 3)" = "PNG" ] || fail "good shot: the old picture was not replaced"
[ "$(ls -A "$WORK/pics")" = "old.png" ] || fail "good shot: the folder holds $(ls -A "$WORK/pics" | tr '\n' ' ')"

# A write that fails: the picture that was there stays as it was, nothing is left beside it.
cp "$WORK/pics/old.png" "$WORK/orig.png"
play full "$WORK/pics/old.png" 1
[ $status -eq 2 ] || fail "failed write: status $status, not 2"
grep -q 'line 2' "$WORK/full.err" || fail "failed write: the message does not name line 2"
[ -f "$WORK/pics/old.png" ] || fail "failed write: the picture that was there is gone"
cmp -s "$WORK/pics/old.png" "$WORK/orig.png" || fail "failed write: the picture that was there has changed"
[ "$(ls -A "$WORK/pics")" = "old.png" ] || fail "failed write: the folder holds $(ls -A "$WORK/pics" | tr '\n' ' ')"

# Targets that exist and are not regular files. The full device is a private node where one can be made
# (as root), so that no run can take the system's own.
mkfifo "$WORK/fifo"
mkdir "$WORK/folder"
cp "$WORK/orig.png" "$WORK/linked.png"
ln -s "$WORK/linked.png" "$WORK/link.png"
FULL="$WORK/full"
mknod "$FULL" c 1 7 2>/dev/null || FULL=/dev/full
for case in "null:/dev/null:-c" "full:$FULL:-c" "fifo:$WORK/fifo:-p" "folder:$WORK/folder:-d" "link:$WORK/link.png:-L"; do
    name=${case%%:*}
    rest=${case#*:}
    target=${rest%:*}
    kind=${rest##*:}
    play "$name" "$target"
    [ $status -eq 2 ] || fail "$name: status $status, not 2"
    grep -q 'line 2' "$WORK/$name.err" || fail "$name: the message does not name line 2"
    grep -q 'not a regular file' "$WORK/$name.err" || fail "$name: the message does not say it is not a regular file"
    test "$kind" "$target" || fail "$name: $target is no longer what it was"
done
cmp -s "$WORK/linked.png" "$WORK/orig.png" || fail "link: the picture behind the link has changed"
[ -z "$(ls -A "$WORK/folder")" ] || fail "folder: something was written into it"

if [ $failures -ne 0 ]; then
    for f in "$WORK"/*.err; do echo "--- $f"; cat "$f"; done
    exit 1
fi
echo "PASS: shots replace only what they wrote whole and refuse what is not a regular file"
