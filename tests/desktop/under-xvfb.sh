#!/bin/sh
# Runs a command as an X11 client of a display of its own: Xvfb, with the
# openbox window manager, which activates and stacks windows as desktops do.
set -eu
dir=$(mktemp -d)
xvfb=
wm=
cleanup() {
    for pid in $wm $xvfb; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$dir"
}
trap cleanup EXIT INT TERM

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$dir/display" >"$dir/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$dir/display" ] && break; sleep 0.1; done
DISPLAY=":$(head -n1 "$dir/display")"
export DISPLAY
openbox --sm-disable >"$dir/openbox.log" 2>&1 &
wm=$!
# The window manager is up once it names itself on the root window.
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
done

unset WAYLAND_DISPLAY
QT_QPA_PLATFORM=xcb
export QT_QPA_PLATFORM
status=0
"$@" || status=$?
exit $status
