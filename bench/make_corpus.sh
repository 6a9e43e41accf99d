#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The benchmark corpus: English prose that Debian ships, the same bytes on every machine
# with the same packages (fortunes, fortunes-min, jargon-text and base-files; `make setup`
# installs them). The texts, in a fixed order, are kept to tabs, line ends and printable
# ASCII, wrapped at blanks into lines of at most 250 bytes, and repeated whole up to the
# size asked for.
#
#   bench/make_corpus.sh OUTDIR [MEGABYTES]     (default 100; 1 MB = 1,000,000 bytes)
#
# Writes OUTDIR/corpus-crlf.txt (CR LF, at most MEGABYTES MB of whole lines), corpus-lf.txt
# (the same lines with LF), small-crlf.txt (the first lines of corpus-crlf.txt, at most
# 1 MB) and SHA256SUMS, which it also prints. Files made for the same size are kept.
set -euo pipefail
export LC_ALL=C

usage() { echo "usage: $0 OUTDIR [MEGABYTES]" >&2; exit 2; }
[[ $# -ge 1 && $# -le 2 ]] || usage
out=$1
mb=${2:-100}
[[ $mb =~ ^[1-9][0-9]*$ ]] || usage
limit=$((mb * 1000000))
small_limit=$((limit < 1000000 ? limit : 1000000))

packages=(fortunes fortunes-min jargon-text base-files)
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'ok installed' ||
        { echo "$0: Debian package $package is missing (make setup installs it)" >&2; exit 1; }
done

# The fortune files but the ASCII art and the index files, the Jargon File, the licences.
texts() {
    local file
    dpkg -L fortunes fortunes-min | grep '^/usr/share/games/fortunes/[^/]*$' |
        grep -vE '\.(dat|u8)$|/ascii-art$' | sort | while read -r file; do
        [[ -f $file && ! -L $file ]] && cat "$file"
    done
    zcat /usr/share/doc/jargon-text/jargon.txt.gz
    for file in /usr/share/common-licenses/*; do
        [[ -f $file && ! -L $file ]] && cat "$file"
    done
    return 0
}

# The first whole lines of stdin that fit in $1 bytes.
first_lines() { awk -v budget="$1" '{ used += length($0) + 1; if (used > budget) exit; print }'; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
texts | tr -cd '\11\12\40-\176' | fold -b -s -w 250 | sed 's/$/\r/' >"$work/unit"
unit=$(stat -c %s "$work/unit")
copies=$((limit / unit))
first_lines $((limit - copies * unit)) <"$work/unit" >"$work/rest"
first_lines "$small_limit" <"$work/unit" >"$work/small-crlf.txt"

# Kept when made before for this size: the stamp names the size, the checksums the bytes.
stamp="$mb MB, unit $(sha256sum <"$work/unit" | cut -d' ' -f1)"
if [[ -f $out/SHA256SUMS && -f $out/STAMP && $(cat "$out/STAMP") == "$stamp" ]] &&
    (cd "$out" && sha256sum --quiet --status -c SHA256SUMS 2>/dev/null); then
    cat "$out/SHA256SUMS"
    exit 0
fi

for ((i = 0; i < copies; i++)); do cat "$work/unit"; done >"$work/corpus-crlf.txt"
cat "$work/rest" >>"$work/corpus-crlf.txt"
tr -d '\r' <"$work/corpus-crlf.txt" >"$work/corpus-lf.txt"
(cd "$work" && sha256sum corpus-crlf.txt corpus-lf.txt small-crlf.txt) >"$work/SHA256SUMS"
mkdir -p "$out"
mv "$work"/corpus-crlf.txt "$work"/corpus-lf.txt "$work"/small-crlf.txt "$work"/SHA256SUMS "$out"/
echo "$stamp" >"$out/STAMP"
cat "$out/SHA256SUMS"
