#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs every fuzz target of a VERBALIX_FUZZ build, all at once, for a fixed time each, on
# a working copy of its committed seed corpus, with the words of the translators' tables
# as a dictionary (fuzz/words.dict).
#   fuzz/campaign.sh BUILD_DIR [SECONDS [MAX_LEN]]   (default 600 s per target, 8192 bytes)
# New inputs gather in BUILD_DIR/fuzz-campaign/<target>/ and stay for the next campaign;
# a finding is kept in BUILD_DIR/fuzz-campaign/findings/ and fails the run. Prints the
# executions per target.
# A MAX_LEN over 8192 is a run on large inputs: mutation alone would take long to grow
# them, so each seed is repeated to over half of MAX_LEN (a text that crosses the 64 KiB
# buffers of the text files at 128 KiB and more), and its corpus is kept apart, in
# BUILD_DIR/fuzz-campaign/large-<target>/.
set -u

build=${1:?usage: fuzz/campaign.sh BUILD_DIR [SECONDS]}
seconds=${2:-600}
max_len=${3:-8192}
build=$(cd "$build" && pwd) || exit 2
here=$(cd "$(dirname "$0")" && pwd)
work=$build/fuzz-campaign
# Every target that has a seed corpus (fuzz/CMakeLists.txt lists them all).
targets=$(cd "$here/corpus" && ls)

for target in $targets; do
    [ -x "$build/fuzz/$target" ] || { echo "campaign: $build/fuzz/$target is not built" >&2; exit 2; }
done

large=
[ "$max_len" -gt 8192 ] && large=large-
# Repeats each file of a corpus folder to over half of max_len bytes.
enlarge() {
    for seed in "$1"/*; do
        [ -s "$seed" ] || continue
        while [ "$(wc -c <"$seed")" -le $((max_len / 2)) ]; do
            cat "$seed" "$seed" | head -c "$max_len" >"$seed.twice" && mv "$seed.twice" "$seed"
        done
    done
}

mkdir -p "$work/findings"
for target in $targets; do
    run=$large$target
    mkdir -p "$work/$run"
    cp "$here/corpus/$target"/* "$work/$run/" 2>/dev/null
    [ -n "$large" ] && enlarge "$work/$run"
    (
        cd "$work/$run" || exit 2
        ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
        UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
            "$build/fuzz/$target" -max_total_time="$seconds" -max_len="$max_len" -timeout=10 \
            -dict="$here/words.dict" \
            -print_final_stats=1 -artifact_prefix="$work/findings/$run-" . \
            >"$work/$run.log" 2>&1
        echo $? >"$work/$run.status"
    ) &
done
wait

failed=0
for target in $targets; do
    run=$large$target
    status=$(cat "$work/$run.status")
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$run.log")
    if [ "$status" -eq 0 ]; then
        echo "campaign: $run: ${runs:-?} executions in ${seconds} s of up to $max_len bytes, no finding"
    else
        failed=1
        echo "campaign: $run: FAILED after ${runs:-?} executions (exit $status)"
        grep -E "invariant broken|ERROR:|SUMMARY:|Test unit written" "$work/$run.log" | head -5
        echo "campaign: full log in $work/$run.log"
    fi
done
exit $failed
