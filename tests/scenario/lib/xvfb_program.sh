# A program in a virtual X server through the sdl display device, driven by xdotool: sourced after
# common.sh and make_work by the scripts that drive a window as a user would (the server's own helpers are
# lib/xvfb.sh's).
#     xvfb_start SOURCE_DIR      Xvfb on a free display, the sdl device at scale 1 (fails the script if not)
#     program_start PROGRAM      the program in $WORK, its trace in $TRACE; sets APID and WID
#     wait_for TEXT [COUNT]      up to 10 s for COUNT (1) trace lines holding TEXT
#     key KEY..., click X Y      input to the program's window, with time for it to be handled
#     type_in DELAY TEXT         TEXT typed into the program's window, DELAY ms between the keys
#     program_quit               Alt+Q; the program must end with status 0 and "Application finished"
# lib/xvfb.sh's on_exit ends the program and the server.
. "$(dirname "$0")/lib/xvfb.sh"

xvfb_start() {
    require_x_tools
    start_xvfb 1024x768 || exit 1
    export KAVRO_VIDEO=sdl KAVRO_SCALE=1 KAVROPATH="$BUILD/system"
    unset KAVRO_INPUT
    # Under the sanitizers: SDL's D-Bus library keeps a buffer until exit, which is not ours.
    LSAN_OPTIONS="suppressions=$1/tests/scenario/kit_lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
    export LSAN_OPTIONS
    TRACE="$WORK/trace.txt"
}

program_start() {
    (cd "$WORK" && KAVRO_TRACE="$TRACE" exec "$1" </dev/null >out.txt 2>err.txt) &
    APID=$!
    find_window "$APID" || { echo "FAIL: no window of the program"; cat "$WORK/err.txt"; exit 1; }
    wait_for 'Application begins' || fail "the program did not reach its main loop"
    xdotool windowfocus --sync "$WID" 2>/dev/null || xdotool windowfocus "$WID"
    sleep 0.3
}

wait_for() {
    n=0
    while [ "$(grep -c "$1" "$TRACE" 2>/dev/null)" -lt "${2:-1}" ] && [ $n -lt 100 ]; do sleep 0.1; n=$((n + 1)); done
    [ "$(grep -c "$1" "$TRACE" 2>/dev/null)" -ge "${2:-1}" ]
}
key() { xdotool key --window "$WID" "$@" 2>/dev/null || xdotool key "$@"; sleep 0.3; }
click() {
    xdotool mousemove --window "$WID" "$1" "$2"
    sleep 0.3
    xdotool click 1
    sleep 0.4
}
type_in() { xdotool type --window "$WID" --delay "$1" "$2" 2>/dev/null || xdotool type --delay "$1" "$2"; }

program_quit() {
    key alt+q
    i=0
    while kill -0 "$APID" 2>/dev/null && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
    if kill -0 "$APID" 2>/dev/null; then
        fail "Alt+Q did not end the program"
    else
        wait "$APID"
        status=$?
        APID=""
        [ "$status" -eq 0 ] || { fail "status $status, not 0"; cat "$WORK/err.txt"; }
    fi
    grep -qxF 'Application finished' "$TRACE" || fail "no \"Application finished\""
}
