#!/bin/sh
# Runs a command as a Wayland client of weston, the reference compositor:
# weston with its X11 backend on an Xvfb of its own, which gives it a
# keyboard and a pointer. Beside it runs a second weston with its headless
# backend, which has no input device at all (as in a kiosk); its socket is
# in BOLTRIG_TEST_HEADLESS_DISPLAY. Both sockets are absolute paths, so that
# they hold whatever XDG_RUNTIME_DIR a test gives its programs.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
. "$here/common.sh"
dir=$(mktemp -d)
chmod 700 "$dir"
mkdir -m 700 "$dir/run"
xvfb=
weston=
headless=
cleanup() {
    for pid in $headless $weston $xvfb; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$dir"
}
trap cleanup EXIT INT TERM

start_xvfb

XDG_RUNTIME_DIR="$dir/run"
export XDG_RUNTIME_DIR
weston --backend=x11-backend.so --socket=weston-x11 --width=1200 --height=960 --idle-time=0 \
    >"$dir/weston.log" 2>&1 &
weston=$!
weston --backend=headless-backend.so --socket=weston-headless --idle-time=0 \
    >"$dir/headless.log" 2>&1 &
headless=$!
for _ in $(seq 100); do
    [ -S "$dir/run/weston-x11" ] && [ -S "$dir/run/weston-headless" ] && break
    sleep 0.1
done
if [ ! -S "$dir/run/weston-x11" ]; then
    cat "$dir/weston.log" >&2
    exit 1
fi
sleep 1 # the desktop shell starts beside the compositor

WAYLAND_DISPLAY="$dir/run/weston-x11"
BOLTRIG_TEST_HEADLESS_DISPLAY="$dir/run/weston-headless"
QT_QPA_PLATFORM=wayland
export WAYLAND_DISPLAY BOLTRIG_TEST_HEADLESS_DISPLAY QT_QPA_PLATFORM
unset QT_IM_MODULE
run_command "$@"
