#!/bin/sh
# The gallery's Extras, the last entry of the menu bar, chosen with the mouse: "List box..." opens its
# window of 3000 entries; Down, End and a letter move the selection and the line under the list follows
# it; Enter chooses. Then each message box once, answered by a key: Enter for the Message's OK, 'n' for
# the Question's No, Esc for the Warning's Cancel and 'Y' for the Error's Yes. "File..." opens the file
# dialog on the program's folder: a typed folder name and Enter go into it, a typed file name and Enter
# choose it, and the message box after it shows the path; a second time Esc cancels. Alt+Q ends with
# status 0.
# Usage: sh gallery_extras.sh BUILD_DIR SOURCE_DIR
set -u
. "$(dirname "$0")/lib/common.sh"
BUILD=$(cd "$1" && pwd)
PROG="$BUILD/gallery"
make_work gallery-extras

[ -x "$PROG" ] || { echo "FAIL: $PROG is not built"; exit 1; }

# The menu bar's Extras is at (30, 120), below Quit; its pull-down opens beside it, one line every 20
# pixels. Presses are 30 hundredths apart, so that none of them makes a double click.
entry() { echo "click 30 120"; echo "wait 30"; echo "click 150 $1"; echo "wait 30"; }
{
    echo "wait 10"
    entry 120                                                  # List box...
    echo "key 0x5000"; echo "wait 5"                           # Down: the first entry
    echo "key 0x4F00"; echo "wait 5"                           # End: the last
    echo "type b"; echo "wait 5"                               # the next from the top starting with b
    echo "shot list.png"
    echo "key 13"; echo "wait 30"                              # chosen
    entry 140; echo "shot message.png"; echo "key 13"; echo "wait 30"   # Message...: OK
    entry 160; echo "type n"; echo "wait 30"                            # Question...: No
    entry 180; echo "key 27"; echo "wait 30"                            # Warning...: Cancel
    entry 200; echo "shot error.png"; echo "type Y"; echo "wait 30"     # Error...: Yes
    entry 220; echo "type notes"; echo "key 13"; echo "wait 10"         # File...: into notes/
    echo "shot file.png"
    echo "type book.log"; echo "key 13"; echo "wait 30"                 # chosen
    echo "shot chosen.png"; echo "key 13"; echo "wait 30"
    entry 220; echo "key 27"; echo "wait 30"                            # File... again: Esc
    echo "key 0x1000"; echo "wait 5"
} >"$WORK/input.lines"
# The dialog opens on the folder the program runs in.
mkdir -p "$WORK/extras/notes"
: >"$WORK/extras/notes/book.log"
: >"$WORK/extras/notes/other.txt"
set --
while IFS= read -r line; do set -- "$@" "$line"; done <"$WORK/input.lines"
run_headless extras "$PROG" "$@"
[ "$status" -eq 0 ] || { fail "status $status, not 0"; cat "$WORK/extras/err.txt"; }
TRACE="$WORK/extras/trace.txt"
expect_in_order "$TRACE" <<EXPECTED || fail "trace"
  EXTRAS...    Initialized.
Application begins...
   gallery list box of 3000 entries
   gallery list selected 0
   gallery list selected 2999
   gallery list selected 1
   gallery list chose 1
   gallery message box ended 3101
   gallery message box ended 3104
   gallery message box ended 3102
   gallery message box ended 3103
   gallery file chosen $WORK/extras/notes/book.log
   gallery file dialog ended 3102
Application finished
  EXTRAS...    Closed.
EXPECTED
[ "$(grep -c 'gallery message box ended' "$TRACE")" -eq 4 ] || fail "not exactly four message boxes"
for shot in list message error file chosen; do
    [ -s "$WORK/extras/$shot.png" ] || fail "no $shot.png"
done
[ -n "${KEEP_SHOTS:-}" ] && cp "$WORK/extras/"*.png "$KEEP_SHOTS/"

on_failure() { echo "--- trace:"; cat "$TRACE"; echo "--- errors:"; cat "$WORK/extras/err.txt"; }
end_checks "gallery_extras: all checks passed"
