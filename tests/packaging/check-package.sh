#!/usr/bin/env bash
# Installs the build into a temporary folder as a package would, checks what
# is installed with the standard validators, runs the installed program, and
# builds the Debian package and checks its fields and files.
#   check-package.sh <cmake> <cpack> <build folder> <version>
set -euo pipefail
cmake="$1" cpack="$2" build="$3" version="$4"
id=org.boltrig.BoltRig
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

echo "== install with DESTDIR"
DESTDIR="$work/root" "$cmake" --install "$build" --prefix /usr > "$work/install.log"
(cd "$work/root" && find . -type f -o -type l | sed 's|^\./|/|' | sort) > "$work/installed"
{
    echo /usr/bin/boltrig
    echo /usr/share/applications/$id.desktop
    echo /usr/share/doc/boltrig/copyright
    for size in 16 24 32 48 64 128 256; do
        echo "/usr/share/icons/hicolor/${size}x${size}/apps/$id.png"
    done
    echo /usr/share/icons/hicolor/scalable/apps/$id.svg
    echo /usr/share/man/man6/boltrig.6.gz
    echo /usr/share/metainfo/$id.metainfo.xml
} | sort > "$work/expected"
diff -u "$work/expected" "$work/installed" || fail "the installed files differ from the list"

echo "== desktop entry"
out="$(desktop-file-validate "$work/root/usr/share/applications/$id.desktop" 2>&1)" ||
    fail "desktop-file-validate: $out"
[ -z "$out" ] || fail "desktop-file-validate reports: $out"
# A WAD opened from the file manager reaches its launch.
grep -qx 'MimeType=application/x-doom-wad;' "$work/root/usr/share/applications/$id.desktop" ||
    fail "the desktop entry does not open WADs"
grep -qx 'Exec=boltrig %F' "$work/root/usr/share/applications/$id.desktop" ||
    fail "the desktop entry does not pass the files it opens"

echo "== metainfo"
out="$(appstreamcli validate --no-net --explain "$work/root/usr/share/metainfo/$id.metainfo.xml" 2>&1)" ||
    fail "appstreamcli validate: $out"
if grep -E '^(E|W):' <<<"$out"; then fail "appstreamcli reports errors or warnings"; fi
echo "$out"

echo "== copyright"
copyright="$work/root/usr/share/doc/boltrig/copyright"
head -n 1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "the copyright file is not in Debian's machine-readable format"
grep -q '^License: proprietary$' "$copyright" || fail "the copyright file states no licence"
meta_license="$(sed -n 's|.*<project_license>\(.*\)</project_license>.*|\1|p' "$work/root/usr/share/metainfo/$id.metainfo.xml")"
[ "$meta_license" = LicenseRef-proprietary ] || fail "the metainfo states $meta_license, the copyright file proprietary"

echo "== manual page"
out="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$work/root/usr/share/man/man6/boltrig.6.gz" 2>&1 >"$work/man.txt")" ||
    fail "man: $out"
[ -z "$out" ] || fail "man --warnings reports: $out"
grep -q 'BOLTRIG_PREFIX' "$work/man.txt" || fail "the manual page renders without its text"

echo "== installed program"
out="$(env -u DISPLAY -u WAYLAND_DISPLAY "$work/root/usr/bin/boltrig" --version)" ||
    fail "boltrig --version exited with $?"
[ "$out" = "boltrig $version" ] || fail "boltrig --version printed '$out'"

echo "== Debian package"
"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work/deb" > "$work/cpack.log" ||
    { cat "$work/cpack.log"; fail "cpack"; }
deb="$(ls "$work"/deb/*.deb)"
[ "$(wc -l <<<"$deb")" = 1 ] || fail "expected one package, found: $deb"
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = boltrig ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Section)" = games ] || fail "Section: $(field Section)"
[ "$(field Recommends)" = "dosbox, qt6-wayland" ] || fail "Recommends: $(field Recommends)"
[ "$(field Suggests)" = chocolate-doom ] || fail "Suggests: $(field Suggests)"
field Depends | grep -q 'libqt6widgets6' || fail "Depends lacks Qt: $(field Depends)"
field Depends | grep -q 'libc6' || fail "Depends lacks libc: $(field Depends)"
field Depends | grep -q 'libzip4' || fail "Depends lacks libzip, which unpacks mods: $(field Depends)"
field Depends | grep -q 'libssl3' || fail "Depends lacks libcrypto, which hashes mods: $(field Depends)"
field Depends | grep -q 'libsqlite3-0' || fail "Depends lacks SQLite, which keeps the play record: $(field Depends)"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[ -n "$(field Description)" ] || fail "no Description"
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' | grep -v '/$' | sort > "$work/packaged"
diff -u "$work/expected" "$work/packaged" || fail "the package's files differ from the list"
dpkg-deb -I "$deb"
echo "package checks passed"
