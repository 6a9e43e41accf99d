#!/bin/bash
# SPDX-License-Identifier: MIT
# verbalix without a display: one line on stderr, exit status 1, and no abort (an abort
# would give status 134 and a core dump). Once with no display configured at all, once
# with the X11 platform pointed at a display that does not exist.
# usage: no_display.sh VERBALIX
set -u
program=$1
expected="verbalix: cannot open display"
status=0

run() {
    local what=$1
    shift
    local err rc
    err=$(ulimit -c 0; "$@" 2>&1 >/dev/null)
    rc=$?
    if [ "$rc" != 1 ] || [ "$err" != "$expected" ]; then
        echo "FAIL ($what): exit status $rc, stderr: $err"
        status=1
    else
        echo "ok ($what)"
    fi
}

run "no display" env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program"
# A display number that nothing serves (no lock file, no socket).
n=4999
while [ -e /tmp/.X$n-lock ] || [ -e /tmp/.X11-unix/X$n ]; do n=$((n + 1)); done
if ls /usr/lib/*/qt6/plugins/platforms/libqxcb.so >/dev/null 2>&1; then
    run "unreachable X display" env -u WAYLAND_DISPLAY DISPLAY=:$n QT_QPA_PLATFORM=xcb \
        "$program"
fi
exit $status
