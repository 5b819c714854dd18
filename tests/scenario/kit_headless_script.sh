#!/bin/sh
# Headless runs driven by input scripts: input reaches the program, `shot` writes a PNG, the end of the script
# stops the run with status 3, a bad line with status 2 naming the line; the gallery draws every primitive in
# each colour mode. Usage: sh kit_headless_script.sh BUILD_DIR SOURCE_DIR
BUILD=${1:-build}
PROBE="$BUILD/tests/kit_probe"
GALLERY="$BUILD/tests/kit_gallery"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*"; for f in "$WORK"/out "$WORK"/err; do [ -f "$f" ] && cat "$f"; done; exit 1; }
export KAVRO_VIDEO=headless
unset DISPLAY

# Input through to the program, and a shot.
cat >"$WORK/ok.txt" <<SCRIPT
# a key and a click
type a
wait 5
shot $WORK/shot.png
click 7 9
SCRIPT
KAVRO_INPUT="$WORK/ok.txt" "$PROBE" events 30 >"$WORK/out" 2>"$WORK/err" || fail "scripted run ended with $?"
grep -q '^key 0x061' "$WORK/out" || fail "the typed key did not arrive"
grep -q '^left-down 7 9' "$WORK/out" || fail "the click did not arrive"
[ "$(head -c 4 "$WORK/shot.png" | tail -c 3)" = "PNG" ] || fail "no PNG shot"

# A script used up while the program still runs: status 3.
printf 'key 65\n' >"$WORK/short.txt"
KAVRO_INPUT="$WORK/short.txt" "$PROBE" events 30 >"$WORK/out" 2>"$WORK/err"
status=$?
[ $status -eq 3 ] || fail "end of script gave status $status, not 3"
grep -q 'input script ended' "$WORK/err" || fail "no \"input script ended\" message"

# A line it cannot read: status 2 and the line number, before anything runs.
printf 'move 1 2\nwait 3\nclick 1\n' >"$WORK/bad.txt"
KAVRO_INPUT="$WORK/bad.txt" "$PROBE" events 30 >"$WORK/out" 2>"$WORK/err"
status=$?
[ $status -eq 2 ] || fail "bad script gave status $status, not 2"
grep -q 'line 3' "$WORK/err" || fail "the message does not name line 3"
grep -q '^ready' "$WORK/out" && fail "the program ran despite the bad script"

# No display for the sdl device: one line naming the headless device, status 1.
KAVRO_VIDEO=sdl "$PROBE" events 1 >"$WORK/out" 2>"$WORK/err"
status=$?
[ $status -eq 1 ] || fail "no display gave status $status, not 1"
[ "$(wc -l <"$WORK/err")" -eq 1 ] || fail "more than one line without a display"
grep -q 'KAVRO_VIDEO=headless' "$WORK/err" || fail "the message does not name KAVRO_VIDEO=headless"

# Every primitive in each colour mode.
"$GALLERY" "$WORK" >"$WORK/out" 2>"$WORK/err" || fail "kit_gallery failed"
for m in 16 16_recoloured 256 true; do
    [ "$(head -c 4 "$WORK/kit_gallery_$m.png" | tail -c 3)" = "PNG" ] || fail "kit_gallery_$m.png missing"
done
cmp -s "$WORK/kit_gallery_16.png" "$WORK/kit_gallery_16_recoloured.png" && fail "the palette change did not show"
echo "PASS"
