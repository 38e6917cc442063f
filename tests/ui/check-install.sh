#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a fresh prefix with `cmake --install` and checks the desktop
# integration there: the entry, the metainfo and the icons under the one application id,
# validated together as the desktop's tools see an installed tree.
# usage: check-install.sh CMAKE BUILD_DIR PREFIX APP_ID
set -euo pipefail
cmake=$1 build=$2 prefix=$3 id=$4

rm -rf "$prefix"
"$cmake" --install "$build" --prefix "$prefix" >/dev/null

fail=0
need() { # FILE
    [ -f "$prefix/$1" ] || { echo "FAIL: not installed: $1"; fail=1; }
}
need "share/applications/$id.desktop"
need "share/metainfo/$id.metainfo.xml"
need "share/icons/hicolor/scalable/apps/$id.svg"
for size in 16 32 48 64 128 256; do
    png=share/icons/hicolor/${size}x${size}/apps/$id.png
    need "$png"
    if [ -f "$prefix/$png" ]; then
        got=$(identify -format '%wx%h' "$prefix/$png")
        [ "$got" = "${size}x${size}" ] || { echo "FAIL: $png is $got"; fail=1; }
    fi
done
[ "$fail" = 0 ] || exit 1

grep -qx "Icon=$id" "$prefix/share/applications/$id.desktop" ||
    { echo "FAIL: the desktop entry does not name the icon $id"; exit 1; }
desktop-file-validate "$prefix/share/applications/$id.desktop"
# Checks the metainfo against the installed desktop entry (the launchable must exist).
appstreamcli validate-tree --no-net --strict "$prefix"
echo "installed into $prefix: desktop entry, metainfo and icons for $id"
