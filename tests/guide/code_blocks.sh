#!/bin/sh
# The code the guide quotes is the examples' own: each block of docs/guide.md that a line
# "<!-- from FILE -->" introduces must be lines of FILE (a path from the source folder), whole and in order
# (blank lines aside), and each picture it shows must be in docs/. Usage: sh code_blocks.sh SOURCE_DIR
set -u
. "$(dirname "$0")/../scenario/lib/common.sh"
SOURCE=$(cd "$1" && pwd)
GUIDE="$SOURCE/docs/guide.md"
make_work guide-code

# Each quoted block into its own file, named after the order; its source in a list beside it.
awk -v dir="$WORK" '
    /^<!-- from [^ ]+ -->$/ { from = $3; next }
    /^```/ {
        if (inside) { inside = 0; close(out); next }
        if (from != "") { n++; out = dir "/block" n; print from > (dir "/sources"); inside = 1; from = ""; next }
    }
    inside && $0 != "" { print > out }
' "$GUIDE"
[ -s "$WORK/sources" ] || fail "docs/guide.md quotes no example"
n=0
while read -r from; do
    n=$((n + 1))
    if [ ! -f "$SOURCE/$from" ]; then
        fail "block $n of docs/guide.md comes from $from, which does not exist"
        continue
    fi
    why=$(expect_in_order "$SOURCE/$from" <"$WORK/block$n") || fail "block $n of docs/guide.md is not in $from: $why"
done <"$WORK/sources"

# The pictures it shows.
for picture in $(sed -n 's/.*](\(guide\/[^)]*\.png\)).*/\1/p' "$GUIDE"); do
    [ -f "$SOURCE/docs/$picture" ] || fail "docs/guide.md shows $picture, which is not in docs/"
done

# The commands the template and the examples define lie above the toolkit's own, in the room the guide
# gives an application: 5000 and up.
highest=$(sed -n 's/^const int32_t cm[A-Za-z]* = \([0-9]*\);.*/\1/p' "$SOURCE/src/core/event.h" | sort -n | tail -n 1)
[ "${highest:-0}" -lt 5000 ] || fail "the toolkit's commands reach $highest, into the applications' room"
for header in "$SOURCE"/examples/hello/*.h "$SOURCE"/examples/guide/*.h; do
    sed -n 's/^const int16_t \(cm[A-Za-z]*\) = \([0-9]*\);.*/\1 \2/p' "$header" >"$WORK/commands"
    while read -r name value; do
        [ "$value" -ge 5000 ] || fail "$name of $(basename "$header") is $value, among the toolkit's commands"
    done <"$WORK/commands"
done

end_checks "guide code blocks: $n quoted, all from their files"
