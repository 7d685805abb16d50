#!/bin/sh
# Runs a command as an X11 client of a display of its own: Xvfb, with the
# openbox window manager, which activates and stacks windows as desktops do.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
. "$here/common.sh"
dir=$(mktemp -d)
xvfb=
wm=
cleanup() {
    for pid in $wm $xvfb; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$dir"
}
trap cleanup EXIT INT TERM

start_xvfb
openbox --sm-disable >"$dir/openbox.log" 2>&1 &
wm=$!
# The window manager is up once it names itself on the root window.
for _ in $(seq 300); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
done

unset WAYLAND_DISPLAY
QT_QPA_PLATFORM=xcb
export QT_QPA_PLATFORM
run_command "$@"
