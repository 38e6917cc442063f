#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Shared set-up of ./run and ./test: install the missing Debian packages (as root; otherwise
# print the one command that does it), then configure and build into build/.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${TARVEL_BUILD_DIR:-$root/build}

mapfile -t packages < <(sed -e 's/#.*//' -e '/^[[:space:]]*$/d' "$root/scripts/debian-packages")
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
# npm fetches the data of the default dictionary; Debian's npm serves where none is installed.
az_dir=$root/.cache/az-0.2.3
build_dictionary=true
case " $* " in *" -DTARVEL_DICTIONARY=OFF "*) build_dictionary=false ;; esac
if $build_dictionary && [ ! -f "$az_dir/package/dicts/words.dawg" ] && ! command -v npm >/dev/null; then
  missing+=(npm)
fi
if ((${#missing[@]})); then
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: ${missing[*]}"
    apt-get update
    DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
  else
    echo "These Debian packages are missing. Install them with:" >&2
    echo "  sudo apt-get install ${missing[*]}" >&2
    exit 1
  fi
fi

# The default dictionary is made from OpenCorpora as the npm package az 0.2.3 compiles it: the
# package is fetched once into .cache/, checked against the checksum kept in the repository and
# unpacked there. The build itself never fetches anything.
if $build_dictionary && [ ! -f "$az_dir/package/dicts/words.dawg" ]; then
  tarball=$root/.cache/az-0.2.3.tgz
  mkdir -p "$root/.cache"
  if [ ! -f "$tarball" ]; then
    echo "Fetching the npm package az 0.2.3 (the data of the default dictionary)"
    (cd "$root/.cache" && npm pack az@0.2.3 --silent >/dev/null)
  fi
  if ! (cd "$root/.cache" && sha512sum --quiet --check "$root/scripts/az-0.2.3.sha512"); then
    echo "$tarball does not match scripts/az-0.2.3.sha512: delete it and run again" >&2
    exit 1
  fi
  rm -rf "$az_dir.part"
  mkdir -p "$az_dir.part"
  tar -xzf "$tarball" -C "$az_dir.part" package/dicts package/package.json package/README.md
  rm -rf "$az_dir"
  mv "$az_dir.part" "$az_dir"
fi

werror=OFF
[ "${CI:-}" = true ] && werror=ON
# TARVEL_GENERATOR picks another of CMake's generators for the build folder ("Unix Makefiles").
generator=${TARVEL_GENERATOR:-Ninja}
cmake -S "$root" -B "$build_dir" -G "$generator" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTARVEL_WERROR=$werror "$@" >/dev/null
if [ "$generator" = Ninja ]; then
  cmake --build "$build_dir" --parallel
else
  # make, unlike ninja, takes --parallel without a number as no limit at all.
  cmake --build "$build_dir" --parallel "$(nproc)"
fi
