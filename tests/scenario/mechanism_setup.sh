#!/bin/sh
# Quindle's start with a fresh system folder and with a garbage kavro.cfg: the set-up file written with
# the defaults, register.log, and the mechanism module's lines in the trace.
# Usage: sh mechanism_setup.sh BUILD_DIR SOURCE_DIR
set -u
. "$(dirname "$0")/lib/common.sh"
BUILD=$(cd "$1" && pwd)
PROG="$BUILD/quindle"
make_work mechanism
[ -x "$PROG" ] || { echo "FAIL: $PROG is not built"; exit 1; }
printf 'wait 5\nkey 0x1000\nwait 5\n' > "$WORK/input.txt"
export KAVRO_VIDEO=headless KAVRO_INPUT="$WORK/input.txt"

run() {  # run NAME: Quindle with system folder $WORK/NAME/sys
    (cd "$WORK/$1" && KAVROPATH="$WORK/$1/sys" KAVRO_TRACE="$WORK/$1/trace.txt" "$PROG" </dev/null >out.txt 2>err.txt)
}

# 1. A fresh folder gets the default set-up file and a register log.
mkdir -p "$WORK/fresh/sys"
[ -d "$BUILD/system" ] && cp -R "$BUILD/system/." "$WORK/fresh/sys/"
rm -f "$WORK/fresh/sys/kavro.cfg"
run fresh
status=$?
[ "$status" -eq 0 ] || fail "fresh start ended with status $status: $(cat "$WORK/fresh/err.txt")"
expected=$(printf 'HELV14\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\200\002\340\001\020\0\0\0' | od -An -tx1 | tr -d ' \n')
actual=$(od -An -tx1 "$WORK/fresh/sys/kavro.cfg" 2>/dev/null | tr -d ' \n')
[ "$actual" = "$expected" ] || fail "kavro.cfg holds [$actual], not [$expected]"
head -n 4 "$WORK/fresh/sys/register.log" > "$WORK/fresh/head.txt" 2>/dev/null
printf 'KAVRO Object Register\n\n0000 - TAtom\n0001 - TObject\n' | cmp -s - "$WORK/fresh/head.txt" ||
    fail "register.log starts with [$(cat "$WORK/fresh/head.txt")]"
for line in '  SETUP...     System Font    = HELV14' '               Screen Size    = (640,480) 16 colors' \
    '  MECANISM...  Initialized.' '  MECANISM...  Closed.'; do
    grep -qxF "$line" "$WORK/fresh/trace.txt" || fail "trace lacks [$line]"
done
grep -qF 'Current SetUp         : System Font    = HELV14' "$WORK/fresh/out.txt" || fail "console lacks the set-up report"

# 2. A kavro.cfg of garbage: the start goes on with the default screen mode.
mkdir -p "$WORK/garbage/sys"
[ -d "$BUILD/system" ] && cp -R "$BUILD/system/." "$WORK/garbage/sys/"
printf '\377\376\375\374\373\372\371\370\367\366\365\364\363\362\361\360\357\356\355\354\353\352\351\350\347\346\345\344\343\342' \
    > "$WORK/garbage/sys/kavro.cfg"
run garbage
status=$?
[ "$status" -eq 0 ] || fail "start over a garbage kavro.cfg ended with status $status"
grep -qF 'not supported, using (640,480) 16 colors' "$WORK/garbage/trace.txt" || fail "garbage mode not reported"
grep -qxF '               Screen Size    = (640,480) 16 colors' "$WORK/garbage/trace.txt" || fail "garbage run not on defaults"
grep -qxF '  MECANISM...  Closed.' "$WORK/garbage/trace.txt" || fail "garbage run did not close the mechanism"

end_checks "mechanism_setup: all checks passed"
