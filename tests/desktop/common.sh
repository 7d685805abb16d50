# Sourced by the desktop runners, which keep their files in "$dir".

# Starts an Xvfb of its own, exports DISPLAY, and leaves its process id in
# "$xvfb". The display is the first free one the server finds, or, on a
# machine shared with other work, the first free one of BOLTRIG_TEST_DISPLAY
# ("90-99", or one number).
start_xvfb() {
    range=${BOLTRIG_TEST_DISPLAY:-}
    if [ -z "$range" ]; then
        run_xvfb && return 0
        echo "Xvfb did not start:" >&2
        cat "$dir/xvfb.log" >&2
        exit 1
    fi
    first=${range%%-*}
    last=${range#*-}
    case "$first$last" in
    '' | *[!0-9]*)
        echo "BOLTRIG_TEST_DISPLAY is \"$range\", not a range such as 90-99" >&2
        exit 1
        ;;
    esac
    number=$first
    while [ "$number" -le "$last" ]; do
        run_xvfb ":$number" && return 0
        number=$((number + 1))
    done
    echo "no display of BOLTRIG_TEST_DISPLAY ($range) is free:" >&2
    cat "$dir/xvfb.log" >&2
    exit 1
}

# Runs Xvfb on the display named (none: the first free one) and waits until
# it says it is ready; false when it stops first, as on a display in use.
run_xvfb() {
    rm -f "$dir/display"
    Xvfb "$@" -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$dir/display" \
        >"$dir/xvfb.log" 2>&1 &
    xvfb=$!
    for _ in $(seq 300); do
        [ -s "$dir/display" ] && break
        kill -0 "$xvfb" 2>/dev/null || break
        sleep 0.1
    done
    if [ ! -s "$dir/display" ]; then
        kill "$xvfb" 2>/dev/null || true
        wait "$xvfb" 2>/dev/null || true
        xvfb=
        return 1
    fi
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
