#!/bin/sh
# Font files that FreeType cannot load, or that draw no 'W' (truncated, not a font at all), are "not found"
# as a missing file is, naming the file: the system font's ends the start with the fatal-error block, the
# fixed font's and a variant's are said and the run goes on; a bad copy in the system folder is passed over
# for the good one of the system's font folders, and the text looks as ever.
# Usage: sh fault_bad_font_file.sh BUILD_DIR SOURCE_DIR
set -u
. "$(dirname "$0")/lib/common.sh"
BUILD=$(cd "$1" && pwd)
PROG="$BUILD/quindle"
make_work badfont
[ -x "$PROG" ] || { echo "FAIL: $PROG is not built"; exit 1; }
GOOD=""
for d in /usr/share/fonts/truetype/liberation2 /usr/share/fonts/truetype/liberation; do
    [ -f "$d/LiberationSans-Regular.ttf" ] && { GOOD="$d/LiberationSans-Regular.ttf"; break; }
done
[ -n "$GOOD" ] || { echo "FAIL: LiberationSans-Regular.ttf is not installed"; exit 1; }

# setup NAME MAP: a system folder $WORK/NAME/sys with fonts.map holding MAP (lines) and a fonts folder with
# broken.ttf (the first 100000 bytes of a good font: FreeType opens it, its glyphs are gone) and notfont.ttf.
setup() {
    sys="$WORK/$1/sys"
    mkdir -p "$sys/fonts"
    cp -R "$BUILD/system/." "$sys/"
    printf '%s\n' "$2" >"$sys/fonts.map"
    head -c 100000 "$GOOD" >"$sys/fonts/broken.ttf"
    printf 'This is not a font file.\n' >"$sys/fonts/notfont.ttf"
}
# run NAME: Quindle on that folder; a shot of the screen in shot.png.
run() {
    printf 'wait 5\nshot %s\nkey 0x1000\nwait 5\n' "$WORK/$1/shot.png" >"$WORK/$1/input.txt"
    (cd "$WORK/$1" && KAVRO_VIDEO=headless KAVRO_INPUT="$WORK/$1/input.txt" KAVROPATH="$WORK/$1/sys" \
        KAVRO_TRACE="$WORK/$1/trace.txt" "$PROG" </dev/null >out.txt 2>err.txt)
    status=$?
}
COUR='COUR14 LiberationMono-Regular.ttf 14'
HELV='HELV15 LiberationSans-Regular.ttf 15'

# check_fatal NAME FILE: the start ends with status 1 and the fatal block naming the font and FILE.
check_fatal() {
    [ "$status" -eq 1 ] || fail "$1: status $status, not 1"
    msg=$(grep -A1 -xF '#### FATAL ERROR' "$WORK/$1/out.txt" | tail -n 1)
    case "$msg" in
        "#### Font HELV15 not found"*"$2"*) ;;
        *) fail "$1: the fatal message [$msg] does not name HELV15 and $2" ;;
    esac
    grep -q 'Press a key' "$WORK/$1/out.txt" || fail "$1: the start did not get as far as the graphics"
}

# 1. The system font's file truncated, or not a font: fatal, naming the file.
setup truncated "HELV15 broken.ttf 15
$COUR"
run truncated
check_fatal truncated broken.ttf
setup notfont "HELV15 notfont.ttf 15
$COUR"
run notfont
check_fatal notfont notfont.ttf

# 2. The fixed font's file and a variant's are bad: said, naming the files; the run goes on.
setup fixed "$HELV
HELV15B broken.ttf 15
COUR14 notfont.ttf 14"
run fixed
[ "$status" -eq 0 ] || fail "fixed: status $status, not 0: $(tail -n 3 "$WORK/fixed/out.txt")"
grep -q 'Font COUR14 not found.*notfont.ttf' "$WORK/fixed/trace.txt" || fail "fixed: the trace does not name notfont.ttf"
grep -q "$WORK/fixed/sys/fonts/broken.ttf" "$WORK/fixed/err.txt" || fail "fixed: stderr does not name broken.ttf"
grep -q "$WORK/fixed/sys/fonts/notfont.ttf" "$WORK/fixed/err.txt" || fail "fixed: stderr does not name notfont.ttf"

# 3. A bad copy of the system font in the system folder is passed over for the system's own: the screen
#    is the same as with a good system folder.
setup normal "$HELV
$COUR"
run normal
[ "$status" -eq 0 ] || fail "normal: status $status, not 0"
setup shadow "$HELV
$COUR"
cp "$WORK/shadow/sys/fonts/broken.ttf" "$WORK/shadow/sys/fonts/LiberationSans-Regular.ttf"
run shadow
[ "$status" -eq 0 ] || fail "shadow: status $status, not 0: $(tail -n 3 "$WORK/shadow/out.txt")"
cmp -s "$WORK/normal/shot.png" "$WORK/shadow/shot.png" || fail "shadow: the screen differs from a good run's"
grep -q "$WORK/shadow/sys/fonts/LiberationSans-Regular.ttf" "$WORK/shadow/err.txt" ||
    fail "shadow: stderr does not name the bad copy"

on_failure() {
    for n in truncated notfont fixed shadow; do
        [ -f "$WORK/$n/err.txt" ] && { echo "--- $n"; cat "$WORK/$n/err.txt"; grep -i 'font' "$WORK/$n/trace.txt"; }
    done
}
end_checks "fault_bad_font_file: all checks passed"
