#!/bin/sh
# The gallery's About dialog run headless as a user would: F1 opens it over the desktop; while it is up the
# menu's hot keys (Alt+Q, F2, F1) are dead; Enter ends it with OK, Esc with Cancel, and either way the
# desktop looks as it did before; the "Help" pull-down opens it too and a click on OK ends it; Alt+Q then
# ends the program with status 0.
# Usage: sh gallery_about.sh BUILD_DIR SOURCE_DIR
set -u
. "$(dirname "$0")/lib/common.sh"
BUILD=$(cd "$1" && pwd)
PROG="$BUILD/gallery"
make_work gallery-about

[ -x "$PROG" ] || { echo "FAIL: $PROG is not built"; exit 1; }

# The dialog lies at (170, 150), 300 by 170, with OK at (280, 284), 80 by 23. The menu bar's "Help" entry is
# at (30, 80); its pull-down opens beside it with "About..." at (150, 80). Keys only in the first run, so
# that the pointer stays where it starts and the shots before and after compare whole.

# 1. F1; Alt+Q, F2 and F1 while it is up; Enter; F1 again; Esc; Alt+Q.
S="$WORK/keys"
run_headless keys "$PROG" "wait 10" "shot $S/before.png" "key 0x3B00" "wait 20" "shot $S/about.png" \
    "key 0x1000" "wait 20" "key 0x3C00" "wait 20" "key 0x3B00" "wait 20" "shot $S/dead.png" \
    "key 13" "wait 30" "shot $S/ok.png" "key 0x3B00" "wait 20" "key 27" "wait 30" "shot $S/cancel.png" \
    "key 0x1000" "wait 5"
[ "$status" -eq 0 ] || { fail "keys: status $status, not 0"; cat "$S/err.txt"; }
expect_in_order "$S/trace.txt" <<'EXPECTED' || fail "keys: trace"
Application begins...
   gallery about ended 3101
   gallery about ended 3102
Application finished
EXPECTED
[ "$(grep -c 'gallery about ended' "$S/trace.txt")" -eq 2 ] || fail "keys: not exactly two About runs"
grep -q 'gallery dialog ended' "$S/trace.txt" && fail "keys: F2 opened the dialog while About was up"
for shot in before about dead ok cancel; do [ -s "$S/$shot.png" ] || fail "keys: no shot $shot"; done
cmp -s "$S/before.png" "$S/about.png" && fail "keys: F1 showed nothing"
cmp -s "$S/about.png" "$S/dead.png" || fail "keys: the dead keys changed the picture"
cmp -s "$S/before.png" "$S/ok.png" || fail "keys: after OK the desktop is not as before"
cmp -s "$S/before.png" "$S/cancel.png" || fail "keys: after Esc the desktop is not as before"

# 2. The pull-down's entry, then a click on OK: the same picture as F1 gave, apart from the pointer.
M="$WORK/menu"
run_headless menu "$PROG" "wait 10" "click 30 80" "wait 30" "click 150 80" "wait 30" "shot $M/about.png" \
    "click 320 295" "wait 30" "key 0x1000" "wait 5"
[ "$status" -eq 0 ] || { fail "menu: status $status, not 0"; cat "$M/err.txt"; }
[ "$(grep -c 'gallery about ended' "$M/trace.txt")" -eq 1 ] || fail "menu: not exactly one About run"
grep -qxF '   gallery about ended 3101' "$M/trace.txt" || fail "menu: the click on OK did not end it with OK"
grep -qxF 'Application finished' "$M/trace.txt" || fail "menu: the program did not finish"
[ -s "$M/about.png" ] && ! cmp -s "$M/about.png" "$S/before.png" || fail "menu: the entry showed nothing"

on_failure() {
    for n in keys menu; do echo "--- trace of $n:"; cat "$WORK/$n/trace.txt"; echo "--- errors of $n:"; cat "$WORK/$n/err.txt"; done
}
end_checks "gallery_about: all checks passed"
