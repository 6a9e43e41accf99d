#!/bin/bash
# SPDX-License-Identifier: MIT
# Checks an installable file with the tool made for it. Exit 77: the tool is missing.
# usage: check_packaging.sh desktop FILE | metainfo FILE VERSION | man FILE | deb BUILD_DIR VERSION
set -u
what=$1
arg=$2
need() { command -v "$1" >/dev/null 2>&1 || { echo "skipped: $1 is missing"; exit 77; }; }

case $what in
desktop)
    need desktop-file-validate
    out=$(desktop-file-validate "$arg" 2>&1)
    [ -z "$out" ] || { echo "$out"; exit 1; }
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
deb)
    need cpack
    need dpkg-deb
    tmp=$(mktemp -d)
    trap 'rm -rf "$tmp"' EXIT
    (cd "$tmp" && cpack -G DEB --config "$arg/CPackConfig.cmake" >cpack.log 2>&1) ||
        { cat "$tmp/cpack.log"; exit 1; }
    deb=$(ls "$tmp"/*.deb 2>/dev/null | head -1)
    [ -n "$deb" ] || { echo "no package made"; exit 1; }
    contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
    status=0
    for path in ./usr/bin/verbalix ./usr/bin/verbalix-cli ./usr/share/verbalix/VERBALIX.HLP \
                ./usr/share/applications/verbalix.desktop \
                ./usr/share/metainfo/verbalix.metainfo.xml \
                ./usr/share/icons/hicolor/16x16/apps/verbalix.png \
                ./usr/share/icons/hicolor/256x256/apps/verbalix.png \
                ./usr/share/icons/hicolor/scalable/apps/verbalix.svg \
                ./usr/share/man/man1/verbalix.1 ./usr/share/man/man1/verbalix-cli.1 \
                ./usr/share/bash-completion/completions/verbalix-cli \
                ./usr/share/zsh/vendor-completions/_verbalix-cli \
                ./usr/share/fish/vendor_completions.d/verbalix-cli.fish; do
        grep -qx -- "$path" <<<"$contents" || { echo "missing from the package: $path"; status=1; }
    done
    name=$(dpkg-deb -f "$deb" Package)
    depends=$(dpkg-deb -f "$deb" Depends)
    [ "$name" = verbalix ] || { echo "package name: $name"; status=1; }
    grep -q 'xdg-utils' <<<"$depends" || { echo "no xdg-utils in Depends: $depends"; status=1; }
    grep -q 'libqt6widgets6' <<<"$depends" || { echo "no Qt in Depends: $depends"; status=1; }
    # The package and its man pages carry the project's one version.
    version=$(dpkg-deb -f "$deb" Version)
    [ "$version" = "$3" ] || { echo "package version: $version, not $3"; status=1; }
    dpkg-deb -x "$deb" "$tmp/root"
    for page in verbalix-cli.1 verbalix.1; do
        header=$(zcat -f "$tmp/root/usr/share/man/man1/$page"* | grep -m1 '^\.TH')
        grep -q " ${3%.*}" <<<"$header" || { echo "$page without version ${3%.*}: $header"; status=1; }
    done
    exit $status
    ;;
*)
    echo "unknown check: $what"
    exit 2
    ;;
esac
