#!/bin/sh
# The toolkit's names beside an application's own, on the installed package: own_globals.cpp declares its own
# Setup, Desktop, Clipboard and Application at global scope and builds on <kavro/kavro.h> (a plain use of one
# of them there is ambiguous, and does not build); qualified_names.cpp defines KAVRO_NO_GLOBAL_NAMES and names
# the toolkit's kavro::...; each runs headless to status 0, and the register keeps the own class's plain name.
# Usage: sh names.sh BUILD_DIR SOURCE_DIR CXX [FLAGS]   (FLAGS: compile and link flags for the programs, the
# sanitizers' when the library was built with them)
set -u
. "$(dirname "$0")/../scenario/lib/common.sh"
BUILD=$(cd "$1" && pwd)
HERE=$(cd "$(dirname "$0")" && pwd)
CXX=$3
FLAGS=${4:-}
make_work names
PREFIX="$WORK/prefix"
unset MAKEFLAGS MFLAGS MAKELEVEL KAVROPATH KAVRO_INPUT KAVRO_VIDEO KAVRO_TRACE CMAKE_PREFIX_PATH
export PKG_CONFIG_PATH="$PREFIX/lib/pkgconfig"

cmake --install "$BUILD" --prefix "$PREFIX" >"$WORK/install.txt" 2>&1 || { fail "cmake --install failed"; end_checks ""; }
[ -f "$PREFIX/lib/libkavro.so.2.10" ] && export LD_LIBRARY_PATH="$PREFIX/lib"
printf 'wait 5\nkey 0x1000\nwait 5\n' >"$WORK/quit.script"  # Alt+Q

# build NAME [DEFINES]: compiles tests/install/NAME.cpp against the prefix into $WORK/NAME; its messages in
# $WORK/NAME.txt.
build() {
    # shellcheck disable=SC2046,SC2086  # the flags are lists of words
    "$CXX" -std=c++17 -Wall -Wextra -Werror $FLAGS ${2:-} -o "$WORK/$1" "$HERE/$1.cpp" \
        $(pkg-config --cflags --libs kavro) >"$WORK/$1.txt" 2>&1
}
# run NAME: runs it headless in $WORK/NAME.run through the quit script; sets status.
run() {
    mkdir -p "$WORK/$1.run"
    (cd "$WORK/$1.run" && KAVROPATH="$PREFIX/share/kavro/system" KAVRO_VIDEO=headless \
        KAVRO_INPUT="$WORK/quit.script" KAVRO_TRACE="$WORK/$1.run/trace.txt" "$WORK/$1" </dev/null >out.txt 2>err.txt)
    status=$?
}

for program in own_globals qualified_names; do
    if build $program; then
        run $program
        [ "$status" -eq 0 ] || fail "$program ends with status $status, not 0: $(head -n 3 "$WORK/$program.run/err.txt")"
        grep -qxF 'Application finished' "$WORK/$program.run/trace.txt" || fail "$program's run did not finish"
        tail -n 1 "$WORK/$program.run/out.txt"
    else
        fail "$program does not build: $(grep -m 3 'error' "$WORK/$program.txt")"
    fi
done
grep -q 'own names: setups 1, windows 1, toolkit.s names apart' "$WORK/own_globals.run/out.txt" 2>/dev/null ||
    fail "own_globals did not tell its own names from the toolkit's"
grep -q 'qualified names: windows 1, class names plain' "$WORK/qualified_names.run/out.txt" 2>/dev/null ||
    fail "qualified_names did not keep the plain class names"
grep -qE '^[0-9A-F]{4} - TNote$' "$PREFIX/share/kavro/system/register.log" || fail "the register lacks the line of TNote"

# With both names in sight, a plain use of the application's Desktop is ambiguous: it must say so, not build.
if build own_globals -DPLAIN_DESKTOP; then
    fail "own_globals with a plain use of Desktop builds"
else
    grep -q "ambiguous" "$WORK/own_globals.txt" || fail "a plain Desktop is refused, but not as ambiguous: $(head -n 3 "$WORK/own_globals.txt")"
fi

end_checks "install_names: all checks passed"
