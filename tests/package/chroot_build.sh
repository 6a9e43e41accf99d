#!/bin/bash
# SPDX-License-Identifier: MIT
# The packages built as the archive's build machines build them: in a minimal Debian 12
# chroot made by debootstrap (its buildd variant: the essential packages and
# build-essential), with nothing else but the Build-Depends, as an ordinary user, without
# a network, tests on. A Build-Depends that is missing shows as a failed or skipped test
# here, where the developer's machine has everything installed.
# The chroot comes from the Debian mirror that this machine's apt uses.
# Needs root, debootstrap and the network to the mirror.
# usage: chroot_build.sh WORKDIR [JOBS]   (WORKDIR is emptied; packages and log land in it)
set -euo pipefail
export LC_ALL=C
[ $# -ge 1 ] && [ $# -le 2 ] || { echo "usage: $0 WORKDIR [JOBS]" >&2; exit 2; }
[ "$(id -u)" = 0 ] || { echo "$0: debootstrap and chroot need root" >&2; exit 77; }
command -v debootstrap >/dev/null || { echo "$0: apt-get install debootstrap" >&2; exit 1; }
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
mkdir -p "$1"
work=$(cd "$1" && pwd)
jobs=${2:-$(nproc)}
suite=bookworm

# The first URI of a deb source for the suite itself (not -updates or -security), from
# the one-line lists and the deb822 .sources files alike.
mirror() {
    local file
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$file" ] || continue
        sed -E 's/\[[^]]*\]//' "$file" | awk -v suite="$suite" '$1 == "deb" && $3 == suite { print $2 }'
    done
    for file in /etc/apt/sources.list.d/*.sources; do
        [ -f "$file" ] || continue
        # One stanza a record; the fields of the stanza's lines by name.
        grep -v '^#' "$file" | awk -v suite="$suite" -v RS= '{
            delete f; n = split($0, lines, "\n")
            for (l = 1; l <= n; l++) { split(lines[l], w, ":"); f[w[1]] = " " substr(lines[l], length(w[1]) + 2) " " }
            split(f["URIs"], uris, " ")
            if (f["Types"] ~ / deb / && f["Suites"] ~ (" " suite " ")) print uris[1] }'
    done
}
url=$(mirror | head -n 1)
[ -n "$url" ] || { echo "$0: no deb source for $suite in /etc/apt" >&2; exit 1; }

root=$work/root
log=$work/build.log
mounted=()
cleanup() {
    local i
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount -l "${mounted[i]}" || true; done
}
trap cleanup EXIT
# A chroot left from a run that was killed may still have its file systems mounted.
for point in "$root/dev/shm" "$root/dev/pts" "$root/sys" "$root/proc"; do
    ! mountpoint -q "$point" 2>/dev/null || umount -l "$point"
done
rm -rf "$root" "$work"/*.deb "$work"/*.changes "$work"/*.buildinfo
: >"$log"
step() { echo "== $* ($(date -u +%H:%M:%S))" | tee -a "$log"; }

step "debootstrap --variant=buildd $suite from $url"
debootstrap --variant=buildd "$suite" "$root" "$url" >>"$log" 2>&1 ||
    { tail -n 30 "$log"; echo "$0: debootstrap failed" >&2; exit 1; }
for fs in proc sys dev/pts dev/shm; do
    case $fs in
    proc) mount -t proc proc "$root/proc" ;;
    sys) mount -t sysfs sysfs "$root/sys" ;;
    dev/pts) mount -t devpts -o newinstance,ptmxmode=0666 devpts "$root/dev/pts" ;;
    dev/shm) mount -t tmpfs -o mode=1777 shm "$root/dev/shm" ;;
    esac
    mounted+=("$root/$fs")
done
# The pty tests open /dev/ptmx, which belongs to the chroot's own devpts.
rm -f "$root/dev/ptmx" && ln -s pts/ptmx "$root/dev/ptmx"

# The sources as `git ls-files` has them, owned by the building user.
chroot "$root" useradd --create-home --shell /bin/bash builder
mkdir -p "$root/home/builder/build/src"
(cd "$source_dir" && git ls-files -z --cached --others --exclude-standard |
    tar --null -T - -cf -) | tar -xf - -C "$root/home/builder/build/src"
chroot "$root" chown -R builder:builder /home/builder/build

# Build-Depends, build profiles and all, as apt resolves them for a build.
depends=$(chroot "$root" perl -MDpkg::Control::Info -e \
    'print Dpkg::Control::Info->new("/home/builder/build/src/debian/control")->get_source()->{"Build-Depends"}')
step "installing the Build-Depends: $(tr -s ' \n' ' ' <<<"$depends")"
chroot "$root" env DEBIAN_FRONTEND=noninteractive apt-get satisfy -y -q --no-install-recommends \
    "$depends" >>"$log" 2>&1 || { tail -n 30 "$log"; echo "$0: Build-Depends" >&2; exit 1; }
chroot "$root" dpkg-checkbuilddeps /home/builder/build/src/debian/control >>"$log" 2>&1

# No network, as on the build machines; the loopback device stays for local sockets.
step "dpkg-buildpackage -us -uc -b (DEB_BUILD_OPTIONS=parallel=$jobs), offline, as builder"
status=0
unshare --net sh -c 'ip link set lo up 2>/dev/null; exec "$@"' sh \
    chroot "$root" env -i PATH=/usr/local/bin:/usr/bin:/bin HOME=/home/builder LC_ALL=C.UTF-8 \
    DEB_BUILD_OPTIONS="parallel=$jobs" \
    su builder -c 'cd ~/build/src && dpkg-buildpackage -us -uc -b' >>"$log" 2>&1 || status=$?
step "dpkg-buildpackage exit status $status"
# A test that skips here but not on a developer's machine points to a missing Build-Depends.
summary=$(grep -E '^[0-9]+% tests passed|\*\*\*Skipped|Not Run' "$log" || true)
echo "$summary" | tee -a "$log"
[ "$status" = 0 ] || { tail -n 60 "$log"; exit 1; }
cp "$root"/home/builder/build/*.deb "$root"/home/builder/build/*.changes \
    "$root"/home/builder/build/*.buildinfo "$work"/
ls "$work"/*.deb
