#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the programs of an installed tree (made by check-install.sh) with a bare environment:
# the look-up must find the installed dictionary with no setting, and the window program must
# start and keep running. Exits 77 (skipped) when the tree holds no dictionary or no window
# program to try.
# usage: check-installed-program.sh PREFIX
set -euo pipefail
prefix=$1

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
# Nothing outside the prefix may supply a dictionary: no home data directory, no system ones.
bare=(env -i "HOME=$home" "PATH=/usr/bin:/bin" "XDG_DATA_HOME=$home/none" "XDG_DATA_DIRS=$home/none"
    "QT_QPA_PLATFORM=offscreen" "LANG=C.UTF-8")

shopt -s nullglob
dictionaries=("$prefix"/share/tarvel/spelling.*)
if [ ! -x "$prefix/bin/tarvel-query" ] || [ ${#dictionaries[@]} = 0 ]; then
    echo "SKIP: the installed tree has no dictionary in share/tarvel yet"
    exit 77
fi
status=0
"${bare[@]}" "$prefix/bin/tarvel-query" lookup а || status=$?
[ "$status" = 0 ] || { echo "FAIL: tarvel-query lookup in the installed tree exited $status"; exit 1; }

if [ ! -x "$prefix/bin/tarvel" ]; then
    echo "SKIP: the installed tree has no bin/tarvel yet (the dictionary was found)"
    exit 77
fi
# Still running after a few seconds means it started; the time is no speed goal.
status=0
"${bare[@]}" timeout 3 "$prefix/bin/tarvel" || status=$?
[ "$status" = 124 ] || { echo "FAIL: bin/tarvel ended by itself with status $status"; exit 1; }
echo "the installed program starts and the installed dictionary is found"
