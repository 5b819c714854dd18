#!/bin/sh
# A kavro.cfg whose font name holds terminal escapes (set the title, clear the screen): the banner and the
# trace show its control bytes escaped, no control byte reaches the console, and kavro.cfg is untouched.
# Usage: sh fault_font_name_escapes.sh BUILD_DIR SOURCE_DIR
set -u
. "$(dirname "$0")/lib/common.sh"
BUILD=$(cd "$1" && pwd)
PROG="$BUILD/quindle"
make_work fontname
[ -x "$PROG" ] || { echo "FAIL: $PROG is not built"; exit 1; }
printf 'wait 5\nkey 0x1000\nwait 5\n' >"$WORK/input.txt"
mkdir -p "$WORK/sys"
cp -R "$BUILD/system/." "$WORK/sys/"
# "ESC ]0;PWNED BEL ESC [2J TAB x", then zeros to 22 bytes, and 640x480 with 16 colours.
printf '\033]0;PWNED\007\033[2J\tx\0\0\0\0\0\0\200\002\340\001\020\0\0\0' >"$WORK/sys/kavro.cfg"
cp "$WORK/sys/kavro.cfg" "$WORK/stored.cfg"
[ "$(wc -c <"$WORK/stored.cfg")" -eq 30 ] || { echo "FAIL: the test's kavro.cfg is not 30 bytes"; exit 1; }

(cd "$WORK" && KAVRO_VIDEO=headless KAVRO_INPUT="$WORK/input.txt" KAVROPATH="$WORK/sys" KAVRO_TRACE="$WORK/trace.txt" \
    "$PROG" </dev/null >out.txt 2>err.txt)
status=$?
[ "$status" -eq 0 ] || fail "status $status, not 0"
shown='\x1B]0;PWNED\x07\x1B[2J\x09x'
grep -qF "Current SetUp         : System Font    = $shown" "$WORK/out.txt" ||
    fail "the banner does not show the name escaped: [$(grep 'System Font' "$WORK/out.txt" | od -c | head -n 3)]"
grep -qxF "  SETUP...     System Font    = $shown" "$WORK/trace.txt" || fail "the trace does not show the name escaped"
for f in out.txt trace.txt err.txt; do
    LC_ALL=C grep -q "$(printf '[\001-\010\013-\037\177]')" "$WORK/$f" && fail "$f holds control bytes"
done
cmp -s "$WORK/stored.cfg" "$WORK/sys/kavro.cfg" || fail "kavro.cfg was changed"

end_checks "fault_font_name_escapes: all checks passed"
