#!/bin/bash
# SPDX-License-Identifier: MIT
# The built packages in this very system, as a user gets them: verbalix-cli and the
# shared library installed alone bring no Qt, and the tool translates a file; programs
# build against the installed development package, the Python module imports from its
# installed place; the desktop program runs from its installed files and finds its help;
# purging every package leaves no file of theirs behind.
# Needs root; refuses to run while any of the packages is installed already, since it
# removes them at the end.
# usage: install_test.sh DEB_DIR OUTDIR     (exit 77: skipped, not root)
set -u
export LC_ALL=C  # one collation for sort and comm
# The system's own tools, python3 above all, not those of a user's PATH.
export PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
[ "$(id -u)" = 0 ] || { echo "skipped: installing packages needs root"; exit 77; }
here=$(cd "$(dirname "$0")" && pwd)
data=$here/../data/oldstyle
downstream=$here/../downstream
sample=$here/../../docs/sample.txt
out=$2
packages=(verbalix-cli libverbalix2 libverbalix-dev python3-verbalix verbalix
    verbalix-cli-dbgsym libverbalix2-dbgsym verbalix-dbgsym)

# Installed, or its configuration files kept after a removal.
known() {
    local status
    status=$(dpkg-query -W -f='${Status}' "$1" 2>/dev/null) && [ "${status##* }" != not-installed ]
}
for package in "${packages[@]}"; do
    ! known "$package" ||
        { echo "FAIL: $package is installed already; purge it first (this test removes it)"; exit 1; }
done

tmp=$(mktemp -d)
# Readable by apt's own unprivileged user, which fetches local packages too.
chmod 755 "$tmp"
cp "$1"/*.deb "$tmp"/
purge() { apt-get purge -y -q -o DPkg::Lock::Timeout=300 "$@" >>"$tmp/apt.log" 2>&1; }
# apt refuses the whole purge when it names a package that dpkg does not know, so after
# a failure half-way only those that came in are named.
cleanup() {
    local package present=()
    for package in "${packages[@]}"; do
        ! known "$package" || present+=("$package")
    done
    [ ${#present[@]} = 0 ] || purge "${present[@]}" || cat "$tmp/apt.log"
    rm -rf "$tmp"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }
apt_install() {
    apt-get install -y -q -o DPkg::Lock::Timeout=300 "$@" >>"$tmp/apt.log" 2>&1 ||
        { cat "$tmp/apt.log"; fail "apt-get install $*"; }
}
deb() { ls "$tmp/$1"_*.deb; }

# Every path where a package puts files, Python's byte-code caches included; dpkg's own
# records are asked of dpkg.
snapshot() {
    find /usr /etc /opt -xdev -print 2>/dev/null | sort
}
installed() {
    dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' | awk '$1 == "ii" {print $2}' | sort
}
snapshot >"$tmp/files.before"
installed >"$tmp/packages.before"

# What apt would install for verbalix-cli and the library on a system with nothing
# installed yet, Recommends included: no Qt library among it.
if ls /var/lib/apt/lists/*_Packages* >/dev/null 2>&1; then
    : >"$tmp/empty-status"
    apt-get install -s -q -o Dir::State::status="$tmp/empty-status" "$(deb verbalix-cli)" "$(deb libverbalix2)" \
        >"$tmp/clean-system.txt" 2>&1 || { cat "$tmp/clean-system.txt"; fail "simulation"; }
    qt=$(awk '$1 == "Inst" {print $2}' "$tmp/clean-system.txt" | grep -i 'qt')
    [ -z "$qt" ] || fail "verbalix-cli would pull in Qt on a new system: $qt"
    echo "ok: on a new system verbalix-cli and libverbalix2 come with" \
        "$(grep -c '^Inst' "$tmp/clean-system.txt") packages, none of Qt"
else
    echo "note: no package lists (apt-get update), no clean-system simulation"
fi

apt_install "$(deb verbalix-cli)" "$(deb libverbalix2)"
for package in verbalix-cli libverbalix2; do
    depends=$(dpkg -s "$package" | sed -n 's/^Depends: //p')
    ! grep -qi 'qt' <<<"$depends" || fail "$package depends on Qt: $depends"
    echo "ok: $package installed (Depends: $depends)"
done
pulled=$(comm -13 "$tmp/packages.before" <(installed))
! grep -qi 'qt' <<<"$pulled" || fail "installing verbalix-cli and libverbalix2 pulled in Qt: $pulled"
for file in /usr/bin/verbalix-cli /usr/lib/*/libverbalix.so.2; do
    ! ldd "$file" | grep -qi 'libqt' || fail "$file loads Qt"
done
echo "ok: no Qt package came with them, neither loads a Qt library"

# A file job as the user runs it: the translation lands beside the input.
mkdir "$tmp/job"
cp "$data/letter.txt" "$tmp/job/"
[ "$(cd / && /usr/bin/verbalix-cli old "$tmp/job/letter.txt")" = "$tmp/job/OLDSTYLE.TMP" ] ||
    fail "verbalix-cli did not name its output"
cmp "$tmp/job/OLDSTYLE.TMP" "$data/letter.expected" || fail "the installed verbalix-cli"
# Colour comes from the private plug-in that the package puts under /usr/lib.
colored=$(/usr/bin/verbalix-cli old --color=always <"$data/letter.txt") ||
    fail "the installed verbalix-cli does not colour"
[[ $colored == *$'\e['* ]] || fail "the installed verbalix-cli --color=always wrote no colour"
[ "$(man -w verbalix-cli)" = /usr/share/man/man1/verbalix-cli.1.gz ] ||
    fail "man does not find verbalix-cli(1)"
# bash-completion loads a command's completion on demand from where the package put it.
[ "$(bash -c '. /usr/share/bash-completion/bash_completion; __load_completion verbalix-cli &&
    complete -p verbalix-cli' 2>&1)" = "complete -F _verbalix_cli verbalix-cli" ] ||
    fail "bash-completion does not find the completion of verbalix-cli"
echo "ok: the installed verbalix-cli translates and colours, its manual page and bash completion are found"

# Programs of other people, built against the installed files alone: each translates
# the sample as the installed verbalix-cli does.
apt_install "$(deb libverbalix-dev)" "$(deb python3-verbalix)" "$(deb libverbalix2-dbgsym)"
expected=$tmp/expected.txt
/usr/bin/verbalix-cli old --seed 3 <"$sample" >"$expected" || fail "verbalix-cli as a filter"
# Python writes byte-code as it does on a user's system.
unset VERBALIX_LIBRARY PYTHONPATH LD_LIBRARY_PATH PKG_CONFIG_PATH CMAKE_PREFIX_PATH \
    PYTHONDONTWRITEBYTECODE
ctest --build-and-test "$downstream/cmake_consumer" "$tmp/cmake_consumer" \
    --build-generator "Unix Makefiles" \
    --build-options -DCMAKE_BUILD_TYPE=Release -DCONSUMER_INPUT="$sample" \
    -DCONSUMER_EXPECTED="$expected" \
    --test-command ctest --output-on-failure >"$tmp/cmake_consumer.log" 2>&1 ||
    { cat "$tmp/cmake_consumer.log"; fail "find_package(Verbalix) against the package"; }
c++ -std=c++20 -Wall -Werror "$downstream/consumer.cpp" $(pkg-config --cflags --libs verbalix) \
    -o "$tmp/consumer_cxx" && "$tmp/consumer_cxx" "$sample" "$expected" ||
    fail "a C++ program through pkg-config"
cc -std=c99 -pedantic-errors -Wall -Wextra -Werror "$downstream/consumer.c" \
    $(pkg-config --cflags --libs verbalix) -o "$tmp/consumer_c" &&
    "$tmp/consumer_c" "$sample" "$expected" || fail "a C program through pkg-config"
# The package compiles its byte-code when it is installed, as Debian's Python packages do;
# an import as root, as a system's own scripts import it, uses that, and the purge must
# take it away again.
package_dir=/usr/lib/python3/dist-packages/verbalix
ls $package_dir/__pycache__/__init__.*.pyc >/dev/null 2>&1 ||
    fail "python3-verbalix was not byte-compiled when it was installed"
module=$(cd / && python3 -c 'import verbalix; print(verbalix.__file__, verbalix.__cached__)') ||
    fail "import verbalix"
[ "${module% *}" = $package_dir/__init__.py ] || fail "verbalix imported from ${module% *}"
cached=${module#* }
[ "${cached%/*}" = $package_dir/__pycache__ ] && [ -f "$cached" ] ||
    fail "no byte-code of the installed module ($cached)"
(cd / && python3 "$downstream/consumer.py" "$sample" "$expected") || fail "the Python module"
echo "ok: find_package, pkg-config (C++ and C) and the Python module work from the packages"

apt_install "$(deb verbalix)" "$(deb verbalix-dbgsym)" "$(deb verbalix-cli-dbgsym)"
"$here/../app/xvfb_smoke.sh" --installed /usr/bin/verbalix "$out" ||
    fail "the installed desktop program"

purge "${packages[@]}" || { cat "$tmp/apt.log"; fail "purge"; }
for package in "${packages[@]}"; do
    ! known "$package" || fail "$package is still known to dpkg after the purge"
done
# Nothing new but the files of packages that came in as dependencies (apt keeps those),
# and nothing gone.
snapshot >"$tmp/files.after"
comm -13 "$tmp/packages.before" <(installed) >"$tmp/dependencies"
xargs -r dpkg-query -L <"$tmp/dependencies" | sort -u >"$tmp/dependency-files"
left=$(comm -13 "$tmp/files.before" "$tmp/files.after" | comm -23 - "$tmp/dependency-files")
[ -z "$left" ] || fail "left after the purge:
$left"
gone=$(comm -23 "$tmp/files.before" "$tmp/files.after")
[ -z "$gone" ] || fail "gone after the purge, though there before:
$gone"
echo "ok: purged, the same $(wc -l <"$tmp/files.after") paths as before"
