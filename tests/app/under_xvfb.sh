#!/bin/bash
# SPDX-License-Identifier: MIT
# Runs a command on a display of its own, a fresh Xvfb, and on a session bus of its own
# where assistive technology is switched on as a screen reader does, so that what the
# program tells it can be heard (without D-Bus tools the command runs with it off).
# Exit 77: Xvfb is not installed.
set -u
command -v xvfb-run >/dev/null 2>&1 || { echo "skipped: xvfb-run is missing"; exit 77; }
here=$(cd "$(dirname "$0")" && pwd)
# For a sanitizer build: system libraries' own leaks on a real display are not ours.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$here/lsan.supp"
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb
display=(xvfb-run -a -s "-screen 0 1280x800x24 -nolisten tcp")
if [ "${1:-}" != --inside ]; then
    if command -v dbus-run-session >/dev/null 2>&1 && command -v dbus-send >/dev/null 2>&1; then
        exec dbus-run-session -- "$0" --inside "$@"
    fi
    exec "${display[@]}" "$@"
fi
shift
for flag in IsEnabled ScreenReaderEnabled; do
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
        org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:$flag \
        variant:boolean:true >/dev/null 2>&1
done
exec "${display[@]}" "$@"
