#!/bin/sh
# Storms with the wheels on the gallery and Quindle: the pointer's storms of storm_gallery and storm_quindle
# with notches of both wheels among them (storm_script --wheel), over the text view, the tools and every
# other zone the storm comes across. Two seeds of 3,000 events on each program, played on the headless device
# by scripts/storm: every run ends by the program's quit or at its script's end, with no sanitizer report
# (under make sanitize), no hang, and the picture unchanged by a full repaint at each check.
# Usage: sh storm_wheel.sh BUILD_DIR SOURCE_DIR
set -u
exec sh "$2/scripts/storm" -b "$1" -p "gallery quindle" -s 1 -n 2 -e 3000 -t 100 -w -j 2
