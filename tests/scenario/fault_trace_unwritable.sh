#!/bin/sh
# A trace file that cannot be written: in a folder that does not exist, a folder itself, a read-only file, a
# device that is always full, and a file that reaches the file size limit part way. Quindle runs to its end
# all the same (status 0) and says once on standard error, naming the file and the reason, that nothing
# more is traced; a read-only trace file is left as it was.
# Usage: sh fault_trace_unwritable.sh BUILD_DIR SOURCE_DIR
set -u
. "$(dirname "$0")/lib/common.sh"
BUILD=$(cd "$1" && pwd)
PROG="$BUILD/quindle"
make_work traceunwritable
[ -x "$PROG" ] || { echo "FAIL: $PROG is not built"; exit 1; }
printf 'wait 5\nkey 0x1000 8\nwait 5\n' >"$WORK/input.txt"

mkdir -p "$WORK/folder"
echo "kept as it was" >"$WORK/readonly.txt"
chmod 444 "$WORK/readonly.txt"
# root may write a read-only file: the case is run as nobody then, who may not.
as_user=""
if [ "$(id -u)" -eq 0 ]; then
    chmod 755 "$WORK"
    as_user="setpriv --reuid=65534 --regid=65534 --clear-groups"
fi

# name, KAVRO_TRACE, what the line says of the file, the reason, and how the case is run
while IFS='|' read -r name trace says reason how; do
    [ -n "$name" ] || continue
    mkdir -p "$WORK/$name"
    chmod 777 "$WORK/$name"
    runner=""
    [ "$how" = user ] && runner=$as_user
    # Standard output goes through a pipe, which the file size limit does not cut.
    (
        cd "$WORK/$name" || exit 1
        [ "$how" = limit ] && { ulimit -f 1; trap '' XFSZ; }
        # shellcheck disable=SC2086
        env KAVRO_VIDEO=headless KAVRO_INPUT="$WORK/input.txt" KAVROPATH="$BUILD/system" KAVRO_TRACE="$trace" \
            $runner "$PROG" </dev/null 2>err.txt
        echo $? >status.txt
    ) | cat >"$WORK/$name/out.txt"
    status=$(cat "$WORK/$name/status.txt")
    err="$WORK/$name/err.txt"
    [ "$status" -eq 0 ] || fail "$name: status $status, not 0"
    grep -q 'Thanks you for using KAVRO' "$WORK/$name/out.txt" || fail "$name: the program did not run to its end"
    [ "$(wc -l <"$err")" -eq 1 ] || fail "$name: $(wc -l <"$err") lines on standard error, not one"
    grep -qF "kavro: $says the trace file $trace ($reason); nothing more is traced" "$err" ||
        fail "$name: standard error says [$(cat "$err")]"
done <<EOF
missing-folder|$WORK/no/such/folder/trace.txt|cannot create|No such file or directory|
a-folder|$WORK/folder|cannot create|Is a directory|
read-only|$WORK/readonly.txt|cannot create|Permission denied|user
always-full|/dev/full|cannot write|No space left on device|
size-limit|$WORK/size-limit/trace.txt|cannot write|File too large|limit
EOF
[ "$(cat "$WORK/readonly.txt")" = "kept as it was" ] || fail "read-only: the file was changed"
# The file limit of 512 bytes: the trace stopped at it, its start there.
[ "$(wc -c <"$WORK/size-limit/trace.txt")" -le 512 ] && head -n 1 "$WORK/size-limit/trace.txt" |
    grep -qxF 'KAVRO 2.10. Debugging file' || fail "size-limit: the trace is not its first 512 bytes"

on_failure() { for n in missing-folder a-folder read-only always-full size-limit; do echo "--- $n:"; cat "$WORK/$n/err.txt"; done; }
end_checks "fault_trace_unwritable: every trace that cannot be written is said once, and the program runs on"
