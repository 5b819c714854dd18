#!/bin/sh
# Paths too long for the library (300 characters and more, given or formed from the current folder, the
# system folder's own files, the program's folder): each is a fatal error with a clear message before
# anything is read or written, never an empty or cut path (which put kavro.cfg and register.log into /).
# Usage: sh fault_long_paths.sh BUILD_DIR SOURCE_DIR
set -u
. "$(dirname "$0")/lib/common.sh"
BUILD=$(cd "$1" && pwd)
PROG="$BUILD/quindle"
make_work longpath
[ -x "$PROG" ] || { echo "FAIL: $PROG is not built"; exit 1; }
printf 'wait 5\nkey 0x1000\nwait 5\n' >"$WORK/input.txt"
export KAVRO_VIDEO=headless KAVRO_INPUT="$WORK/input.txt"

# deep DIR LENGTH: a folder under DIR whose path is LENGTH characters long, made of 50-character parts.
deep() {
    d=$1
    while [ $((${#d} + 51)) -le "$2" ]; do d="$d/$(printf '%050d' 0)"; done
    pad=$(($2 - ${#d} - 1))
    [ "$pad" -gt 0 ] && d="$d/$(printf "%0${pad}d" 0)"
    mkdir -p "$d" && echo "$d"
}

# Files a run would put into the root folder: those not there before the run are the run's.
root_before=""
for f in /kavro.cfg /register.log; do [ -e "$f" ] && root_before="$root_before $f"; done
check_root() {
    for f in /kavro.cfg /register.log; do
        case "$root_before" in *"$f"*) continue ;; esac
        if [ -e "$f" ]; then
            fail "$1: $f was written into the root folder"
            rm -f "$f"
        fi
    done
}

# check_fatal NAME WORD: status 1, the fatal block naming WORD and "too long", nothing started.
check_fatal() {
    [ "$status" -eq 1 ] || fail "$1: status $status, not 1"
    grep -qxF '#### FATAL ERROR' "$WORK/$1/out.txt" || fail "$1: no fatal-error block"
    msg=$(grep -A1 -xF '#### FATAL ERROR' "$WORK/$1/out.txt" | tail -n 1)
    case "$msg" in
        "#### "*"$2"*"too long"*) ;;
        *) fail "$1: the fatal message [$msg] does not say that $2 is too long" ;;
    esac
    grep -q 'Press a key' "$WORK/$1/out.txt" && fail "$1: the start went on to the pause"
    grep -q 'SETUP\.\.\.' "$WORK/$1/trace.txt" && fail "$1: the set-up was read"
    check_root "$1"
}

# run NAME SYS [PROGRAM]: the program (Quindle by default) with KAVROPATH=SYS, from $WORK/NAME.
run() {
    mkdir -p "$WORK/$1"
    (cd "$WORK/$1" && KAVROPATH="$2" KAVRO_TRACE="$WORK/$1/trace.txt" "${3:-$PROG}" </dev/null >out.txt 2>err.txt)
    status=$?
}

# 1. A KAVROPATH of 320 characters naming a real folder with the system files.
sys=$(deep "$WORK/k" 320) || { echo "FAIL: cannot make a deep folder"; exit 1; }
cp -R "$BUILD/system/." "$sys/"
rm -f "$sys/kavro.cfg" "$sys/register.log"
run given "$sys"
check_fatal given KAVROPATH
[ -e "$sys/kavro.cfg" ] || [ -e "$sys/register.log" ] && fail "given: files were written into the long folder"

# 2. A short relative KAVROPATH whose absolute form is 310 characters.
cwd=$(deep "$WORK/r" 300)
cp -R "$BUILD/system/." "$cwd/sysdir/"
rm -f "$cwd/sysdir/kavro.cfg" "$cwd/sysdir/register.log"
mkdir -p "$WORK/relative"
(cd "$cwd" && KAVROPATH=sysdir KAVRO_TRACE="$WORK/relative/trace.txt" "$PROG" </dev/null >"$WORK/relative/out.txt" 2>&1)
status=$?
check_fatal relative KAVROPATH
[ -e "$cwd/sysdir/kavro.cfg" ] && fail "relative: kavro.cfg was written"

# 3. A KAVROPATH that fits, but the files under it (datas/turbo256.col) would not: refused at once
#    rather than failing, or reading a cut name, later in the start.
sys=$(deep "$WORK/f" 285)
cp -R "$BUILD/system/." "$sys/"
rm -f "$sys/kavro.cfg" "$sys/register.log"
run files "$sys"
check_fatal files KAVROPATH
[ -e "$sys/kavro.cfg" ] || [ -e "$sys/register.log" ] && fail "files: files were written into the folder"

# 4. The program started from a folder of 330 characters: its folder (for SPY.LOG) does not fit.
bin=$(deep "$WORK/p" 330)
ln -s "$PROG" "$bin/quindle"
mkdir -p "$WORK/progsys"
cp -R "$BUILD/system/." "$WORK/progsys/"
run program "$WORK/progsys" "$bin/quindle"
check_fatal program "program"

# 5. Still fine: a KAVROPATH of 250 characters works as ever.
sys=$(deep "$WORK/ok" 250)
cp -R "$BUILD/system/." "$sys/"
rm -f "$sys/kavro.cfg"
run fits "$sys"
[ "$status" -eq 0 ] || fail "fits: status $status, not 0: $(cat "$WORK/fits/out.txt" | tail -n 3)"
[ -s "$sys/kavro.cfg" ] || fail "fits: kavro.cfg was not written into the folder"
grep -qF "KavroPath      = $sys" "$WORK/fits/out.txt" || fail "fits: the banner does not show the folder"
check_root fits

on_failure() {
    for n in given relative files program fits; do
        [ -f "$WORK/$n/out.txt" ] && { echo "--- $n"; tail -n 4 "$WORK/$n/out.txt"; }
    done
}
end_checks "fault_long_paths: all checks passed"
