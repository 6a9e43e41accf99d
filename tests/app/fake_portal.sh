#!/bin/bash
# SPDX-License-Identifier: MIT
# The file dialog tests against a stand-in desktop portal, on a session bus of their own.
# usage: fake_portal.sh APP_TESTS FAKE_PORTAL   (exit 77: no D-Bus session tool)
set -u
command -v dbus-run-session >/dev/null 2>&1 || { echo "skipped: dbus-run-session is missing"; exit 77; }
here=$(cd "$(dirname "$0")" && pwd)
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$here/lsan.supp"
export QT_QPA_PLATFORM=offscreen VERBALIX_FAKE_PORTAL=$2
exec dbus-run-session -- "$1" --gtest_filter='PortalDialog.*'
