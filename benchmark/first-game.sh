#!/usr/bin/env bash
# A new player's first game, timed from the first start to the engine's
# window: a fresh account (no location file, no prefix), Debian's Crispy
# Doom and Freedoom on the system, and the program driven by keyboard as a
# new player drives it, one key a quarter of a second (the time spent
# reading the screen is left out):
#   start, F2, the notice's "Use Crispy Doom" (Enter), and Launch !!! from
#   the launch dialog's first box (Enter): four steps.
# Prints "first_game launcher SECONDS" and "first_game_keys launcher N".
#   benchmark/first-game.sh BOLTRIG   (with DISPLAY, a window manager, xdotool)
set -euo pipefail
program="$1"
[ -x /usr/games/crispy-doom ] && [ -f /usr/share/games/doom/freedoom2.wad ] || {
    echo "first-game: needs the Debian packages crispy-doom and freedoom" >&2
    exit 1
}
work="$(mktemp -d)"
started=""
# Run as root, the launcher may write the response file beside the engine
# in /usr/games, as it does in any folder its user may write: it goes again.
response=/usr/games/Bolt_Rig.cfg
[ -e "$response" ] && response=""
# The processes this run started: the launcher and what it started, each
# known by the home it was given, which no other process on the machine has.
ours() {
    for environ in /proc/[0-9]*/environ; do
        # A process that ended meanwhile, or another user's, has none to read.
        if { tr '\0' '\n' <"$environ"; } 2>/dev/null | grep -qxF "HOME=$work/home"; then
            pid="${environ#/proc/}"
            echo "${pid%/environ}"
        fi
    done
}
cleanup() {
    [ -n "$response" ] && rm -f "$response"
    [ -n "$started" ] && kill "$started" 2>/dev/null || true
    for pid in $(ours); do
        [ "$pid" != "$$" ] && kill "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/home" "$work/run"
chmod 700 "$work/run"
export HOME="$work/home" XDG_RUNTIME_DIR="$work/run" XDG_DATA_HOME="$work/home/.local/share"
export XDG_CONFIG_HOME="$work/home/.config" SDL_AUDIODRIVER=dummy
unset BOLTRIG_PREFIX DOOMWADDIR DOOMWADPATH QT_QPA_PLATFORM

keys=0
press() {
    for key in "$@"; do
        sleep 0.25
        xdotool key --clearmodifiers "$key"
        keys=$((keys + 1))
    done
}
wait_for() { # a window's name, as a pattern; windows come and go meanwhile
    for _ in $(seq 600); do
        xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 && return 0
        sleep 0.05
    done
    echo "first-game: no window named $1 came" >&2
    exit 1
}

begin=$(date +%s.%N)
"$program" >"$work/program.log" 2>&1 &
started=$!
keys=1 # the start itself
wait_for '^Bolt Rig$'
press F2
wait_for '^Executive Program Not Found$'
press Return
wait_for '^Doom2$'
press Return
wait_for 'Crispy Doom'
end=$(date +%s.%N)
awk -v b="$begin" -v e="$end" 'BEGIN { printf "first_game launcher %.2f\n", e - b }'
echo "first_game_keys launcher $keys"
