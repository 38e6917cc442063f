#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the Debian package from the build tree (build/, or $TARVEL_BUILD_DIR, set up by
# scripts/setup.sh): brings the build up to date, then runs CPack on what `cmake --install`
# installs. Prints the package's path: build/package/tarvel_<version>_<arch>.deb.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${TARVEL_BUILD_DIR:-$root/build}

[ -f "$build_dir/CPackConfig.cmake" ] || "$root/scripts/setup.sh"
cmake --build "$build_dir" --parallel >/dev/null
rm -f "$build_dir"/package/tarvel_*.deb
(cd "$build_dir" && cpack -G DEB --config CPackConfig.cmake >/dev/null)
shopt -s nullglob
debs=("$build_dir"/package/tarvel_*.deb)
[ ${#debs[@]} = 1 ] || { echo "package.sh: CPack made no package in $build_dir/package" >&2; exit 1; }
echo "${debs[0]}"
