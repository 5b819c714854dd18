#!/bin/sh
# The showcase's Yes/No question (Alt+A) answers to the letters its buttons underline, as a user types them:
# Y and N in either case, with or without Alt, and Space on the focused button. Other letters, and Alt with
# them, leave the question up: the key after them answers it.
# Usage: sh fault_showcase_question_keys.sh BUILD_DIR SOURCE_DIR
set -u
. "$(dirname "$0")/lib/common.sh"
BUILD=$(cd "$1" && pwd)
PROG="$BUILD/tests/quindle_showcase"
make_work question-keys

[ -x "$PROG" ] || { echo "FAIL: $PROG is not built"; exit 1; }

# Each case: name, the keys pressed while the question is up (library key codes, each with its BIOS flags),
# and the answer the trace must show (3103 Yes, 3104 No). The question has no Cancel, so a case whose keys
# do not answer ends with "key 0x59" to close it, and its answer is then Yes from that key.
while read -r name keys want; do
    [ -n "$name" ] || continue
    set -- "wait 10" "key 0x1E00 8" "wait 30"
    for k in $(echo "$keys" | tr ',' ' '); do
        set -- "$@" "key $(echo "$k" | tr ':' ' ')" "wait 30"
    done
    run_headless "$name" "$PROG" "$@" "key 0x1000 8" "wait 5"
    answers=$(grep -E '^ *question answered ' "$WORK/$name/trace.txt" | sed 's/^ *question answered //' | tr '\n' ' ')
    [ "$status" -eq 0 ] || { fail "$name: status $status, not 0"; cat "$WORK/$name/err.txt"; }
    [ "$answers" = "$want " ] || fail "$name: answered [$answers], not [$want ]"
done <<'EOF'
capital-y        0x59:1                  3103
small-y          0x79                    3103
alt-y            0x1500:8                3103
capital-n        0x4E:2                  3104
small-n          0x6E                    3104
alt-n            0x3100:8                3104
alt-shift-n      0x3100:9                3104
space-on-yes     0x20                    3103
tab-space-on-no  0x09,0x20               3104
other-letters    0x78,0x58:1,0x2D00:8,0x1F00:8,0x2C00:8,0x59   3103
EOF

on_failure() { for n in small-y alt-y alt-n; do echo "--- trace of $n:"; grep -v '^ *$' "$WORK/$n/trace.txt" | tail -5; done; }
end_checks "fault_showcase_question_keys: all checks passed"
