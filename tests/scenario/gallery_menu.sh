#!/bin/sh
# Every entry of the gallery's menu bar chosen with the mouse, as a user finds them: each of the Gadgets
# pull-down's five opens its gadget (the two dialogs and the colour editor ended by Esc), the Tools
# pull-down's opens the command window and a tool window, Help's opens About, and a click on Quit ends the
# program with status 0.
# Usage: sh gallery_menu.sh BUILD_DIR SOURCE_DIR
set -u
. "$(dirname "$0")/lib/common.sh"
BUILD=$(cd "$1" && pwd)
PROG="$BUILD/gallery"
make_work gallery-menu

[ -x "$PROG" ] || { echo "FAIL: $PROG is not built"; exit 1; }
# The message log goes into the program's folder: a copy of its own keeps the build folder clean.
mkdir -p "$WORK/app"
cp "$PROG" "$WORK/app/gallery"

# The menu bar's entries Gadgets, Tools, Help and Quit are at (30, 40), (30, 60), (30, 80) and (30, 100);
# each pull-down opens beside its entry, its first line level with it, one line every 20 pixels. Presses
# are 30 hundredths apart, so that none of them makes a double click. The tool window comes last but for
# Quit: it opens over the top of the menu bar.
entry() { echo "click 30 $1"; echo "wait 30"; echo "click 150 $2"; echo "wait 30"; }
{
    echo "wait 10"
    entry 40 40; echo "key 27"; echo "wait 30"    # Dialog...
    entry 40 60; echo "key 27"; echo "wait 30"    # Edit lines...
    entry 40 80                                   # Text view...
    entry 40 100                                  # Performance...
    entry 40 120; echo "key 27"; echo "wait 30"   # Colours...
    entry 80 80; echo "key 27"; echo "wait 30"    # About...
    entry 60 60; echo "type help"; echo "key 13"; echo "wait 10"  # Commands...
    entry 60 80                                   # Tool window
    echo "click 30 100"; echo "wait 30"          # Quit
} >"$WORK/input.lines"
# run_headless takes its script as arguments, one line each.
set --
while IFS= read -r line; do set -- "$@" "$line"; done <"$WORK/input.lines"
run_headless menu "$WORK/app/gallery" "$@"
[ "$status" -eq 0 ] || { fail "status $status, not 0"; cat "$WORK/menu/err.txt"; }
TRACE="$WORK/menu/trace.txt"
expect_in_order "$TRACE" <<'EXPECTED' || fail "trace"
Application begins...
   gallery dialog ended 3102
   gallery edit lines ended 3102
   gallery text view shows lines 1-20
   gallery performance samples 0 last 0
   gallery colour editor ended 3102: red 40 green 160 blue 90
   gallery about ended 3102
   gallery command "help"
   gallery tool window at 10,142
Application finished
EXPECTED
# Nothing opened twice: one click, one run.
for what in 'dialog ended' 'edit lines ended' 'text view shows' 'performance samples' 'colour editor ended' \
    'about ended' 'command "help"' 'tool window at'; do
    [ "$(grep -c "gallery $what" "$TRACE")" -eq 1 ] || fail "not exactly one \"$what\""
done
grep -q '^>> help$' "$WORK/app/SPY.LOG" || fail "the command line did not reach the message log"

on_failure() { echo "--- trace:"; cat "$TRACE"; echo "--- errors:"; cat "$WORK/menu/err.txt"; }
end_checks "gallery_menu: every entry of the menu bar opened by the mouse, status 0"
