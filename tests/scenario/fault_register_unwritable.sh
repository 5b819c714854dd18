#!/bin/sh
# A system folder where register.log cannot be created (a directory of that name; a read-only folder for an
# ordinary user): Quindle runs on the stored 800x600 256-colour set-up, says once in the trace that the file
# cannot be written and changes nothing on disk.
# Usage: sh fault_register_unwritable.sh BUILD_DIR SOURCE_DIR
set -u
. "$(dirname "$0")/lib/common.sh"
BUILD=$(cd "$1" && pwd)
PROG="$BUILD/quindle"
make_work register
[ -x "$PROG" ] || { echo "FAIL: $PROG is not built"; exit 1; }
chmod 755 "$WORK"
printf 'wait 5\nkey 0x1000\nwait 5\n' >"$WORK/input.txt"
chmod 644 "$WORK/input.txt"

# A system folder $WORK/NAME/sys holding the build's files and an 800x600 256-colour kavro.cfg.
make_system() {
    mkdir -p "$WORK/$1/sys"
    [ -d "$BUILD/system" ] && cp -R "$BUILD/system/." "$WORK/$1/sys/"
    rm -rf "$WORK/$1/sys/register.log"
    printf 'HELV14\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\040\003\130\002\000\001\0\0' >"$WORK/$1/sys/kavro.cfg"
    cp "$WORK/$1/sys/kavro.cfg" "$WORK/$1/stored.cfg"
    chmod 777 "$WORK/$1"
}

# run NAME [PREFIX...]: Quindle on $WORK/NAME/sys, run through PREFIX (such as setpriv).
run() {
    name=$1
    shift
    (cd "$WORK/$name" && KAVRO_VIDEO=headless KAVRO_INPUT="$WORK/input.txt" KAVROPATH="$WORK/$name/sys" \
        KAVRO_TRACE="$WORK/$name/trace.txt" "$@" "$PROG" </dev/null >out.txt 2>err.txt)
    status=$?
}

check_stored_setup() {
    name=$1
    [ "$status" -eq 0 ] || fail "$name: status $status, not 0: $(cat "$WORK/$name/err.txt")"
    cmp -s "$WORK/$name/stored.cfg" "$WORK/$name/sys/kavro.cfg" || fail "$name: kavro.cfg was changed"
    grep -qxF '               Screen Size    = (800,600) 256 colors' "$WORK/$name/trace.txt" ||
        fail "$name: the run did not use the stored 800x600 256-colour set-up"
    grep -qF 'Screen Size    = (800,600) 256 colors' "$WORK/$name/out.txt" ||
        fail "$name: the console does not show the stored set-up"
    n=$(grep -c 'register.log' "$WORK/$name/trace.txt")
    [ "$n" -eq 1 ] || fail "$name: the trace names register.log $n times, not once"
    grep -F 'register.log' "$WORK/$name/trace.txt" | grep -qi 'cannot' ||
        fail "$name: the trace does not say register.log cannot be written"
    grep -qxF '  MECANISM...  Closed.' "$WORK/$name/trace.txt" || fail "$name: the run did not close the mechanism"
}

# 1. A directory where register.log should be: it works for root too.
make_system dir
mkdir "$WORK/dir/sys/register.log"
run dir
check_stored_setup dir
[ -d "$WORK/dir/sys/register.log" ] || fail "dir: the register.log directory is gone"

# 2. A read-only system folder for an ordinary user, when this machine lets us become one.
make_system ro
chmod -R a+rX "$WORK/ro/sys"
chmod 555 "$WORK/ro/sys"
as_nobody="setpriv --reuid=65534 --regid=65534 --clear-groups"
if command -v setpriv >/dev/null 2>&1 && $as_nobody sh -c "test -x '$PROG' && ! touch '$WORK/ro/sys/probe' 2>/dev/null" &&
    [ ! -e "$WORK/ro/sys/probe" ]; then
    ls -l "$WORK/ro/sys" >"$WORK/ro/before.txt"
    run ro $as_nobody
    check_stored_setup ro
    [ -e "$WORK/ro/sys/register.log" ] && fail "ro: register.log appeared in a read-only folder"
    ls -l "$WORK/ro/sys" >"$WORK/ro/after.txt"
    cmp -s "$WORK/ro/before.txt" "$WORK/ro/after.txt" || fail "ro: the read-only folder changed"
else
    echo "NOTE: cannot run as an unprivileged user here; the read-only folder was tested by case 1 only"
fi

on_failure() {
    for n in dir ro; do
        [ -f "$WORK/$n/trace.txt" ] && { echo "--- $n trace"; cat "$WORK/$n/trace.txt"; }
    done
}
end_checks "fault_register_unwritable: all checks passed"
