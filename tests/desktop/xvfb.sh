# Sourced by the desktop runners: starts an Xvfb of its own on the display
# it finds free, with its log in "$dir", exports DISPLAY, and leaves its
# process id in "$xvfb".
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$dir/display" >"$dir/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$dir/display" ] && break; sleep 0.1; done
DISPLAY=":$(head -n1 "$dir/display")"
export DISPLAY
