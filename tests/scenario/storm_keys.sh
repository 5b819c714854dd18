#!/bin/sh
# Keyboard-only storms on the gallery, Quindle and the showcase: keys of every family with and without their
# flags, typed text up to lines far longer than an edit line shows, flag changes and waits, no pointer at
# all (storm_script --keys). Three seeds of 5,000 events on each program, played on the headless device by
# scripts/storm: every run ends by the program's quit or at its script's end, with no sanitizer report
# (under make sanitize), no hang, and the picture unchanged by a full repaint at each check.
# Usage: sh storm_keys.sh BUILD_DIR SOURCE_DIR
set -u
exec sh "$2/scripts/storm" -b "$1" -p "gallery quindle tests/quindle_showcase" -s 1 -n 3 -e 5000 -t 100 -k -j 3
