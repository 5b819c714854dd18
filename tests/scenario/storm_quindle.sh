#!/bin/sh
# Storms on Quindle (build/quindle): its menu bar, by whose Quit entry it often quits part way, the storm
# then going on in a new run. Three seeds of 5,000 random input events each, played on the headless device
# by scripts/storm: every run ends by the program's quit or at its script's end, with no sanitizer report
# (under make sanitize), no hang, and the picture unchanged by a full repaint at each check.
# Usage: sh storm_quindle.sh BUILD_DIR SOURCE_DIR
set -u
exec sh "$2/scripts/storm" -b "$1" -p quindle -s 1 -n 3 -e 5000 -t 100
