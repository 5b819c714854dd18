#!/bin/sh
# The gallery program run headless as a user would: it starts as Quindle does (the fatal block without
# KAVROPATH, the banner, the module lines, the register log with the dialog and box classes at their ids),
# F2 or the Gadgets pull-down opens the dialog, the values come back after OK and not after Cancel, the
# menu's hot keys are dead while the dialog is up, and Alt+Q ends the program with status 0.
# Usage: sh gallery_run.sh BUILD_DIR SOURCE_DIR
set -u
. "$(dirname "$0")/lib/common.sh"
BUILD=$(cd "$1" && pwd)
PROG="$BUILD/gallery"
make_work gallery

[ -x "$PROG" ] || { echo "FAIL: $PROG is not built"; exit 1; }

# 1. No KAVROPATH: the fatal-error block and status 1, before the pause.
mkdir -p "$WORK/nopath"
printf 'wait 5\nkey 0x1000\nwait 5\n' >"$WORK/nopath/input.txt"
(cd "$WORK/nopath" && env -u KAVROPATH KAVRO_VIDEO=headless KAVRO_INPUT="$WORK/nopath/input.txt" \
    KAVRO_TRACE="$WORK/nopath/trace.txt" "$PROG" </dev/null >out.txt 2>err.txt)
status=$?
[ "$status" -eq 1 ] || fail "without KAVROPATH the status is $status, not 1"
printf '#### FATAL ERROR\n#### Environement variable KAVROPATH missing\n' | expect_in_order "$WORK/nopath/out.txt" ||
    fail "without KAVROPATH the console lacks the fatal block"
grep -q 'Press a key' "$WORK/nopath/out.txt" && fail "without KAVROPATH the start went on to the pause"

# The dialog lies at (140, 100): the check boxes Bold, Italic, Underlined at (169, 184), (169, 212),
# (169, 240); the radio boxes Small, Medium, Large at (339, 184), (339, 212), (339, 240); OK at (235, 290)
# and Cancel at (325, 290), 80 by 23. The menu bar's "Gadgets" entry is at (30, 40); its pull-down opens
# beside it with "Dialog..." at (150, 40). The dialog starts with Bold and Medium. Presses are 30
# hundredths apart, so that none of them makes a double click.

# 2. A fresh system folder; three runs of the dialog:
#    F2, Italic by its hot letter, Large by the mouse, OK: the values come back (Bold + Italic, Large);
#    the pull-down's entry, Bold off by a click, Underlined by Space after Down twice, Cancel: nothing;
#    F2, Enter: the values as the first run left them.
# run_headless takes the system folder from the build folder it is given: a build folder of our own whose
# system folder is fresh.
SYS="$WORK/build/system"
mkdir -p "$SYS"
cp -R "$BUILD/system/." "$SYS/"
rm -f "$SYS/register.log"
REAL_BUILD=$BUILD
BUILD="$WORK/build"
run_headless values "$PROG" "wait 10" "key 0x3C00" "wait 20" "type i" "wait 30" "click 347 248" "wait 30" \
    "key 13" "wait 30" "click 30 40" "wait 30" "click 150 40" "wait 30" "click 177 192" "wait 30" \
    "key 0x5000" "wait 5" "key 0x5000" "wait 5" "key 32" "wait 30" "click 365 301" "wait 30" \
    "key 0x3C00" "wait 20" "key 13" "wait 30" "key 0x1000" "wait 5"
[ "$status" -eq 0 ] || { fail "values: status $status, not 0"; cat "$WORK/values/err.txt"; }
expect_in_order "$WORK/values/out.txt" <<EXPECTED || fail "values: console text"

##### K.A.V.R.O  V2.10
Paths to system areas : KavroPath      = $SYS
                        AppPath        = $REAL_BUILD

Press a key...
Thanks you for using KAVRO, see you soon...
EXPECTED
head -n 2 "$WORK/values/out.txt" | tail -n 1 | grep -q '^Gallery' || fail "values: the second console line is not the long version"
expect_in_order "$WORK/values/trace.txt" <<'EXPECTED' || fail "values: trace"
Initialisation...
  MECANISM...  Initialized.
  GRAPHICS...  Initialized.
  GADGETS...   Initialized.
TApp::DesktopCreation
Application begins...
   gallery dialog ended 3101
   gallery values style 3 size 2
   gallery dialog ended 3102
   gallery dialog ended 3101
   gallery values style 3 size 2
Application finished
  GADGETS...   Closed.
  GRAPHICS...  Closed.
  MECANISM...  Closed.
BASIC...     Closed.
ERROR...     Closed
EXPECTED
[ "$(grep -c 'gallery dialog ended' "$WORK/values/trace.txt")" -eq 3 ] || fail "values: not three dialog runs"
[ "$(grep -c 'gallery values' "$WORK/values/trace.txt")" -eq 2 ] || fail "values: values after Cancel"
# The register knows the dialog and the boxes at their ids, in the register's order, and the gallery's own
# class at the first id after the toolkit's and the extras' (which the gallery starts before it).
expect_in_order "$SYS/register.log" <<'EXPECTED' || fail "register.log: classes missing or out of order"
KAVRO Object Register
000B - TWindowFrameCorner
000D - TStdWindow
000E - TDialog
000F - TTitleBar
0010 - TButton
0011 - TStdButton
0012 - TStaticText
0013 - TGroupBox
0014 - TItemBox
0015 - TCheckBox
0016 - TRadioBox
0017 - TMenuChoice
0018 - TMenu
002C - TApp
002D - TListBox
002E - TGalleryChoices
EXPECTED

# 3. While the dialog is up, Alt+Q and F2 do nothing: the dialog alone gets the keys. Esc ends it, then
#    Alt+Q ends the program.
run_headless modal "$PROG" "wait 10" "key 0x3C00" "wait 20" "key 0x1000" "wait 30" "key 0x3C00" "wait 30" \
    "key 27" "wait 30" "key 0x1000" "wait 5"
[ "$status" -eq 0 ] || { fail "modal: status $status, not 0"; cat "$WORK/modal/err.txt"; }
[ "$(grep -c 'gallery dialog ended' "$WORK/modal/trace.txt")" -eq 1 ] || fail "modal: not exactly one dialog run"
grep -qxF '   gallery dialog ended 3102' "$WORK/modal/trace.txt" || fail "modal: the run did not end with Cancel"
grep -qxF 'Application finished' "$WORK/modal/trace.txt" || fail "modal: the program did not finish"

on_failure() {
    for n in values modal; do echo "--- trace of $n:"; cat "$WORK/$n/trace.txt"; echo "--- errors of $n:"; cat "$WORK/$n/err.txt"; done
}
end_checks "gallery_run: all checks passed"
