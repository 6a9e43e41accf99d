#!/bin/bash
# SPDX-License-Identifier: MIT
# Runs a command on a display of its own, a fresh Xvfb. Exit 77: Xvfb is not installed.
set -u
command -v xvfb-run >/dev/null 2>&1 || { echo "skipped: xvfb-run is missing"; exit 77; }
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb
exec xvfb-run -a -s "-screen 0 1280x800x24 -nolisten tcp" "$@"
