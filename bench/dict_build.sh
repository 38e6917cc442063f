#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times `tarvel-dict build` on the whole Russian hunspell data (three runs; the median time and
# the highest peak memory count) and prints both as ratios to their goals, 10 s and 200 MiB,
# then the size of the store file and of its largest volume.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${TARVEL_BUILD_DIR:-$root/build-bench}
[ -x "$build_dir/bin/tarvel-dict" ] || build_dir=$root/build
dict=$build_dir/bin/tarvel-dict
dic=${TARVEL_HUNSPELL_DIC:-/usr/share/hunspell/ru_RU.dic}
aff=${TARVEL_HUNSPELL_AFF:-/usr/share/hunspell/ru_RU.aff}
for f in "$dict" "$dic" "$aff" /usr/bin/time; do
  [ -e "$f" ] || { echo "dict_build: $f is missing" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for run in 1 2 3; do
  /usr/bin/time -f '%e %M' -o "$work/time.$run" "$dict" build "$dic" "$aff" "$work/spelling.sqlite" >/dev/null
done
largest=$(sqlite3 "$work/spelling.sqlite" \
  "SELECT name || ' ' || sum(pgsize) FROM dbstat WHERE name NOT LIKE 'sqlite%' AND name <> 'about'
   GROUP BY name ORDER BY sum(pgsize) DESC LIMIT 1")

seconds=$(cut -d' ' -f1 "$work"/time.* | sort -n | sed -n 2p)
kib=$(cut -d' ' -f2 "$work"/time.* | sort -n | tail -n 1)
awk -v seconds="$seconds" -v kib="$kib" -v size="$(stat -c %s "$work/spelling.sqlite")" \
  -v largest="$largest" 'BEGIN {
    mib = 1024 * 1024
    split(largest, l, " ")
    printf "build time      %6.2f s     ratio %.2f (goal 10 s)\n", seconds, seconds / 10
    printf "peak memory     %6.1f MiB   ratio %.2f (goal 200 MiB)\n", kib / 1024, kib / 1024 / 200
    printf "store file      %6.1f MiB\n", size / mib
    printf "largest volume  %6.1f MiB   (%s)\n", l[2] / mib, l[1]
  }'
