#!/bin/sh
# SPDX-License-Identifier: MIT
# The npm package: js/ with the WebAssembly module (the emscripten build's
# js/verbalix_module.js, and its .wasm as a base64 string in verbalix_wasm.js) and the
# licence, stamped with the project's version and packed by npm pack into
# OUTDIR/verbalix-VERSION.tgz, whose path it prints.
# usage: js/pack.sh MODULE_JS OUTDIR
set -eu
[ $# = 2 ] || { echo "usage: $0 MODULE_JS OUTDIR" >&2; exit 2; }
js=$(cd "$(dirname "$0")" && pwd)
repo=$(dirname "$js")
wasm=${1%.js}.wasm
[ -f "$1" ] && [ -f "$wasm" ] || { echo "$0: $1 or $wasm is not built" >&2; exit 1; }
version=$(sed -n 's/^project(verbalix VERSION \([0-9.]*\).*/\1/p' "$repo/CMakeLists.txt")
mkdir -p "$2"
out=$(cd "$2" && pwd)
stage=$out/package
rm -rf "$stage" "$out/verbalix-$version.tgz"
mkdir "$stage"
cp "$js/package.json" "$js/README.md" "$js/verbalix.js" "$js/binding.js" "$js/verbalix.d.ts" \
    "$repo/LICENSE" "$stage/"
cp "$1" "$stage/verbalix_module.js"
printf '// SPDX-License-Identifier: MIT\nexport default "%s";\n' "$(base64 -w 0 "$wasm")" \
    >"$stage/verbalix_wasm.js"
(cd "$stage" && npm pkg set version="$version" &&
    npm pack --offline --silent --pack-destination "$out" >/dev/null)
echo "$out/verbalix-$version.tgz"
