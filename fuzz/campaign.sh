#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs every fuzz target of a VERBALIX_FUZZ build, all at once, for a fixed time each, on
# a working copy of its committed seed corpus, with the words of the translators' tables
# as a dictionary (fuzz/words.dict).
#   fuzz/campaign.sh BUILD_DIR [SECONDS]     (default 600 s per target)
# New inputs gather in BUILD_DIR/fuzz-campaign/<target>/ and stay for the next campaign;
# a finding is kept in BUILD_DIR/fuzz-campaign/findings/ and fails the run. Prints the
# executions per target.
set -u

build=${1:?usage: fuzz/campaign.sh BUILD_DIR [SECONDS]}
seconds=${2:-600}
build=$(cd "$build" && pwd) || exit 2
here=$(cd "$(dirname "$0")" && pwd)
work=$build/fuzz-campaign
# Every target that has a seed corpus (fuzz/CMakeLists.txt lists them all).
targets=$(cd "$here/corpus" && ls)

for target in $targets; do
    [ -x "$build/fuzz/$target" ] || { echo "campaign: $build/fuzz/$target is not built" >&2; exit 2; }
done

mkdir -p "$work/findings"
for target in $targets; do
    mkdir -p "$work/$target"
    cp "$here/corpus/$target"/* "$work/$target/" 2>/dev/null
    (
        cd "$work/$target" || exit 2
        ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
        UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
            "$build/fuzz/$target" -max_total_time="$seconds" -max_len=8192 -timeout=10 \
            -dict="$here/words.dict" \
            -print_final_stats=1 -artifact_prefix="$work/findings/$target-" . \
            >"$work/$target.log" 2>&1
        echo $? >"$work/$target.status"
    ) &
done
wait

failed=0
for target in $targets; do
    status=$(cat "$work/$target.status")
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$target.log")
    if [ "$status" -eq 0 ]; then
        echo "campaign: $target: ${runs:-?} executions in ${seconds} s, no finding"
    else
        failed=1
        echo "campaign: $target: FAILED after ${runs:-?} executions (exit $status)"
        grep -E "invariant broken|ERROR:|SUMMARY:|Test unit written" "$work/$target.log" | head -5
        echo "campaign: full log in $work/$target.log"
    fi
done
exit $failed
