#!/bin/sh
# SPDX-License-Identifier: MIT
# make demo: translate the bundled sample with verbalix-cli in each style, say where each
# result is and show it.
set -eu

build=${1:-build/release}
cli=$build/cli/verbalix-cli
demo=$build/demo

mkdir -p "$demo"
# The result is written beside its input, so the input is a copy inside the build tree.
cp docs/sample.txt "$demo/sample.txt"

echo "== The sample text, $demo/sample.txt:"
cat "$demo/sample.txt"

for style in old modern; do
    result=$("$cli" "$style" "$demo/sample.txt")
    echo
    echo "== verbalix-cli $style $demo/sample.txt wrote $result:"
    cat "$result"
done

if [ -n "${DISPLAY:-}" ] && [ -x "$build/app/verbalix" ]; then
    echo
    echo "== Starting the desktop program, $build/app/verbalix (close it to end the demo)."
    "$build/app/verbalix"
fi
