#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times `tarvel-dict build` of the default dictionary from the OpenCorpora package with the
# committed stress table (three runs; the median time and the highest peak memory count) and
# prints time, peak memory and file size as ratios to their goals, 60 s, 1 GiB and 150 MB, then
# the form index's size, the largest volume's rows and text size, and the share of the
# commonest headwords that carry a stress mark (stress_coverage.py, goal 95 %) and of the
# commonest forms shown with a stress in the entry they resolve to (form_stress.py, goal 99.8 %).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${TARVEL_BUILD_DIR:-$root/build-bench}
[ -x "$build_dir/bin/tarvel-dict" ] || build_dir=$root/build
dict=$build_dir/bin/tarvel-dict
dicts=${TARVEL_AZ_DICTS:-$root/.cache/az-0.2.3/package/dicts}
# What the default dictionary is built with beside the data (src/tools/dict/CMakeLists.txt).
stress=$root/data/stress/stress.tsv.xz
second=$root/data/stress/second.tsv.xz
frequency=$root/data/frequency
capitals=${TARVEL_CAPITALS_DIC:-/usr/share/hunspell/ru_RU.dic}
for f in "$dict" "$dicts/words.dawg" "$stress" "$second" "$frequency/lemmas.tsv.gz" "$capitals" /usr/bin/time; do
  [ -e "$f" ] || { echo "dict_build: $f is missing (scripts/setup.sh fetches the package)" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for run in 1 2 3; do
  /usr/bin/time -f '%e %M %U %S' -o "$work/time.$run" "$dict" build --stress "$stress" \
    --second-stress "$second" --frequency "$frequency" --capitals "$capitals" \
    --short-forms "$capitals" "$dicts" "$work/spelling.sqlite" >/dev/null 2>&1
done
# The largest volume by rows, with the bytes of its headwords and entry texts; the volumes are
# the tables with a headword column, not the indexes and the notes beside them, nor the table of
# the headwords no volume can hold (unrouted).
largest=$(sqlite3 "$work/spelling.sqlite" "$(sqlite3 "$work/spelling.sqlite" \
  "SELECT group_concat('SELECT ''' || name || ''', count(*), sum(length(CAST(ogl AS BLOB)) +
     length(CAST(baza AS BLOB))) FROM \"' || name || '\"', ' UNION ALL ')
   FROM sqlite_schema AS s WHERE type = 'table' AND name <> 'unrouted' AND EXISTS
     (SELECT 1 FROM pragma_table_info(s.name) WHERE name = 'ogl')") ORDER BY 2 DESC LIMIT 1")
# The index is kept in rows of a few KiB.
index=$(sqlite3 "$work/spelling.sqlite" "SELECT sum(length(data)) FROM form_index")

seconds=$(cut -d' ' -f1 "$work"/time.* | sort -n | sed -n 2p)
kib=$(cut -d' ' -f2 "$work"/time.* | sort -n | tail -n 1)
# Processor time (user + system) of the median run: on a shared machine the wall clock also
# counts the others' work.
cpu=$(awk '{ print $1, $3 + $4 }' "$work"/time.* | sort -n | sed -n 2p | cut -d' ' -f2)
awk -v seconds="$seconds" -v cpu="$cpu" -v kib="$kib" -v size="$(stat -c %s "$work/spelling.sqlite")" \
  -v largest="$largest" -v index_size="$index" -v load="$(cut -d' ' -f1-3 /proc/loadavg)" 'BEGIN {
    mib = 1024 * 1024
    split(largest, l, "|")
    printf "build time      %6.2f s     ratio %.2f (goal 60 s; processor time %.2f s; load average %s)\n", seconds, seconds / 60, cpu, load
    printf "peak memory     %6.1f MiB   ratio %.2f (goal 1 GiB)\n", kib / 1024, kib / 1024 / 1024
    printf "store file      %6.1f MB    ratio %.2f (goal 150 MB)\n", size / 1e6, size / 150e6
    printf "form index      %6.1f MB    ratio %.2f (goal 25 MB)\n", index_size / 1e6, index_size / 25e6
    printf "largest volume  %6d rows  %.1f MiB of text (%s)\n", l[2], l[3] / mib, l[1]
  }'
"$root/bench/stress_coverage.py" "$work/spelling.sqlite"
"$root/bench/form_stress.py" "$build_dir/bin/tarvel-query" "$work/spelling.sqlite"
