#!/bin/bash
# SPDX-License-Identifier: MIT
# The built Debian packages as the archive would judge them: lintian without an error or
# a warning, the hardening flags on every compile and link line, each package with
# exactly its files, the dependencies that keep Qt out of verbalix-cli, the version of
# the sources in packages and man pages, an AppStream tree whose names agree and a valid
# desktop entry.
# usage: check_debs.sh DEB_DIR     (the output directory of `make package`)
set -u
debs=$1
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
status=0
fail() { echo "FAIL: $*"; status=1; }

changes=$(ls "$debs"/*.changes 2>/dev/null | head -1)
[ -n "$changes" ] || { echo "FAIL: no .changes file in $debs"; exit 1; }
deb() { ls "$debs/$1"_*.deb 2>/dev/null | head -1; }
field() { dpkg-deb -f "$(deb "$1")" "$2"; }

# Every package of the upload, the -dbgsym ones included; infos are shown, not fatal.
lintian --fail-on error,warning --display-info "$changes" || fail "lintian"

# CMake must keep dpkg-buildflags' flags: fortify and the stack protector at every
# compile, relro and bindnow at every link.
blhc --debian --all "$debs/build.log" || fail "hardening flags missing (blhc)"

version=$(sed -n 's/^project(verbalix VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")

# Each package's files, besides /usr/share/doc.
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
lib=usr/lib/$multiarch
declare -A expected
expected[verbalix-cli]="usr/bin/verbalix-cli
$lib/verbalix-cli/colored-output.so
usr/share/bash-completion/completions/verbalix-cli
usr/share/fish/vendor_completions.d/verbalix-cli.fish
usr/share/zsh/vendor-completions/_verbalix-cli
usr/share/man/man1/verbalix-cli.1.gz"
icons=$(for size in 16 22 32 48 64 128 256; do
    echo "usr/share/icons/hicolor/${size}x$size/apps/verbalix.png"; done)
expected[verbalix]="usr/bin/verbalix
usr/share/applications/example.verbalix.Verbalix.desktop
$icons
usr/share/icons/hicolor/scalable/apps/verbalix.svg
usr/share/man/man1/verbalix.1.gz
usr/share/metainfo/example.verbalix.Verbalix.metainfo.xml
usr/share/verbalix/VERBALIX.HLP"
expected[libverbalix2]="$lib/libverbalix.so.2
$lib/libverbalix.so.$version
usr/share/lintian/overrides/libverbalix2"
expected[libverbalix-dev]="$lib/cmake/Verbalix/VerbalixConfig.cmake
$lib/cmake/Verbalix/VerbalixConfigVersion.cmake
$lib/cmake/Verbalix/VerbalixTargets-none.cmake
$lib/cmake/Verbalix/VerbalixTargets.cmake
$lib/libverbalix.a
$lib/libverbalix.so
$lib/pkgconfig/verbalix.pc
usr/include/verbalix/verbalix.h
usr/include/verbalix/verbalix.hpp
usr/share/man/man3/verbalix.3.gz"
expected[python3-verbalix]="usr/lib/python3/dist-packages/verbalix/__init__.py"
for package in "${!expected[@]}"; do
    file=$(deb "$package")
    [ -n "$file" ] || { fail "no package $package"; continue; }
    # Only what holds machine code has a -dbgsym package.
    case $package in
    libverbalix-dev | python3-verbalix) ;;
    *) [ -n "$(deb "$package-dbgsym")" ] || fail "no package $package-dbgsym" ;;
    esac
    difference=$(diff <(LC_ALL=C sort <<<"${expected[$package]}") \
        <(dpkg-deb -c "$file" | awk '$1 !~ /^d/ {sub("^\\./", "", $6); print $6}' |
            grep -v '^usr/share/doc/' | LC_ALL=C sort))
    [ -z "$difference" ] || fail "$package: files (< expected, > packaged):
$difference"
done

depends=$(field verbalix-cli Depends)
! grep -qi 'qt' <<<"$depends" || fail "verbalix-cli depends on Qt: $depends"
grep -qw 'xdg-utils' <<<"$(field verbalix-cli Recommends)" ||
    fail "verbalix-cli does not recommend xdg-utils"
grep -qw 'libqt6widgets6' <<<"$(field verbalix Depends)" || fail "verbalix lacks Qt in Depends"
! grep -qi 'qt' <<<"$(field libverbalix2 Depends)" || fail "libverbalix2 depends on Qt"
grep -qw 'libverbalix2' <<<"$(field python3-verbalix Depends)" ||
    fail "python3-verbalix does not depend on libverbalix2"
# What programs built against the library depend on comes from its symbols file.
dpkg-deb --ctrl-tarfile "$(deb libverbalix2)" | tar -t | grep -qx './symbols' ||
    fail "libverbalix2 has no symbols file"

for package in "${!expected[@]}"; do
    [ "$(field $package Version)" = "$version" ] ||
        fail "$package is version $(field $package Version), the sources $version"
done

tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
for package in verbalix verbalix-cli libverbalix-dev; do
    dpkg-deb -x "$(deb $package)" "$tree"
done
for page in "$tree"/usr/share/man/man*/*.gz; do
    header=$(zcat "$page" | grep -m1 '^\.TH')
    grep -q " ${version%.*}" <<<"$header" ||
        fail "${page##*/} without the version ${version%.*}: $header"
done
appstreamcli validate-tree --no-net "$tree" || fail "appstreamcli validate-tree"
desktop=$(desktop-file-validate "$tree"/usr/share/applications/*.desktop 2>&1) &&
    [ -z "$desktop" ] || fail "desktop-file-validate: $desktop"

[ $status = 0 ] && echo "ok: $(ls "$debs"/*.deb | wc -l) packages"
exit $status
