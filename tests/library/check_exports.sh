#!/bin/sh
# SPDX-License-Identifier: MIT
# The shared library exports exactly the symbols of the list, each under its version:
# check_exports.sh LIBRARY LIST
set -eu
LC_ALL=C
export LC_ALL
nm -D --defined-only -C "$1" | sed 's/^[0-9a-f]* [A-Za-z] //' | sort -u > "${TMPDIR:-/tmp}/exports.$$"
status=0
diff -u "$2" "${TMPDIR:-/tmp}/exports.$$" || status=1
rm -f "${TMPDIR:-/tmp}/exports.$$"
[ $status -eq 0 ] || echo "exports differ from $2 (- expected, + exported)" >&2
exit $status
