#!/bin/sh
# A headless run without an input script (KAVRO_INPUT unset or empty) plays an empty one: the program starts,
# and once it has asked for input a hundred times with none it ends with status 3 and one line saying that
# KAVRO_INPUT names no script, instead of polling for ever. Usage: sh fault_script_noinput.sh BUILD_DIR SOURCE_DIR
BUILD=$(cd "${1:-build}" && pwd)
WORK=$(mktemp -d /tmp/kavro-noinput-XXXXXX)
trap 'rm -rf "$WORK"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
export KAVRO_VIDEO=headless
unset DISPLAY
for p in "$BUILD/tests/kit_probe" "$BUILD/quindle"; do [ -x "$p" ] || { echo "FAIL: $p not built"; exit 1; }; done
cp -r "$BUILD/system" "$WORK/system"
export KAVROPATH="$WORK/system"

# run NAME INPUT PROGRAM ARGS...: INPUT "unset" leaves KAVRO_INPUT out of the environment. Sets status.
run() {
    name=$1
    input=$2
    shift 2
    export KAVRO_TRACE="$WORK/$name.trace"
    if [ "$input" = unset ]; then
        (unset KAVRO_INPUT && exec timeout 20 "$@") </dev/null >"$WORK/$name.out" 2>"$WORK/$name.err"
    else
        KAVRO_INPUT="$input" timeout 20 "$@" </dev/null >"$WORK/$name.out" 2>"$WORK/$name.err"
    fi
    status=$?
}

for input in unset ""; do
    for prog in kit_probe quindle; do
        name="$prog-${input:-empty}"
        case $prog in
            kit_probe) run "$name" "$input" "$BUILD/tests/kit_probe" events 30 ;;
            quindle) run "$name" "$input" "$BUILD/quindle" ;;
        esac
        [ $status -eq 3 ] || fail "$name: status $status, not 3"
        [ "$(grep -c 'input script' "$WORK/$name.err")" -eq 1 ] || fail "$name: not one line about the input script"
        grep -qx 'input script ended: KAVRO_INPUT names no script' "$WORK/$name.err" ||
            fail "$name: the line does not say that KAVRO_INPUT names no script"
    done
done
grep -q '^ready' "$WORK/kit_probe-unset.out" || fail "kit_probe did not start before it ended"
for input in unset empty; do
    grep -qx 'Application begins...' "$WORK/quindle-$input.trace" || fail "quindle-$input: it did not start before it ended"
done

if [ $failures -ne 0 ]; then
    for f in "$WORK"/*.err; do echo "--- $f"; cat "$f"; done
    exit 1
fi
echo "PASS: a headless run without a script plays an empty one and ends with status 3"
