#!/bin/sh
# Stands in for a game: records its working directory, its arguments and the
# response file named by an @ argument, then exits.
# Standing in for DOSBox, it names the player's configuration file, as
# "dosbox -printconf" does, and records nothing.
if [ "$1" = "-printconf" ]; then
    printf '%s\n' "${BOLTRIG_DOSBOX_CONF:-}"
    exit 0
fi
out="${BOLTRIG_RECORD:-./record.txt}"
{
    printf 'cwd=%s\n' "$(pwd)"
    printf 'program=%s\n' "$0"
    for arg in "$@"; do
        printf 'arg=%s\n' "$arg"
    done
} > "$out.tmp"
for arg in "$@"; do
    case "$arg" in
    @*) cat "${arg#@}" > "$out.response" ;;
    esac
done
mv "$out.tmp" "$out"
