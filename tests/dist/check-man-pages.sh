#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Formats every manual page of the build as man and groff do, with all their warnings on; any
# warning fails. Each page must also have the sections a reader looks for.
# usage: check-man-pages.sh MAN_DIR
set -euo pipefail
dir=$1

shopt -s nullglob
pages=("$dir"/*.1)
[ ${#pages[@]} -gt 0 ] || { echo "FAIL: no manual pages in $dir"; exit 1; }
fail=0
for page in "${pages[@]}"; do
    name=$(basename "$page")
    warnings=$(LC_ALL=C.UTF-8 groff -ww -k -man -Tutf8 -z "$page" 2>&1) || true
    if command -v man >/dev/null; then
        warnings+=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
            man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null) || true
    fi
    if [ -n "$warnings" ]; then
        echo "FAIL: $name:"
        echo "$warnings"
        fail=1
    fi
    text=$(LC_ALL=C.UTF-8 groff -k -man -Tutf8 -P-cbou "$page" 2>/dev/null)
    for section in NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" FILES COPYRIGHT "SEE ALSO"; do
        grep -q "^$section\$" <<<"$text" || { echo "FAIL: $name has no section $section"; fail=1; }
    done
    for said in --help --version spelling.sqlite .local/share/tarvel XDG_DATA_DIRS \
        /usr/share/doc/tarvel/copyright GPL-3; do
        grep -qF -- "$said" <<<"$text" || { echo "FAIL: $name does not mention $said"; fail=1; }
    done
done
[ "$fail" = 0 ] || exit 1
echo "checked ${#pages[@]} manual pages: no warnings"
