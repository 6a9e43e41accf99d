#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The library's streaming interface against verbalix-cli on the benchmark corpus, run in
# pairs back to back: bench/library_throughput.sh BUILD_DIR [MEGABYTES] [PAIRS]
#
# BUILD_DIR holds cli/verbalix-cli and bench/verbalix_stream (the same translation through
# the Source/Sink callbacks, and with its changes found). The corpus is made as
# bench/throughput.sh makes it. Prints MB/s of the three, the median time ratio stream/cli
# per style, and fails when the outputs differ.
set -euo pipefail
export LC_ALL=C

[[ $# -ge 1 && $# -le 3 ]] || { echo "usage: $0 BUILD_DIR [MEGABYTES] [PAIRS]" >&2; exit 2; }
build=$(cd "$1" && pwd)
mb=${2:-100}
pairs=${3:-5}
repo=$(cd "$(dirname "$0")/.." && pwd)
cli=$build/cli/verbalix-cli
stream=$build/bench/verbalix_stream
for program in "$cli" "$stream"; do
    [[ -x $program ]] || { echo "$0: $program not built" >&2; exit 1; }
done
corpus=${VERBALIX_CORPUS_DIR:-$build/corpus}
"$repo/bench/make_corpus.sh" "$corpus" "$mb" >/dev/null
input=$corpus/corpus-crlf.txt
bytes=$(stat -c %s "$input")

# shellcheck source=timing.sh
source "$repo/bench/timing.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
differ=0
printf '%-7s %12s %12s %14s %14s\n' style "cli MB/s" "stream MB/s" "stream/cli" "changes MB/s"
for style in old modern; do
    if [[ $style == old ]]; then cli_args=(old --seed 1); else cli_args=(modern --clock 12:34:56.78); fi
    : > "$work/c"; : > "$work/s"; : > "$work/r"; : > "$work/m"
    for ((i = 0; i < pairs; i++)); do
        c=$(seconds "$cli" "${cli_args[@]}")
        s=$(seconds "$stream" "$style")
        m=$(seconds "$stream" "$style" changes 2>/dev/null)
        echo "$c" >> "$work/c"; echo "$s" >> "$work/s"; echo "$m" >> "$work/m"
        echo "scale=6; $s / $c" | bc >> "$work/r"
    done
    cm=$(median < "$work/c"); sm=$(median < "$work/s"); mm=$(median < "$work/m")
    printf '%-7s %12.1f %12.1f %14.3f %14.1f\n' "$style" "$(echo "$bytes / 1000000 / $cm" | bc -l)" \
        "$(echo "$bytes / 1000000 / $sm" | bc -l)" "$(median < "$work/r")" \
        "$(echo "$bytes / 1000000 / $mm" | bc -l)"
    expected=$("$cli" "${cli_args[@]}" < "$input" | sha256sum)
    for variant in "" changes; do
        # shellcheck disable=SC2086 # the empty variant is no argument
        if [[ $expected != $("$stream" "$style" $variant < "$input" 2>/dev/null | sha256sum) ]]; then
            echo "$style${variant:+ with $variant}: the outputs differ" >&2
            differ=1
        fi
    done
done
exit "$differ"
