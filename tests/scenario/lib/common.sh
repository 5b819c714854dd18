# Helpers shared by the scenario scripts, sourced by each of them as
#     . "$(dirname "$0")/lib/common.sh"
# POSIX sh. A script may redefine the hooks on_exit, on_failure and run_with after sourcing this file.

# fail MESSAGE...: reports a failed check and counts it; the script goes on with its other checks.
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# expect_in_order FILE: every line read from standard input must appear in FILE, whole and in this order.
expect_in_order() {
    awk -v want_file=/dev/stdin '
        BEGIN { n = 0; while ((getline line < want_file) > 0) want[n++] = line; i = 0 }
        i < n && $0 == want[i] { i++ }
        END { if (i < n) { printf "missing or out of order: [%s]\n", want[i]; exit 1 } }
    ' "$1"
}

# use_lsan_suppressions [MORE]: in a sanitizer build the leak check passes over what the display libraries keep
# until exit (kit_lsan.supp of the source tree $SOURCE), with the options MORE (":print_suppressions=0") and
# then the caller's own LSAN_OPTIONS.
use_lsan_suppressions() {
    LSAN_OPTIONS="suppressions=$SOURCE/tests/scenario/kit_lsan.supp${1:-}${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
    export LSAN_OPTIONS
}

# make_work NAME: sets WORK to a new folder /tmp/kavro-NAME-XXXXXX, removed when the script exits, after
# on_exit has run (the script's own clean-up, such as ending the programs it started).
on_exit() { :; }
make_work() {
    WORK=$(mktemp -d "/tmp/kavro-$1-XXXXXX") || { echo "FAIL: no work folder"; exit 1; }
    trap 'on_exit; rm -rf "$WORK"' EXIT
}

# run_headless NAME PROGRAM SCRIPT-LINES...: runs PROGRAM headless in $WORK/NAME, fed the script lines, with
# the system folder of the build $BUILD, its trace in trace.txt and its output in out.txt and err.txt there;
# sets status. The program is run as `run_with PROGRAM`, by default the program itself.
run_with() { "$@"; }
run_headless() {
    name=$1
    prog=$2
    shift 2
    mkdir -p "$WORK/$name"
    printf '%s\n' "$@" >"$WORK/$name/input.txt"
    (cd "$WORK/$name" && export KAVRO_VIDEO=headless KAVRO_INPUT="$WORK/$name/input.txt" \
        KAVROPATH="$BUILD/system" KAVRO_TRACE="$WORK/$name/trace.txt" && run_with "$prog" </dev/null >out.txt 2>err.txt)
    status=$?
}

# end_checks MESSAGE: ends the script. When a check failed, runs on_failure (what the script shows to
# explain it) and exits with status 1; otherwise prints MESSAGE and exits with status 0.
on_failure() { :; }
end_checks() {
    if [ "$failures" -ne 0 ]; then
        on_failure
        exit 1
    fi
    echo "$1"
    exit 0
}
