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

end_checks "guide code blocks: $n quoted, all from their files"
