#!/bin/sh
# The gallery's tools run headless as a user would: F6 opens the command window, two commands are typed
# (help, then phases 3, which shows three nested phase windows with their gauges), then tool, which opens
# a tool window and leaves the keyboard in the command line for the next one; F7 runs the colour editor, a
# click in its plane and Enter set a colour, which the gallery then shows; F8 twice puts two more tool
# windows on the cascade; the first is dragged away, and F9 still removes the newest, whose place F8 takes
# again; Alt+Q ends with status 0. The message log holds the echoes and the answers, the trace the
# module's lines in their places.
# Usage: sh gallery_tools.sh BUILD_DIR SOURCE_DIR
set -u
. "$(dirname "$0")/lib/common.sh"
BUILD=$(cd "$1" && pwd)
make_work gallerytools
[ -x "$BUILD/gallery" ] || { echo "FAIL: $BUILD/gallery is not built"; exit 1; }
# The log goes to the program's folder: a copy of its own, so that no other run shares SPY.LOG.
mkdir -p "$WORK/app"
cp "$BUILD/gallery" "$WORK/app/gallery"
SHOTS="$WORK/shots"
mkdir -p "$SHOTS"
# The colour editor lies at (190, 90); its plane at (200, 200) on the screen.
run_headless tools "$WORK/app/gallery" \
    "wait 10" "key 0x4000" "wait 10" \
    "type help" "key 13" "wait 5" \
    "type phases 3" "key 13" "wait 5" "shot $SHOTS/commands.png" \
    "type tool" "key 13" "wait 5" "type bogus" "key 13" "wait 5" \
    "key 0x4100" "wait 10" "click 266 265" "wait 10" "shot $SHOTS/colours.png" "key 13" "wait 10" \
    "key 0x4200" "wait 5" "key 0x4200" "wait 5" \
    "move 25 152" "down" "move 150 300" "move 250 400" "up" "wait 10" \
    "key 0x4300" "wait 5" "key 0x4200" "wait 5" "shot $SHOTS/end.png" \
    "key 0x1000" "wait 5"
[ "$status" -eq 0 ] || { fail "status $status, not 0"; cat "$WORK/tools/err.txt"; }
TRACE="$WORK/tools/trace.txt"
expect_in_order "$TRACE" <<'EXPECTED' || fail "trace"
  GADGETS...   Initialized.
  TOOLS...     Initialized.
TApp::DesktopCreation
Application begins...
   gallery command "help"
   gallery command "phases 3"
   gallery command "tool"
   gallery tool window at 10,142
   gallery command "bogus"
   gallery tool window at 40,162
   gallery tool window at 70,182
   gallery tool window 3 removed
   gallery tool window at 70,182
Application finished
  TOOLS...     Closed.
  GADGETS...   Closed.
EXPECTED
# Hue 128 and saturation 128 picked at the value of the gallery's first colour (40, 160, 90).
grep -q '^   gallery colour editor ended 3101: red 79 green 159 blue 160$' "$TRACE" ||
    fail "the colour set: $(grep 'colour editor' "$TRACE")"
LOG="$WORK/app/SPY.LOG"
cat >"$WORK/log.want" <<'EXPECTED'
Type help and Enter for the commands.
>> help
help: this list; clear: empty the log; phases N: N nested phases (1 to 20);
tool: one more tool window; close: close this window
>> phases 3
phases: 3 done
>> tool
>> bogus
bogus: unknown command (type help)
EXPECTED
cmp -s "$LOG" "$WORK/log.want" || { fail "the message log"; cat "$LOG"; }
for shot in commands colours end; do [ -s "$SHOTS/$shot.png" ] || fail "no shot $shot"; done
end_checks "gallery_tools: four commands, three phases, a colour set, tool windows on the cascade, status 0"
