#!/bin/sh
# Runs a test suite as a normal user: as is when the tests run as one, and
# as the user "nobody" when they run as root, who may read and write
# anything and so hides what the trust rule is there for. Exits 77 (a
# skip) when nobody cannot reach the suite (a build tree closed to others).
if [ "$(id -u)" -ne 0 ]; then
    exec "$@"
fi
as_nobody="setpriv --reuid=65534 --regid=65534 --clear-groups"
if ! $as_nobody test -x "$1"; then
    echo "the user nobody cannot run $1: skipped" >&2
    exit 77
fi
home=$(mktemp -d)
chown 65534:65534 "$home"
HOME="$home" $as_nobody "$@"
status=$?
rm -rf "$home"
exit $status
