#!/bin/sh
# Storms on the showcase (tests/programs/quindle_showcase): a pull-down two deep, a standard window with its
# title boxes, corners and buttons, the modal Yes/No question. Three seeds of 5,000 random input events each,
# played on the headless device by scripts/storm: every run ends by the program's quit or at its script's
# end, with no sanitizer report (under make sanitize), no hang, and the picture unchanged by a full repaint
# at each check.
# Usage: sh storm_showcase.sh BUILD_DIR SOURCE_DIR
set -u
exec sh "$2/scripts/storm" -b "$1" -p tests/quindle_showcase -s 1 -n 3 -e 5000 -t 100
