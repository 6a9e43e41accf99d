#!/bin/sh
# SPDX-License-Identifier: MIT
# The npm package as a user gets it: packed (js/pack.sh), then installed offline from the
# tarball into a new scratch project, OUTDIR/project, with what the tests run there: a
# TypeScript program for tsc and a page that loads the package through an import map.
# usage: install_package.sh MODULE_JS OUTDIR
set -eu
[ $# = 2 ] || { echo "usage: $0 MODULE_JS OUTDIR" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
tarball=$("$here/../pack.sh" "$1" "$2")
project=$2/project
rm -rf "$project"
mkdir -p "$project"
cp "$here/consumer.ts" "$here/tsconfig.json" "$here/page.html" "$project/"
cd "$project"
echo '{ "name": "verbalix-scratch", "private": true, "type": "module" }' >package.json
npm install --offline --no-audit --no-fund --silent "$tarball"
test -f node_modules/verbalix/verbalix_module.js
echo "installed $(basename "$tarball") into $project"
