# Helpers of the bench scripts that run a program in a virtual X server, sourced as
#     . "$(dirname "$0")/lib/xvfb.sh"
# Every figure is the program's own processor time (user + system, from /proc), not the server's. The server,
# the window and its geometry come from the scenario tests' Xvfb helpers, the one copy of them.
. "$(dirname "$0")/../tests/scenario/lib/xvfb.sh"

# bench_start_xvfb: a server of 1280x1024 at depth 24 on a display it chooses itself; sets XPID, DISPLAY.
bench_start_xvfb() {
    start_xvfb 1280x1024 >&2 || { echo "$NAME: Xvfb did not start" >&2; exit 1; }
}

# bench_start PROGRAM: runs it in the server's window (scale 1) with the build's system folder; sets APID and
# WID once its window is there and it has reached its main loop.
bench_start() {
    KAVRO_VIDEO=sdl KAVRO_SCALE=1 KAVROPATH="$BUILD/system" KAVRO_TRACE="$WORK/trace.txt" \
        "$@" </dev/null >"$WORK/out.txt" 2>"$WORK/err.txt" &
    APID=$!
    find_window "$APID" || { echo "$NAME: no window of $1" >&2; cat "$WORK/err.txt" >&2; exit 1; }
    _n=0
    while ! grep -q "Application begins" "$WORK/trace.txt" 2>/dev/null && [ $_n -lt 200 ]; do
        sleep 0.05
        _n=$((_n + 1))
    done
}

# ticks: processor time of the program so far, in clock ticks; now: wall time in seconds.
ticks() { awk '{ print $14 + $15 }' "/proc/$APID/stat" 2>/dev/null; }
now() { date +%s.%N; }
HZ=$(getconf CLK_TCK)

# The clock ticks charge a program that wakes a thousand times a second by whole ticks; where perf may count
# the program's own time on the processor, it is counted too. watch_start and watch_stop bracket the stretch
# measured; watch_stop sets TASK_MS (empty when perf could not count).
watch_start() {
    PERFPID=""
    TASK_MS=""
    command -v perf >/dev/null || return 0
    perf stat -e task-clock -x , -p "$APID" -o "$WORK/perf.txt" 2>/dev/null &
    PERFPID=$!
    sleep 0.2  # perf attaches
}
watch_stop() {
    [ -n "$PERFPID" ] || return 0
    kill -INT "$PERFPID" 2>/dev/null
    wait "$PERFPID" 2>/dev/null
    TASK_MS=$(awk -F, '/task-clock/ { print $1 }' "$WORK/perf.txt" 2>/dev/null)
}

bench_cleanup() {
    [ -n "${APID:-}" ] && kill "$APID" 2>/dev/null
    stop_xvfb
    wait 2>/dev/null
    rm -rf "$WORK"
}

# window_place: sets WX, WY, the window's top left corner on the screen.
window_place() {
    geometry "$WID" || { echo "$NAME: no geometry for the window" >&2; exit 1; }
    WX=$GX
    WY=$GY
}

# moves_args COUNT PAUSE [X0 Y0 W H]: xdotool arguments for COUNT pointer moves over the window, each
# followed by a pause of PAUSE seconds, along rows of a zigzag inside the box (window coordinates) so that
# every move goes to a new pixel. Screen coordinates, so that no move asks the server where the window is.
moves_args() {
    window_place
    awk -v n="$1" -v p="$2" -v wx="$WX" -v wy="$WY" -v x0="${3:-20}" -v y0="${4:-40}" -v bw="${5:-600}" -v bh="${6:-420}" 'BEGIN {
        x = 0; y = 0; dir = 1
        for (i = 0; i < n; i++) {
            printf "mousemove %d %d sleep %s ", wx + x0 + x, wy + y0 + y, p
            x += 3 * dir
            if (x >= bw || x < 0) { dir = -dir; x += 3 * dir; y = (y + 7) % bh }
        }
    }'
}
