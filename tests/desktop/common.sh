# Sourced by the desktop runners, which keep their files in "$dir".

# Starts an Xvfb of its own on the display it finds free, exports DISPLAY,
# and leaves its process id in "$xvfb".
start_xvfb() {
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$dir/display" \
        >"$dir/xvfb.log" 2>&1 &
    xvfb=$!
    for _ in $(seq 100); do [ -s "$dir/display" ] && break; sleep 0.1; done
    DISPLAY=":$(head -n1 "$dir/display")"
    export DISPLAY
}

# Runs the command and exits with its status. Under the sanitizers, what
# the desktop's own libraries leak is not the program's. Stacks are walked
# in full, so that a leak of a library that was unloaded before the check
# (Mesa's renderer, which EGL loads for Qt's Wayland client) still shows the
# library that called it.
run_command() {
    LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$here/leaks.supp:fast_unwind_on_malloc=0"
    export LSAN_OPTIONS
    status=0
    "$@" || status=$?
    exit $status
}
