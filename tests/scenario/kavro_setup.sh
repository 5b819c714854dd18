#!/bin/sh
# The screen mode chosen without editing bytes. kavro-setup shows kavro.cfg in words and sets its mode and font,
# refusing with status 1, one line and the file untouched what the file cannot hold; KAVRO_MODE gives Quindle's
# headless run its screen (the shot's size, the trace's resolution and colours) and leaves the file, and a name
# that is no mode stops the start before graphics with status 1 and one line naming the choices.
# Usage: sh kavro_setup.sh BUILD_DIR SOURCE_DIR
set -u
. "$(dirname "$0")/lib/common.sh"
BUILD=$(cd "$1" && pwd)
SETUP="$BUILD/kavro-setup"
make_work kavrosetup
for p in "$SETUP" "$BUILD/quindle"; do [ -x "$p" ] || { echo "FAIL: $p is not built"; exit 1; }; done
unset KAVRO_MODE
SYS="$WORK/sys"
mkdir -p "$SYS"
cp "$BUILD/system/fonts.map" "$SYS/"
CHOICES='WIDTHxHEIGHTxCOLOURS, width 320 to 4096, height 200 to 4096, colours 16, 256, 32K, 64K or 16M (as 640x480x16, 800x600x256 or 1024x768x16M)'
USAGE='usage: kavro-setup [--system DIR] [--mode WIDTHxHEIGHTxCOLOURS] [--font NAME]'

# setup NAME ARGS...: kavro-setup with KAVROPATH=$SYS; its output in $WORK/NAME.out and .err, status in status.
setup() {
    name=$1
    shift
    KAVROPATH="$SYS" "$SETUP" "$@" >"$WORK/$name.out" 2>"$WORK/$name.err"
    status=$?
}
# said NAME STATUS: the run ended with STATUS and printed standard input, with nothing on standard error.
said() {
    [ "$status" -eq "$2" ] || fail "$1: status $status, not $2: $(cat "$WORK/$1.err")"
    cat >"$WORK/$1.want"
    cmp -s "$WORK/$1.want" "$WORK/$1.out" || fail "$1: printed [$(cat "$WORK/$1.out")], not [$(cat "$WORK/$1.want")]"
    [ -s "$WORK/$1.err" ] && fail "$1: standard error says [$(cat "$WORK/$1.err")]"
}
# refused NAME LINE: status 1, LINE alone on standard error, nothing printed.
refused() {
    [ "$status" -eq 1 ] || fail "$1: status $status, not 1"
    [ "$(cat "$WORK/$1.err")" = "kavro-setup: $2" ] || fail "$1: standard error says [$(cat "$WORK/$1.err")], not [kavro-setup: $2]"
    [ -s "$WORK/$1.out" ] && fail "$1: printed [$(cat "$WORK/$1.out")]"
}
bytes() { od -An -tx1 "$1" 2>/dev/null | tr -d ' \n'; }
# record FONT W H COLOURS: the 30 bytes of kavro.cfg in hex.
record() {
    printf '%s' "$1" | od -An -tx1 | tr -d ' \n'
    i=${#1}
    while [ "$i" -lt 22 ]; do printf '00'; i=$((i + 1)); done
    printf '%02x%02x%02x%02x%02x%02x%02x%02x\n' $(($2 & 255)) $(($2 >> 8)) $(($3 & 255)) $(($3 >> 8)) \
        $(($4 & 255)) $((($4 >> 8) & 255)) $((($4 >> 16) & 255)) $((($4 >> 24) & 255))
}

# 1. No file yet: the defaults a start writes, and nothing made.
setup fresh
said fresh 0 <<EOF
$SYS/kavro.cfg: none yet; a start writes these defaults
  system font    HELV14
  screen mode    640x480x16 (640 by 480 pixels, 16 colours)
EOF
[ -e "$SYS/kavro.cfg" ] && fail "showing the set-up made a kavro.cfg"

# 2. Good values are written, beside and renamed: the bytes a start reads, and no other file left.
setup mode --mode 800x600x256
said mode 0 <<EOF
$SYS/kavro.cfg now holds:
  system font    HELV14
  screen mode    800x600x256 (800 by 600 pixels, 256 colours)
EOF
[ "$(bytes "$SYS/kavro.cfg")" = "$(record HELV14 800 600 256)" ] || fail "kavro.cfg holds [$(bytes "$SYS/kavro.cfg")]"
KAVROPATH=/nonexistent "$SETUP" --system="$SYS" --font COUR14 --mode=1024x768x16M >"$WORK/both.out" 2>"$WORK/both.err"
status=$?
said both 0 <<EOF
$SYS/kavro.cfg now holds:
  system font    COUR14
  screen mode    1024x768x16M (1024 by 768 pixels, 16777216 colours)
EOF
[ "$(bytes "$SYS/kavro.cfg")" = "$(record COUR14 1024 768 16777216)" ] || fail "kavro.cfg holds [$(bytes "$SYS/kavro.cfg")]"
setup default --font HELV14
[ "$status" -eq 0 ] || fail "the default font HELV14 was refused: $(cat "$WORK/default.err")"
[ "$(ls -A "$SYS" | tr '\n' ' ')" = "fonts.map kavro.cfg " ] || fail "the system folder holds [$(ls -A "$SYS")]"

# 3. Showing the file, with KAVRO_MODE's choice for the runs.
KAVRO_MODE=800x600x256 setup shown
said shown 0 <<EOF
$SYS/kavro.cfg:
  system font    HELV14
  screen mode    1024x768x16M (1024 by 768 pixels, 16777216 colours)
  KAVRO_MODE     800x600x256, taken over the file's mode by each start
EOF
KAVRO_MODE=vga setup shownbad
said shownbad 0 <<EOF
$SYS/kavro.cfg:
  system font    HELV14
  screen mode    1024x768x16M (1024 by 768 pixels, 16777216 colours)
  KAVRO_MODE     "vga" is not a screen mode: a start stops with status 1
EOF

# 4. Bad values: one line, status 1, the file as it was.
kept=$(bytes "$SYS/kavro.cfg")
n=0
while IFS='|' read -r args line; do
    n=$((n + 1))
    eval "setup bad$n $args"
    refused "bad$n" "$line"
    [ "$(bytes "$SYS/kavro.cfg")" = "$kept" ] || fail "bad$n ($args) changed kavro.cfg"
done <<EOF
--mode 800x600x17|--mode "800x600x17" is not a screen mode; choose $CHOICES
--mode vga --font COUR14|--mode "vga" is not a screen mode; choose $CHOICES
--mode 5000x600x16|--mode "5000x600x16" is not a screen mode; choose $CHOICES
--font HELV99|--font "HELV99" is not a font of $SYS/fonts.map (HELV15, HELV15B, HELV15I, HELV15BI, COUR14, COUR14B, COUR14I, COUR14BI)
--font 0123456789ABCDEFGHIJKL|--font "0123456789ABCDEFGHIJKL" does not fit kavro.cfg: 1 to 21 characters, no space or control byte
--font 'HELV 15'|--font "HELV 15" does not fit kavro.cfg: 1 to 21 characters, no space or control byte
--font "\$(printf 'A\\033]0;x')"|--font "A\\x1B]0;x" does not fit kavro.cfg: 1 to 21 characters, no space or control byte
--colours 256|unknown argument "--colours"; $USAGE
--mode|--mode needs a value; $USAGE
--system "$WORK/none"|$WORK/none: no such folder
--system "$SYS/fonts.map"|$SYS/fonts.map is not a folder
EOF
env -u KAVROPATH "$SETUP" >"$WORK/nopath.out" 2>"$WORK/nopath.err"
status=$?
refused nopath "KAVROPATH is not set; name the system folder with --system DIR"

# 5. A kavro.cfg that is not a regular file is refused, shown or set; one cut short or of a mode no start
# takes is shown as a start would take it.
for kind in fifo folder; do
    mkdir -p "$WORK/$kind"
    if [ "$kind" = fifo ]; then mkfifo "$WORK/$kind/kavro.cfg"; else mkdir "$WORK/$kind/kavro.cfg"; fi
    for args in "" "--mode 800x600x256"; do
        # shellcheck disable=SC2086
        setup "$kind" --system "$WORK/$kind" $args
        refused "$kind" "$WORK/$kind/kavro.cfg is not a regular file"
    done
done
[ -p "$WORK/fifo/kavro.cfg" ] || fail "the FIFO kavro.cfg was replaced"
printf 'HELV14\0\0\0\0\0\0' >"$SYS/kavro.cfg"
setup cut
said cut 0 <<EOF
$SYS/kavro.cfg: 12 bytes, not 30; a start writes these defaults over it
  system font    HELV14
  screen mode    640x480x16 (640 by 480 pixels, 16 colours)
EOF
printf 'COUR14\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\005\0\007\0\003\0\0\0' >"$SYS/kavro.cfg"
setup odd
said odd 0 <<EOF
$SYS/kavro.cfg:
  system font    COUR14
  screen mode    (5,7) 3 colours, not a mode a start takes: it starts in 640x480x16
EOF

# 6. Quindle headless: KAVRO_MODE's mode is the screen's, the file is left; a bad name stops before graphics.
setup reset --mode 640x480x16 --font HELV14
kept=$(bytes "$SYS/kavro.cfg")
cp -R "$BUILD/system/datas" "$SYS/"
# png_size FILE: "WIDTH HEIGHT" of a PNG, from its header.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4, $5 * 16777216 + $6 * 65536 + $7 * 256 + $8 }'; }
run_quindle() {  # run_quindle NAME MODE
    mkdir -p "$WORK/$1"
    printf 'wait 5\nshot %s\nkey 0x1000\nwait 5\n' "$WORK/$1/shot.png" >"$WORK/$1/input.txt"
    (cd "$WORK/$1" && KAVRO_MODE="$2" KAVRO_VIDEO=headless KAVRO_INPUT="$WORK/$1/input.txt" KAVROPATH="$SYS" \
        KAVRO_TRACE="$WORK/$1/trace.txt" "$BUILD/quindle" </dev/null >out.txt 2>err.txt)
    status=$?
}
while IFS='|' read -r mode w h colours; do
    run_quindle "run$w" "$mode"
    [ "$status" -eq 0 ] || fail "$mode: Quindle ended with status $status: $(cat "$WORK/run$w/err.txt")"
    [ "$(png_size "$WORK/run$w/shot.png")" = "$w $h" ] || fail "$mode: the shot is $(png_size "$WORK/run$w/shot.png")"
    for line in "  SETUP...     KAVRO_MODE     = $mode, over kavro.cfg" "  GRMODE...    Resolution X   = $w" \
        "               Resolution Y   = $h" "  COLORS...    ColorMode      = $colours"; do
        grep -qxF "$line" "$WORK/run$w/trace.txt" || fail "$mode: the trace lacks [$line]"
    done
    [ "$(bytes "$SYS/kavro.cfg")" = "$kept" ] || fail "$mode: the run changed kavro.cfg"
done <<EOF
800x600x256|800|600|1 ->  256 colors
1024x768x16M|1024|768|2 ->  True color
640x480x16|640|480|0 ->  16 colors
EOF
run_quindle bad 800x600
[ "$status" -eq 1 ] || fail "KAVRO_MODE=800x600: status $status, not 1"
[ "$(cat "$WORK/bad/err.txt")" = "kavro: KAVRO_MODE \"800x600\" is not a screen mode; choose $CHOICES" ] ||
    fail "KAVRO_MODE=800x600: standard error says [$(cat "$WORK/bad/err.txt")]"
grep -q 'GRMODE' "$WORK/bad/trace.txt" && fail "KAVRO_MODE=800x600: graphics started"
grep -q 'Press a key' "$WORK/bad/out.txt" && fail "KAVRO_MODE=800x600: the start went on to the key pause"
[ -e "$WORK/bad/shot.png" ] && fail "KAVRO_MODE=800x600: a picture was shot"
[ "$(bytes "$SYS/kavro.cfg")" = "$kept" ] || fail "KAVRO_MODE=800x600: the run changed kavro.cfg"

end_checks "kavro_setup: all checks passed"
