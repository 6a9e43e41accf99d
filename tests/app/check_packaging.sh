#!/bin/bash
# SPDX-License-Identifier: MIT
# Checks an installable file with the tool made for it. Exit 77: the tool is missing.
# usage: check_packaging.sh desktop FILE | metainfo FILE VERSION | man FILE
set -u
what=$1
arg=$2
need() { command -v "$1" >/dev/null 2>&1 || { echo "skipped: $1 is missing"; exit 77; }; }

case $what in
desktop)
    need desktop-file-validate
    out=$(desktop-file-validate "$arg" 2>&1)
    [ -z "$out" ] || { echo "$out"; exit 1; }
    # Offered under "Open with" for text files, which it takes as arguments.
    grep -q '^MimeType=\(.*;\)\?text/plain;' "$arg" || { echo "no MimeType text/plain"; exit 1; }
    grep -q '^Exec=verbalix %F$' "$arg" || { echo "Exec does not take %F"; exit 1; }
    ;;
metainfo)
    need appstreamcli
    appstreamcli validate --no-net "$arg" || exit 1
    # The newest release listed is the one being built.
    newest=$(grep -m1 -o '<release version="[^"]*"' "$arg")
    [ "$newest" = "<release version=\"$3\"" ] || { echo "newest release: $newest, not $3"; exit 1; }
    ;;
man)
    need man
    out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$arg" 2>&1 >/dev/null)
    [ -z "$out" ] || { echo "$out"; exit 1; }
    ;;
*)
    echo "unknown check: $what"
    exit 2
    ;;
esac
