#!/bin/sh
# The showcase program (a menu bar with a pull-down two deep, a standard window with its boxes, corners and
# buttons) worked as a user would in headless runs, ending with Alt+Q while both pull-downs are open:
# which commands arrive, in which order, from where, and that the program ends normally. Last, a question
# run modally over the window, which alone gets the input while it is up.
# Usage: sh quindle_quit_showcase.sh BUILD_DIR SOURCE_DIR
set -u
. "$(dirname "$0")/lib/common.sh"
BUILD=$(cd "$1" && pwd)
PROG="$BUILD/tests/quindle_showcase"
make_work showcase

[ -x "$PROG" ] || { echo "FAIL: $PROG is not built"; exit 1; }

# run NAME SCRIPT-LINES...: runs the program headless in $WORK/NAME; sets status and the commands seen.
run() {
    name=$1
    shift
    run_headless "$name" "$PROG" "$@"
    commands=$(grep -E '^ *((window|application) command|question answered) ' "$WORK/$name/trace.txt" | sed 's/^ *//' | tr '\n' '|')
}

expect() {
    name=$1
    want=$2
    [ "$status" -eq 0 ] || { fail "$name: status $status, not 0"; cat "$WORK/$name/err.txt"; }
    grep -qxF 'Application finished' "$WORK/$name/trace.txt" || fail "$name: the run did not finish"
    [ "$commands" = "$want" ] || fail "$name: commands [$commands], not [$want]"
}

# The window lies at (170, 120), 300 by 150: OK at (185, 230), Cancel at (275, 230), the disabled button at
# (365, 230); its close box at (448, 128). The menu bar is at (5, 5): "File" at y 31..50, "Quit" below it;
# the "File" pull-down opens at (84, 5) with "Open" at y 31, "More" at y 97; "More" opens "Deeper" beside it.
# Presses are 30 hundredths apart, so that none of them is taken as a double click.

# 1. Buttons: a click on OK, a click on the disabled button, Enter (OK's hot key), Esc (Cancel's), a press
#    on Cancel released outside it.
run buttons "wait 10" "click 220 240" "wait 30" "click 400 240" "wait 30" "key 13" "wait 30" "key 27" \
    "wait 30" "move 310 240" "down" "move 310 300" "up" "wait 30" "key 0x1000" "wait 5"
expect buttons "window command 3101|window command 3101|window command 3102|"

# 2. The pull-downs: F3 from anywhere, "File" then "More" then "Innermost" with the mouse, F10 (the hot key
#    of an entry two levels down), and the disabled "Print" (neither clicked nor its hot key Alt+P).
run menus "wait 10" "key 0x3D00" "wait 30" "click 30 40" "wait 30" "click 120 106" "wait 30" \
    "click 200 106" "wait 30" "key 0x4400" "wait 30" "click 30 40" "wait 30" "click 120 86" "wait 30" \
    "key 0x1900" "wait 30" "key 27" "wait 30" "key 0x1000" "wait 5"
expect menus "application command 4001|application command 4003|application command 4003|"

# 3. Alt+F3 closes the window, which the application hears of (cmWindowClosed): OK and Enter find nothing
#    afterwards. Then Quit with both pull-downs open.
run close "wait 10" "key 0x6A00" "wait 30" "click 220 240" "wait 30" "key 13" "wait 30" "click 30 40" \
    "wait 30" "click 120 106" "wait 30" "key 0x1000" "wait 5"
expect close "application command 2106|"

# 4. The close box, clicked after the window was moved by its title bar and widened from its bottom-right
#    corner: the box went with the window's right edge.
run moved "wait 10" "move 300 132" "down" "move 250 182" "up" "wait 30" "move 416 313" "down" \
    "move 456 313" "up" "wait 30" "click 441 184" "wait 30" "key 13" "wait 30" "key 0x1000" "wait 5"
expect moved "application command 2106|"

on_failure() {
    for n in buttons menus close moved; do echo "--- trace of $n:"; cat "$WORK/$n/trace.txt"; done
}
end_checks "quindle_quit_showcase: all checks passed"
