#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The figures of `tarvel-query check` and of the Enchant module beside hunspell and aspell
# (bench/check_figures.py). Enchant reads its modules from one folder only: as root the run
# goes into a private mount namespace where that folder holds the system's modules and the
# build's; else the Enchant figures are those of what is installed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TARVEL_BUILD_DIR:-$root/build}
module=$build/enchant-2/enchant_tarvel.so
if [ -z "${TARVEL_IN_NAMESPACE:-}" ] && [ "$(id -u)" -eq 0 ] && [ -f "$module" ] &&
    unshare -m true 2>/dev/null; then
    exec env TARVEL_IN_NAMESPACE=1 unshare -m --propagation private "$0" "$@"
fi
if [ -n "${TARVEL_IN_NAMESPACE:-}" ]; then
    moddir=$(pkg-config --variable=libdir enchant-2)/enchant-2
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    cp "$moddir"/*.so "$module" "$work/"
    mount --bind "$work" "$moddir"
fi
python3 "$root/bench/check_figures.py" "$build"
