#!/bin/sh
# The gallery's text line and the desktop's clipboard in a real (virtual) X server: "ëZoë Müller" typed by
# xdotool comes back in the record as the code page's bytes; copied with Ctrl+A and Ctrl+C, xclip reads it
# from the clipboard as UTF-8; "Zoë" put there by xclip is pasted as the code page's bytes. Dead keys and the
# Compose key type accented letters through the input method, which reads the compose table cut to the code
# page; the cut table is kept in the cache folder, and the next start reads it from there. Alt+Q ends the
# program.
# Usage: sh gallery_clipboard_xvfb.sh BUILD_DIR SOURCE_DIR
set -u
. "$(dirname "$0")/lib/common.sh"
BUILD=$(cd "${1:-build}" && pwd)
SOURCE=$(cd "${2:-.}" && pwd)
PROG="$BUILD/gallery"
make_work galleryclipx
. "$(dirname "$0")/lib/xvfb_program.sh"

[ -x "$PROG" ] || { echo "FAIL: $PROG not built"; exit 1; }
command -v xclip >/dev/null || { echo "FAIL: xclip missing (scripts/install-deps)"; exit 1; }
xvfb_start "$SOURCE"
# A UTF-8 locale whatever the machine's, for the input method's table; the device says which table it read.
export LC_ALL=C.UTF-8 KAVRO_DEBUG_SDL=1 XDG_CACHE_HOME="$WORK/cache"
program_start "$PROG"

# The dialog starts with "Kavro", the text line focused; after OK it starts with the text of the last OK. The
# "ë" comes on a key the keyboard map lacks, which xdotool maps for it: text without a key of SDL's before it.
key F3
key ctrl+a
type_in 60 "ëZoë Müller"
key Return
wait_for 'gallery edit lines ended' || fail "the dialog did not end"
grep -qxF "   gallery shows Text: $(printf '\211Zo\211 M\201ller')" "$TRACE" || fail "typed: not the code page's bytes"

key F3
key ctrl+a
key ctrl+c
copied=$(timeout 10 xclip -o -selection clipboard 2>&1)
[ "$copied" = "ëZoë Müller" ] || fail "copied: xclip read \"$copied\""

# xclip stays to hand its text out until the server ends.
printf 'Zoë' | xclip -i -selection clipboard 2>/dev/null
key ctrl+a
key ctrl+v
key Return
wait_for 'gallery edit lines ended' 2 || fail "the second dialog did not end"
grep -qxF "   gallery shows Text: $(printf 'Zo\211')" "$TRACE" || fail "pasted: not the code page's bytes"

# Dead keys and the Compose key, composed by the input method. The first comes right after Ctrl+A, which
# brings no text of its own: the composed letter is not taken for Ctrl+A's text.
key F3
key ctrl+a
key dead_acute e dead_circumflex a dead_diaeresis u Multi_key a a dead_acute w
key Return
wait_for 'gallery edit lines ended' 3 || fail "the third dialog did not end"
grep -qxF "   gallery shows Text: $(printf '\202\203\201\206')" "$TRACE" || fail "composed: not the code page's bytes"
grep -q "compose table cut to" "$WORK/err.txt" || fail "the input method read the whole compose table"
ls "$WORK"/cache/kavro/compose-* >/dev/null 2>&1 || fail "the cut table was not kept"
program_quit

program_start "$PROG"
grep -q "compose table cut before, read from $WORK/cache/kavro/compose-" "$WORK/err.txt" ||
    fail "the second start did not read the kept table"
key F3
key ctrl+a
key dead_grave a
key Return
wait_for 'gallery edit lines ended' || fail "the dialog of the second start did not end"
grep -qxF "   gallery shows Text: $(printf '\205')" "$TRACE" || fail "composed through the kept table: not \205"
program_quit
on_failure() { echo "--- trace:"; od -c "$TRACE" | tail -20; echo "--- errors:"; cat "$WORK/err.txt"; }
end_checks "gallery_clipboard_xvfb: all checks passed on $DISPLAY"
