#!/bin/bash
# SPDX-License-Identifier: MIT
# Runs a command on a display of its own, a fresh Xvfb. Exit 77: Xvfb is not installed.
set -u
command -v xvfb-run >/dev/null 2>&1 || { echo "skipped: xvfb-run is missing"; exit 77; }
here=$(cd "$(dirname "$0")" && pwd)
# For a sanitizer build: system libraries' own leaks on a real display are not ours.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$here/lsan.supp"
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb
exec xvfb-run -a -s "-screen 0 1280x800x24 -nolisten tcp" "$@"
