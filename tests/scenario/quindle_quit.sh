#!/bin/sh
# Quitting Quindle in headless runs as a user would: Alt+Q, and a click on the menu bar's "Quit" entry,
# each ending with status 0 and a trace whose close lines come in the order of the application's close.
# An application whose CanQuit refuses goes on running on both.
# Usage: sh quindle_quit.sh BUILD_DIR SOURCE_DIR
set -u
. "$(dirname "$0")/lib/common.sh"
BUILD=$(cd "$1" && pwd)
PROG="$BUILD/quindle"
REFUSING="$BUILD/tests/quindle_refusing"
make_work quit

check_normal_end() {
    name=$1
    [ "$status" -eq 0 ] || { fail "$name: status $status, not 0"; cat "$WORK/$name/err.txt"; }
    expect_in_order "$WORK/$name/trace.txt" <<'EXPECTED' || fail "$name: trace of the run and of the close"
  GADGETS...   Initialized.
TApp::DesktopCreation
Application begins...

Application finished

  GADGETS...   Closed.
  GRAPHICS...  Closed.
  MECANISM...  Closed.
BASIC...     Closed.
ERROR...     Closed
EXPECTED
    [ "$(tail -n 1 "$WORK/$name/trace.txt")" = "ERROR...     Closed" ] || fail "$name: the trace does not end with the error module's close"
    for line in "  GADGETS...   Closed." "  MECANISM...  Closed." "BASIC...     Closed."; do
        [ "$(grep -cxF "$line" "$WORK/$name/trace.txt")" -eq 1 ] || fail "$name: \"$line\" is not there exactly once"
    done
}

[ -x "$PROG" ] || { echo "FAIL: $PROG is not built"; exit 1; }
[ -x "$REFUSING" ] || { echo "FAIL: $REFUSING is not built"; exit 1; }

# 1. Alt+Q.
run_headless altq "$PROG" "wait 5" "key 0x1000" "wait 5"
check_normal_end altq

# 2. The pointer onto the "Quit" entry of the menu bar (at 5, 5; its entry 26 pixels below), a click.
run_headless click "$PROG" "wait 5" "move 30 40" "wait 5" "click 30 40" "wait 5"
check_normal_end click

# 3. A press on the desktop and a key that is no hot key (Alt+X) leave Quindle running until the script
#    runs out (status 3).
run_headless idle "$PROG" "wait 5" "click 300 300" "key 0x2D00" "wait 5"
[ "$status" -eq 3 ] || fail "idle: status $status, not 3 (the script's end)"
grep -q 'input script ended' "$WORK/idle/err.txt" || fail "idle: no \"input script ended\""
grep -qxF 'Application finished' "$WORK/idle/trace.txt" && fail "idle: the application finished"

# 4. An application whose CanQuit refuses: both ways are asked and refused; it runs until the script ends.
run_headless refused "$REFUSING" "wait 5" "key 0x1000" "wait 5" "move 30 40" "wait 5" "click 30 40" "wait 5"
[ "$status" -eq 3 ] || fail "refused: status $status, not 3 (the script's end)"
[ "$(grep -cxF '   CanQuit refused' "$WORK/refused/trace.txt")" -eq 2 ] ||
    fail "refused: CanQuit was not asked exactly twice"
grep -qxF 'Application finished' "$WORK/refused/trace.txt" && fail "refused: the application finished"

on_failure() {
    for n in altq click refused; do echo "--- trace of $n:"; cat "$WORK/$n/trace.txt"; cat "$WORK/$n/err.txt"; done
}
end_checks "quindle_quit: all checks passed"
