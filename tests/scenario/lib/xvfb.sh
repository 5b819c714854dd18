# Helpers for scenario scripts that run sdl programs in a virtual X server, sourced after common.sh as
#     . "$(dirname "$0")/lib/xvfb.sh"
# Every wait polls its condition with a time limit: other suites run beside these tests and slow them down.

# The program a script started (APID) and the server (XPID) end with the script: the program by SIGKILL, since
# a program that refuses to quit turns a polite request to end into a quit request and refuses it.
XPID=""
APID=""
on_exit() {
    [ -n "$APID" ] && kill -9 "$APID" 2>/dev/null
    stop_xvfb
}

# require_x_tools: the script fails at once when Xvfb or xdotool is missing.
require_x_tools() {
    command -v Xvfb >/dev/null || { echo "FAIL: Xvfb missing (scripts/install-deps)"; exit 1; }
    command -v xdotool >/dev/null || { echo "FAIL: xdotool missing (scripts/install-deps)"; exit 1; }
}

# wait_until SECONDS COMMAND...: runs COMMAND every 50 ms until it succeeds; fails after SECONDS.
wait_until() {
    _limit=$(($1 * 20))
    shift
    _n=0
    while ! "$@" 2>/dev/null; do
        _n=$((_n + 1))
        [ $_n -ge $_limit ] && return 1
        sleep 0.05
    done
    return 0
}

# start_xvfb WIDTHxHEIGHT [NAME [OPTION...]]: starts a server with one screen of that size and a black root,
# its frame buffer kept as a file in $WORK (read by screen_pixel), with the server options given; sets XPID,
# XFB and DISPLAY (exported). The server chooses a free display itself, so parallel runs never collide. NAME
# tells several servers of a script apart.
start_xvfb() {
    _size=$1
    _dir="$WORK/xvfb${2:+-$2}"
    [ $# -ge 2 ] && shift 2 || shift $#
    mkdir -p "$_dir/fb"
    Xvfb -displayfd 3 -screen 0 "${_size}x24" -br -nolisten tcp -fbdir "$_dir/fb" "$@" 3>"$_dir/display" \
        2>"$_dir/log" &
    XPID=$!
    XFB="$_dir/fb/Xvfb_screen0"
    _XWD_DATA=""
    wait_until 20 test -s "$_dir/display" || { echo "FAIL: Xvfb did not start"; cat "$_dir/log"; return 1; }
    DISPLAY=":$(cat "$_dir/display")"
    export DISPLAY
}

# stop_xvfb: ends the server start_xvfb started.
stop_xvfb() {
    [ -n "$XPID" ] && kill "$XPID" 2>/dev/null && wait "$XPID" 2>/dev/null
    XPID=""
}

# find_window PID: the program's window, waited for up to 20 s; sets WID.
find_window() {
    WID=$(timeout 20 xdotool search --sync --pid "$1" 2>/dev/null | head -n 1)
    [ -n "$WID" ]
}

# geometry WID: sets GX, GY (place on the screen), GW and GH (size) of the window.
GX=0 GY=0 GW=0 GH=0
geometry() {
    _g=$(xdotool getwindowgeometry --shell "$1" 2>/dev/null) || return 1
    GX=$(echo "$_g" | sed -n 's/^X=//p')
    GY=$(echo "$_g" | sed -n 's/^Y=//p')
    GW=$(echo "$_g" | sed -n 's/^WIDTH=//p')
    GH=$(echo "$_g" | sed -n 's/^HEIGHT=//p')
    [ -n "$GW" ] && [ -n "$GH" ]
}

# placed_window WHAT: the window of the program $APID found, its "ready" line read in $WORK/out, and the
# window's place ("X Y") written whole to $WORK/place for the program to read; when any of it fails, a failure
# naming WHAT with the program's errors ($WORK/err), and false.
placed_window() {
    if ! find_window "$APID" || ! wait_until 20 grep -q '^ready' "$WORK/out" || ! geometry "$WID"; then
        fail "$1: no window"
        cat "$WORK/err"
        return 1
    fi
    echo "$GX $GY" >"$WORK/place.new" && mv "$WORK/place.new" "$WORK/place"
}

# size_is WID W H: the window has that size now.
size_is() { geometry "$1" && [ "$GW" -eq "$2" ] && [ "$GH" -eq "$3" ]; }

# _xwd_field N: the Nth 32-bit field (from 0, most significant byte first) of the frame buffer's header.
_xwd_field() {
    od -An -tu1 -j $(($1 * 4)) -N 4 "$XFB" | awk '{ print (($1 * 256 + $2) * 256 + $3) * 256 + $4 }'
}

# screen_pixel X Y: prints "R G B" of the screen pixel at (X, Y), read from the server's frame buffer
# (32 bits a pixel, least significant byte first, as Xvfb keeps it at depth 24).
screen_pixel() {
    [ -n "${_XWD_DATA:-}" ] || {
        [ "$(_xwd_field 7)" -eq 0 ] && [ "$(_xwd_field 11)" -eq 32 ] || { echo "unexpected frame buffer"; return 1; }
        _XWD_LINE=$(_xwd_field 12)
        _XWD_DATA=$(($(_xwd_field 0) + $(_xwd_field 19) * 12))
    }
    od -An -tu1 -j $((_XWD_DATA + $2 * _XWD_LINE + $1 * 4)) -N 3 "$XFB" | awk '{ print $3, $2, $1 }'
}

# count_lines PATTERN FILE: the number of lines of FILE that match PATTERN (0 when there is no FILE).
count_lines() {
    _c=$(grep -c "$1" "$2" 2>/dev/null)
    echo "${_c:-0}"
}

# more_lines PATTERN FILE N: FILE has more than N lines that match PATTERN.
more_lines() { [ "$(count_lines "$1" "$2")" -gt "$3" ]; }
