#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Whole-program throughput of verbalix-cli against other filters on the same file, in one
# run: time ratios of pairs run back to back are what count on a noisy machine.
#
#   bench/throughput.sh BUILD_DIR [MEGABYTES] [PAIRS]
#
# BUILD_DIR holds cli/verbalix-cli (and bench/old_phrase_sed, bench/startup_timer,
# bench/startup_floor). The corpus is made by bench/make_corpus.sh into
# $VERBALIX_CORPUS_DIR (default BUILD_DIR/corpus). Anchors: cat, /usr/games/jive (Debian package filters) and a sed
# script of the old-fashioned phrase table.
#
# Besides the corpus as it comes (lines of at most 250 characters, CR LF and LF), the
# script makes its paragraph form (corpus-para-crlf.txt: every paragraph, the lines between
# blank lines, joined into one line by blanks), as word processors and Markdown keep text,
# and times reading from a pipe (cat FILE | verbalix-cli) against reading the file.
#
# On the 100 MB corpus the outputs of both styles are also checked against the checksums
# in bench/corpus_outputs.sha256; a difference makes the script fail. The start-up time on a
# one-line file is the median of $VERBALIX_STARTUP_ROUNDS (default 300) rounds of
# bench/startup_timer, beside an empty C++ program (bench/startup_floor). Needs bc and
# /usr/bin/time (Debian packages bc, time).
set -euo pipefail
export LC_ALL=C

usage() { echo "usage: $0 BUILD_DIR [MEGABYTES] [PAIRS]" >&2; exit 2; }
[[ $# -ge 1 && $# -le 3 ]] || usage
build=$(cd "$1" && pwd)
mb=${2:-100}
pairs=${3:-5}
[[ $mb =~ ^[1-9][0-9]*$ && $pairs =~ ^[1-9][0-9]*$ ]] || usage

repo=$(cd "$(dirname "$0")/.." && pwd)
cli=$build/cli/verbalix-cli
[[ -x $cli ]] || { echo "$0: $cli not built" >&2; exit 1; }
corpus=${VERBALIX_CORPUS_DIR:-$build/corpus}
jive=/usr/games/jive
[[ -x $jive ]] || { echo "$0: $jive missing (apt-get install filters)" >&2; exit 1; }
timer=/usr/bin/time
[[ -x $timer ]] || { echo "$0: /usr/bin/time missing (apt-get install time)" >&2; exit 1; }
command -v bc >/dev/null || { echo "$0: bc missing (apt-get install bc)" >&2; exit 1; }
[[ -x $build/bench/old_phrase_sed ]] || { echo "$0: $build/bench/old_phrase_sed not built" >&2; exit 1; }
startup_timer=$build/bench/startup_timer
[[ -x $startup_timer ]] || { echo "$0: $startup_timer not built" >&2; exit 1; }
startup_floor=$build/bench/startup_floor
[[ -x $startup_floor ]] || { echo "$0: $startup_floor not built" >&2; exit 1; }
startup_rounds=${VERBALIX_STARTUP_ROUNDS:-300}
[[ $startup_rounds =~ ^[1-9][0-9]*$ ]] || { echo "$0: VERBALIX_STARTUP_ROUNDS must be a number" >&2; exit 2; }

echo "corpus: $corpus ($mb MB)"
"$repo/bench/make_corpus.sh" "$corpus" "$mb" >/dev/null
paragraphs=$corpus/corpus-para-crlf.txt
if [[ ! -f $paragraphs || $paragraphs -ot $corpus/corpus-lf.txt ]]; then
    awk '/^[ \t]*$/ { if (open) print ""; open = 0; print; next }
         { printf "%s%s", open ? " " : "", $0; open = 1 }
         END { if (open) print "" }' "$corpus/corpus-lf.txt" | sed 's/$/\r/' > "$paragraphs.tmp"
    mv "$paragraphs.tmp" "$paragraphs"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bench/old_phrase_sed" > "$work/phrases.sed"

# seconds "$@": one run with stdin from $input; median of a column.
# shellcheck source=timing.sh
source "$repo/bench/timing.sh"
# The same with stdin from a pipe that cat fills.
piped_seconds() {
    local start end
    start=$(date +%s%N)
    cat "$input" | "$@" > /dev/null
    end=$(date +%s%N)
    echo "scale=6; ($end - $start) / 1000000000" | bc
}

old=("$cli" old --seed 1)
modern=("$cli" modern --clock 12:34:56.78)
anchor_cat=(cat)
anchor_jive=("$jive")
anchor_sed=(sed -f "$work/phrases.sed")

declare -A ratio
printf '\n%-7s %-9s %-6s %12s %12s %10s\n' style corpus anchor "verbalix MB/s" "anchor MB/s" "time ratio"
for style in old modern; do
    declare -n run=$style
    for ending in crlf lf para-crlf; do
        input=$corpus/corpus-$ending.txt
        bytes=$(stat -c %s "$input")
        for anchor in cat jive sed; do
            declare -n other=anchor_$anchor
            : > "$work/v"; : > "$work/a"; : > "$work/r"
            for ((i = 0; i < pairs; i++)); do
                v=$(seconds "${run[@]}")
                a=$(seconds "${other[@]}")
                echo "$v" >> "$work/v"
                echo "$a" >> "$work/a"
                echo "scale=6; $v / $a" | bc >> "$work/r"
            done
            vm=$(median < "$work/v")
            am=$(median < "$work/a")
            rm_=$(median < "$work/r")
            ratio[$style-$ending-$anchor]=$rm_
            printf '%-7s %-9s %-6s %12.1f %12.1f %10.3f\n' "$style" "$ending" "$anchor" \
                "$(echo "$bytes / 1000000 / $vm" | bc -l)" "$(echo "$bytes / 1000000 / $am" | bc -l)" "$rm_"
            unset -n other
        done
    done
    unset -n run
done

echo
# The same lines with LF and with CR LF line ends, run back to back in pairs.
for style in old modern; do
    declare -n run=$style
    : > "$work/r"
    for ((i = 0; i < pairs; i++)); do
        input=$corpus/corpus-lf.txt
        lf=$(seconds "${run[@]}")
        input=$corpus/corpus-crlf.txt
        crlf=$(seconds "${run[@]}")
        echo "scale=6; $lf / $crlf" | bc >> "$work/r"
    done
    printf '%s: LF corpus time / CR LF corpus time = %.3f (median of %d pairs)\n' \
        "$style" "$(median < "$work/r")" "$pairs"
    unset -n run
done

# MB/s on the paragraph form against MB/s on the lines, and a pipe against the file.
for style in old modern; do
    declare -n run=$style
    : > "$work/r"
    : > "$work/p"
    line_bytes=$(stat -c %s "$corpus/corpus-crlf.txt")
    para_bytes=$(stat -c %s "$paragraphs")
    for ((i = 0; i < pairs; i++)); do
        input=$paragraphs
        para=$(seconds "${run[@]}")
        input=$corpus/corpus-crlf.txt
        lines=$(seconds "${run[@]}")
        piped=$(piped_seconds "${run[@]}")
        echo "scale=6; ($para_bytes / $para) / ($line_bytes / $lines)" | bc >> "$work/r"
        echo "scale=6; $piped / $lines" | bc >> "$work/p"
    done
    printf '%s: paragraph-form MB/s / line-form MB/s = %.3f (median of %d pairs)\n' \
        "$style" "$(median < "$work/r")" "$pairs"
    printf '%s: cat CR LF corpus | verbalix-cli time / verbalix-cli < CR LF corpus time = %.3f (median of %d pairs)\n' \
        "$style" "$(median < "$work/p")" "$pairs"
    unset -n run
done

echo
echo "peak RSS (KiB):"
for style in old modern; do
    declare -n run=$style
    for file in small-crlf.txt corpus-crlf.txt corpus-para-crlf.txt; do
        rss=$("$timer" -f %M "${run[@]}" < "$corpus/$file" 2>&1 >/dev/null | tail -n 1)
        printf '  %-7s %-20s %8s\n' "$style" "$file" "$rss"
    done
    unset -n run
done

echo
echo "start-up, one-line file (ms per run, median of $startup_rounds runs started alternately;"
echo "above empty C++: median of the per-round differences against bench/startup_floor, an"
echo "empty C++ program linked as verbalix-cli is: what loading and binding libstdc++ costs):"
printf 'One line of text.\r\n' > "$work/one.txt"
"$startup_timer" "$startup_rounds" "$work/one.txt" -- "$startup_floor" -- "${old[@]}" \
    -- "${modern[@]}" -- /bin/true -- "$jive" > "$work/startup"
# One line per command in the order given: median and above-floor microseconds, the command.
for name in old modern "empty C++" true jive; do
    case $name in
        "empty C++") line=1 ;;
        old) line=2 ;;
        modern) line=3 ;;
        true) line=4 ;;
        jive) line=5 ;;
    esac
    read -r median above _ < <(sed -n "${line}p" "$work/startup")
    printf '  %-9s %8.3f   above empty C++ %7.3f\n' "$name" "$(echo "$median / 1000" | bc -l)" \
        "$(echo "$above / 1000" | bc -l)"
done

echo
echo "outputs (sha256):"
outputs_differ=0
for style in old modern; do
    declare -n run=$style
    for file in corpus-crlf.txt corpus-lf.txt small-crlf.txt corpus-para-crlf.txt pipe:corpus-crlf.txt; do
        if [[ $file == pipe:* ]]; then
            sum=$(cat "$corpus/${file#pipe:}" | "${run[@]}" | sha256sum | cut -d' ' -f1)
        else
            sum=$("${run[@]}" < "$corpus/$file" | sha256sum | cut -d' ' -f1)
        fi
        verdict="(recorded for the 100 MB corpus only)"
        if ((mb == 100)); then
            expected=$(awk -v s="$style" -v f="${file#pipe:}" '$2 == s && $3 == f { print $1 }' \
                "$repo/bench/corpus_outputs.sha256")
            if [[ $sum == "$expected" ]]; then
                verdict="same as before"
            else
                verdict="DIFFERENT from $expected"
                outputs_differ=1
            fi
        fi
        printf '  %-7s %-25s %s %s\n' "$style" "$file" "$sum" "$verdict"
    done
    unset -n run
done

echo
printf 'time ratio against jive (CR LF corpus, median of %d pairs): old %.3f modern %.3f\n' \
    "$pairs" "${ratio[old-crlf-jive]}" "${ratio[modern-crlf-jive]}"
printf 'time ratio against jive (paragraph form, median of %d pairs): old %.3f modern %.3f\n' \
    "$pairs" "${ratio[old-para-crlf-jive]}" "${ratio[modern-para-crlf-jive]}"
exit "$outputs_differ"
