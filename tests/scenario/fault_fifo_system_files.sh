#!/bin/sh
# FIFOs and directories in the system folder where the library's files should be (kavro.cfg, register.log,
# a palette file, fonts.map, a font file): the start never blocks; each is refused as not a regular file,
# with its name, and left as it was, and the run goes on as without the file.
# Usage: sh fault_fifo_system_files.sh BUILD_DIR SOURCE_DIR
set -u
. "$(dirname "$0")/lib/common.sh"
BUILD=$(cd "$1" && pwd)
PROG="$BUILD/quindle"
make_work fifo
[ -x "$PROG" ] || { echo "FAIL: $PROG is not built"; exit 1; }
command -v timeout >/dev/null 2>&1 || { echo "FAIL: timeout is missing"; exit 1; }
printf 'wait 5\nkey 0x1000\nwait 5\n' >"$WORK/input.txt"
export KAVRO_VIDEO=headless KAVRO_INPUT="$WORK/input.txt"

# check NAME FILE KIND WHERE: Quindle with $WORK/NAME/sys/FILE a fifo or a dir (KIND) ends at once with
# status 0, the file is still there as it was, and trace.txt or err.txt (WHERE) names it as not a regular file.
check() {
    name=$1 file=$2 kind=$3 where=$4
    sys="$WORK/$name/sys"
    mkdir -p "$sys/fonts"
    cp -R "$BUILD/system/." "$sys/"
    rm -rf "${sys:?}/$file"
    case $kind in
        fifo) mkfifo "$sys/$file" ;;
        dir) mkdir "$sys/$file" ;;
    esac
    (cd "$WORK/$name" && KAVROPATH="$sys" KAVRO_TRACE="$WORK/$name/trace.txt" timeout 10 "$PROG" \
        </dev/null >out.txt 2>err.txt)
    status=$?
    [ "$status" -eq 124 ] && { fail "$name: the start blocked on the $kind $file"; return; }
    [ "$status" -eq 0 ] || fail "$name: status $status, not 0: $(cat "$WORK/$name/err.txt")"
    case $kind in
        fifo) [ -p "$sys/$file" ] || fail "$name: the fifo $file was replaced" ;;
        dir) [ -d "$sys/$file" ] || fail "$name: the directory $file was replaced" ;;
    esac
    grep -F "$sys/$file" "$WORK/$name/$where" | grep -q 'not a regular file' ||
        fail "$name: $where does not name $sys/$file as not a regular file"
    grep -qxF '  MECANISM...  Closed.' "$WORK/$name/trace.txt" || fail "$name: the run did not close"
}

check setup kavro.cfg fifo trace.txt
grep -qxF '               Screen Size    = (640,480) 16 colors' "$WORK/setup/trace.txt" ||
    fail "setup: the run is not on the default set-up"
check register register.log fifo trace.txt
check palette datas/turbo16.col fifo trace.txt
grep -q 'turbo16.col.*computed table' "$WORK/palette/trace.txt" || fail "palette: the computed table was not used"
check map fonts.map fifo err.txt
grep -q 'fonts.map.*built-in font table' "$WORK/map/err.txt" || fail "map: the built-in font table was not said"
check font fonts/LiberationSans-Regular.ttf fifo err.txt
check setupdir kavro.cfg dir trace.txt

on_failure() {
    for n in setup register palette map font setupdir; do
        [ -f "$WORK/$n/err.txt" ] && { echo "--- $n"; cat "$WORK/$n/err.txt"; grep -i 'regular\|cannot\|palette' "$WORK/$n/trace.txt"; }
    done
}
end_checks "fault_fifo_system_files: all checks passed"
