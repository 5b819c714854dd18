#!/bin/sh
# Runs Quindle as a new user would: without KAVROPATH (fatal report), then with a fresh system folder,
# standard input at end of file. Checks the console text and the trace file line by line.
# Usage: sh quindle_start.sh BUILD_DIR SOURCE_DIR
set -u
. "$(dirname "$0")/lib/common.sh"
BUILD=$(cd "$1" && pwd)
PROG="$BUILD/quindle"
make_work scenario

[ -x "$PROG" ] || { echo "FAIL: $PROG is not built"; exit 1; }
cat > "$WORK/input.txt" <<'SCRIPT'
wait 5
key 0x1000
wait 5
SCRIPT
export KAVRO_VIDEO=headless KAVRO_INPUT="$WORK/input.txt"

# 1. No KAVROPATH: the fatal-error block and status 1.
mkdir -p "$WORK/run1"
(cd "$WORK/run1" && env -u KAVROPATH KAVRO_TRACE="$WORK/run1/trace.txt" "$PROG" </dev/null >out.txt 2>err.txt)
status=$?
[ "$status" -eq 1 ] || fail "without KAVROPATH the status is $status, not 1"
printf '#### FATAL ERROR\n#### Environement variable KAVROPATH missing\n' | expect_in_order "$WORK/run1/out.txt" ||
    fail "without KAVROPATH the console lacks the fatal block"
grep -q 'Press a key' "$WORK/run1/out.txt" && fail "without KAVROPATH the start went on to the pause"
printf 'KAVRO 2.10. Debugging file\n--------------------------\n\nInitialisation...\nBEGIN: InitBasic\n' |
    expect_in_order "$WORK/run1/trace.txt" || fail "trace of the failed start"
[ -e "$WORK/run1/Debug.txt" ] && fail "KAVRO_TRACE was set, yet Debug.txt was written"

# 2. A normal run with a system folder given with a trailing slash.
mkdir -p "$WORK/run2" "$WORK/sys"
[ -d "$BUILD/system" ] && cp -R "$BUILD/system/." "$WORK/sys/"
(cd "$WORK/run2" && KAVROPATH="$WORK/sys/" KAVRO_TRACE="$WORK/run2/trace.txt" "$PROG" </dev/null >out.txt 2>err.txt)
status=$?
[ "$status" -eq 0 ] || { fail "normal run ended with status $status"; cat "$WORK/run2/err.txt"; }
expect_in_order "$WORK/run2/out.txt" <<EXPECTED || fail "console text of a normal run"

##### K.A.V.R.O  V2.10
Paths to system areas : KavroPath      = $WORK/sys
                        AppPath        = $BUILD

Press a key...
  For all informations :               Version : V2.10 Apr 1996
Thanks you for using KAVRO, see you soon...
EXPECTED
head -n 2 "$WORK/run2/out.txt" | tail -n 1 | grep -q '^Quindle' || fail "the second console line is not the long version"
[ "$(tail -n 1 "$WORK/run2/out.txt")" = "Thanks you for using KAVRO, see you soon..." ] || fail "farewell is not the last line"
grep -q "$(printf '\033')" "$WORK/run2/out.txt" && fail "colour escapes written to a file"
expect_in_order "$WORK/run2/trace.txt" <<EXPECTED || fail "trace of a normal run"
KAVRO 2.10. Debugging file
--------------------------

Initialisation...
BEGIN: InitBasic
   KavroPath      = $WORK/sys
   AppPath        = $BUILD
END: InitBasic
  MECANISM...  Initialized.
  GRAPHICS...  Initialized.
  GADGETS...   Initialized.
  TOOLS...     Initialized.
TApp::DesktopCreation
Application begins...

Application finished

  TOOLS...     Closed.
  GADGETS...   Closed.
  GRAPHICS...  Closed.
  MECANISM...  Closed.
BASIC...     Closed.
ERROR...     Closed
EXPECTED
# The register of the program as built: every class of the toolkit at its fixed id, the tools' last.
printf 'KAVRO Object Register\n\n' >"$WORK/register.want"
i=0
for class in TAtom TObject TScreenZone TZone TDesktop TWindow TScreenBitmap TMapping TSysIcone TMappingObject \
    TShell TWindowFrameCorner TWindowIFrame TStdWindow TDialog TTitleBar TButton TStdButton TStaticText \
    TGroupBox TItemBox TCheckBox TRadioBox TMenuChoice TMenu TGauge TLiftButton TLift TScroller TTextScroller \
    TEditLine TEditReal TEditInteger TTitleBox TIntegerLift TPerfViewer TToolWindow TPhaseWindow \
    TCommandViewer TCommandEdit TCommandWindow TColorView TColorHSView TColorEdit TApp; do
    printf '%04X - %s\n' "$i" "$class" >>"$WORK/register.want"
    i=$((i + 1))
done
cmp -s "$WORK/sys/register.log" "$WORK/register.want" ||
    { fail "register.log of a start"; diff "$WORK/register.want" "$WORK/sys/register.log" | head -20; }
[ "$(tail -n 1 "$WORK/run2/trace.txt")" = "ERROR...     Closed" ] || fail "the trace does not end with the error module's close"
[ "$(head -n 3 "$WORK/run2/trace.txt" | wc -l)" -eq 3 ] || fail "trace header"

# 3. Started through PATH (no slash in argv[0]) from another folder, with a relative KAVROPATH:
#    the program's folder comes from the system, the system folder from the current one.
mkdir -p "$WORK/run3/rel"
(cd "$WORK/run3" && PATH="$BUILD:$PATH" KAVROPATH=rel KAVRO_TRACE=trace.txt quindle </dev/null >out.txt 2>err.txt)
status=$?
[ "$status" -eq 0 ] || fail "run through PATH ended with status $status"
expect_in_order "$WORK/run3/trace.txt" <<EXPECTED || fail "paths of a run through PATH"
   KavroPath      = $WORK/run3/rel
   AppPath        = $BUILD
EXPECTED

# 4. Without KAVRO_TRACE the trace is Debug.txt in the current folder; a second run replaces it.
mkdir -p "$WORK/run4"
for i in 1 2; do
    (cd "$WORK/run4" && env -u KAVRO_TRACE KAVROPATH="$WORK/sys" "$PROG" </dev/null >/dev/null 2>&1)
done
[ "$(grep -c '^Initialisation\.\.\.$' "$WORK/run4/Debug.txt" 2>/dev/null)" = 1 ] ||
    fail "Debug.txt does not hold exactly one run"

on_failure() {
    echo "--- console of the normal run:"; cat "$WORK/run2/out.txt"
    echo "--- trace of the normal run:"; cat "$WORK/run2/trace.txt"
}
end_checks "quindle_start: all checks passed"
