#!/bin/sh
# The gallery's text line and the desktop's clipboard, run headless: F3 opens the edit-line dialog; Ctrl+A
# selects "Kavro" and "Zoë Müller" is typed over it (UTF-8 in the script, the code page's bytes in the
# record); Ctrl+A and Ctrl+C put it on the clipboard as UTF-8. In a second run another program's "Zoë" is
# pasted over everything, then Home, Shift+End, Ctrl+C, End, Ctrl+V give it twice.
# Usage: sh gallery_clipboard.sh BUILD_DIR SOURCE_DIR
set -u
. "$(dirname "$0")/lib/common.sh"
BUILD=$(cd "$1" && pwd)
PROG="$BUILD/gallery"
make_work galleryclip

[ -x "$PROG" ] || { echo "FAIL: $PROG is not built"; exit 1; }

# The dialog starts with "Kavro", the text line focused with the caret at its end. Key 1 is Ctrl+A, 3 Ctrl+C,
# 0x16 Ctrl+V; Shift+End is 0x4F00 with the left Shift's flag 2.
run_headless clip "$PROG" "wait 10" "key 0x3D00" "wait 20" \
    "key 1" "type Zoë Müller" "key 1" "key 3" "clipis Zoë Müller" "key 13" "wait 30" \
    "key 0x3D00" "wait 20" "clip Zoë" "key 1" "key 0x16" \
    "key 0x4700" "key 0x4F00 2" "key 3" "clipis Zoë" "key 0x4F00" "key 0x16" "key 13" "wait 30" \
    "key 0x1000" "wait 5"
[ "$status" -eq 0 ] || { fail "clip: status $status, not 0"; cat "$WORK/clip/err.txt"; }
expect_in_order "$WORK/clip/trace.txt" <<EXPECTED || fail "clip: trace"
Application begins...
   gallery edit lines ended 3101
   gallery shows Text: $(printf 'Zo\211 M\201ller')
   gallery edit lines ended 3101
   gallery shows Text: $(printf 'Zo\211Zo\211')
Application finished
EXPECTED

# A clipboard that differs stops the run with status 5, naming the line.
run_headless wrong "$PROG" "wait 10" "key 0x3D00" "wait 20" "key 1" "key 3" "clipis Kavro!" "key 0x1000"
[ "$status" -eq 5 ] || fail "wrong: status $status, not 5"
grep -q 'line 6: clipis: the clipboard holds "Kavro", not "Kavro!"' "$WORK/wrong/err.txt" ||
    fail "wrong: no message naming the line"

on_failure() { echo "--- trace:"; cat "$WORK/clip/trace.txt"; echo "--- errors:"; cat "$WORK/clip/err.txt" "$WORK/wrong/err.txt"; }
end_checks "gallery_clipboard: all checks passed"
