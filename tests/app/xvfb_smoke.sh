#!/bin/bash
# SPDX-License-Identifier: MIT
# The real window under Xvfb: the installed program starts, its window appears with the
# window class that its desktop entry names, the picture takes a click and does nothing,
# Help finds the installed help file, Exit ends the program with status 0; a file named on
# the command line is translated by the first click. Screenshots
# are kept in OUTDIR.
# usage: xvfb_smoke.sh BUILD_DIR OUTDIR               the build, installed into a scratch prefix
#        xvfb_smoke.sh --installed PROGRAM OUTDIR     a program installed already, e.g. a package
# (exit 77: skipped, a tool is missing)
set -u
if [ "$1" = --installed ]; then
    program=$2
    build=
    out=$3
else
    build=$1
    out=$2
fi
for tool in Xvfb xdotool xprop import; do
    command -v $tool >/dev/null 2>&1 || { echo "skipped: $tool is missing"; exit 77; }
done

here=$(cd "$(dirname "$0")" && pwd)
# For a sanitizer build: system libraries' own leaks on a real display are not ours.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$here/lsan.supp"

tmp=$(mktemp -d)
xvfb=
app=
cleanup() {
    [ -n "$app" ] && kill "$app" 2>/dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$tmp"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

# Installed as a user would have it, with no other copy of the help file in reach.
if [ -n "$build" ]; then
    cmake --install "$build" --prefix "$tmp/prefix" >"$tmp/install.log" 2>&1 ||
        { cat "$tmp/install.log"; fail "install"; }
    program=$tmp/prefix/bin/verbalix
fi
prefix=$(dirname "$(dirname "$program")")

# Xvfb picks a free display number itself and writes it to fd 3.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$tmp/display" >"$tmp/xvfb.log" 2>&1 &
xvfb=$!
n=
for _ in $(seq 100); do
    n=$(tr -dc 0-9 <"$tmp/display")
    [ -n "$n" ] && [ -e /tmp/.X11-unix/X$n ] && break
    sleep 0.1
done
[ -n "$n" ] && [ -e /tmp/.X11-unix/X$n ] || { cat "$tmp/xvfb.log"; fail "Xvfb did not start"; }
export DISPLAY=:$n
unset WAYLAND_DISPLAY QT_QPA_PLATFORM

mkdir -p "$tmp/home"
# No session bus: the file dialog is Qt's own, whatever portal the machine runs.
HOME="$tmp/home" XDG_DATA_HOME="$tmp/home/none" XDG_DATA_DIRS="$tmp/none" \
    XDG_RUNTIME_DIR="$tmp" DBUS_SESSION_BUS_ADDRESS= "$program" >"$tmp/app.log" 2>&1 &
app=$!

wait_for() {  # window name regex -> window id
    local id
    for _ in $(seq 100); do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}

# The program ends by itself, soon, with status 0. $1: what should have ended it.
expect_exit_zero() {
    for _ in $(seq 50); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$app" 2>/dev/null; then fail "$1 did not end the program"; fi
    wait "$app"
    local status=$?
    app=
    [ "$status" = 0 ] || { cat "$tmp/app.log"; fail "exit status $status after $1"; }
}

# Escape on the completion question: No.
answer_no() {
    xdotool windowfocus --sync "$1"
    xdotool key Escape
    for _ in $(seq 50); do
        [ -z "$(xdotool search --onlyvisible --name '^Done!$')" ] && break
        sleep 0.1
    done
}

main=$(wait_for "^Verbalix Translator$") || { cat "$tmp/app.log"; fail "no main window"; }
# On X11 the window class is what ties the window to its desktop entry (and its icon).
entry=$prefix/share/applications/example.verbalix.Verbalix.desktop
wm_class=$(sed -n 's/^StartupWMClass=//p' "$entry")
[ -n "$wm_class" ] || fail "no StartupWMClass in $entry"
xprop -id "$main" WM_CLASS | grep -q ", \"$wm_class\"\$" ||
    fail "window class $(xprop -id "$main" WM_CLASS), the desktop entry names $wm_class"
sleep 0.5
mkdir -p "$out"
import -window root "$out/verbalix-smoke.png" || fail "screenshot"

# The picture lies at about 72 % of the width and 68 % of the height of the window.
eval "$(xdotool getwindowgeometry --shell "$main")"
xdotool mousemove $((X + WIDTH * 72 / 100)) $((Y + HEIGHT * 68 / 100)) click 1
sleep 0.3
kill -0 "$app" 2>/dev/null || fail "the program ended after a click on the picture"
[ -z "$(xdotool search --onlyvisible --name "Verbalix Translator help" 2>/dev/null)" ] ||
    fail "the picture opened something"

# Help is the third tab stop: old-fashioned, modern, Help.
xdotool windowfocus --sync "$main"
xdotool key --delay 100 Tab Tab space
wait_for "^Verbalix Translator help$" >/dev/null || fail "Help did not show the installed file"
sleep 0.3
import -window root "$out/verbalix-smoke-help.png" || fail "screenshot"

# Back to the dialog, one more Tab to Exit.
xdotool windowfocus --sync "$main"
xdotool key --delay 100 Tab space
expect_exit_zero "Exit"

# "Open with": a file on the command line waits, named in the title, and Enter (the
# old-fashioned button) translates it without asking; then Escape ends the program.
mkdir -p "$tmp/texts"
printf 'It was late.\r\n' >"$tmp/texts/in.txt"
# A name relative to the folder the program starts in, as a shell gives it.
(cd "$tmp/texts" && HOME="$tmp/home" XDG_RUNTIME_DIR="$tmp" DBUS_SESSION_BUS_ADDRESS= \
    exec "$program" in.txt >"$tmp/app.log" 2>&1) &
app=$!
main=$(wait_for "^Verbalix Translator \(waiting: in.txt\)$") ||
    { cat "$tmp/app.log"; fail "no window naming the waiting file"; }
xdotool windowfocus --sync "$main"
xdotool key Return
done_box=$(wait_for "^Done!$") || fail "no completion question after the first click"
[ -s "$tmp/texts/OLDSTYLE.TMP" ] || fail "the waiting file was not translated"
answer_no "$done_box"
wait_for "^Verbalix Translator$" >/dev/null || fail "the title still names the file"

# With nothing waiting, the next click asks in the file dialog, which takes typing while
# the job waits for it.
xdotool windowfocus --sync "$main"
xdotool key Return
chooser=$(wait_for "^Select Ascii text file to translate$") || fail "no file dialog"
xdotool windowfocus --sync "$chooser"
sleep 0.3
xdotool type --delay 20 "$tmp/texts/in.txt"
xdotool key Return
done_box=$(wait_for "^Done!$") || fail "no completion question after the file dialog"
answer_no "$done_box"

xdotool windowfocus --sync "$main"
xdotool key Escape
expect_exit_zero "Escape"
echo "ok: screenshots in $out"
