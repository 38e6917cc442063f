#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# tarvel-query against sdcv, the console look-up that scripts use, on the same data: the
# default dictionary exported to a StarDict dictionary with stardict-tools' tabfile. Prints,
# each as a ratio to its goal: one look-up as a whole process (goal: at most as long as
# sdcv's), and 1,000 headwords in random order in one call (goal: at most half of sdcv's
# time); then the peak memory of that run, and the start of the query tool on its own.
# Times are medians of several runs (hyperfine); the machine may be shared, so read them as
# ratios measured side by side.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${TARVEL_BUILD_DIR:-$root/build-bench}
[ -x "$build_dir/bin/tarvel-query" ] || build_dir=$root/build
query=$build_dir/bin/tarvel-query
dict=$build_dir/share/tarvel/spelling.sqlite
tabfile=/usr/lib/stardict-tools/tabfile
for f in "$query" "$dict" "$tabfile" /usr/bin/sdcv /usr/bin/hyperfine /usr/bin/sqlite3 /usr/bin/time; do
  if [ ! -e "$f" ]; then
    echo "query_vs_console: $f is missing; the comparison is skipped" >&2
    exit 0
  fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# sdcv keeps its index cache under the home folder: a private one, warmed before timing.
export HOME=$work/home
mkdir -p "$HOME" "$work/stardict"

# One line a headword: the headword, a tab, the entry text with backslashes and line breaks
# written as tabfile reads them (\\ and \n).
# The volumes are the tables with a headword column; the small tables beside them are not, nor is
# the table of the headwords no volume can hold (unrouted): a word drawn from it has no volume.
sqlite3 -batch "$dict" "SELECT name FROM sqlite_schema AS s WHERE type = 'table' AND
                          name <> 'unrouted' AND EXISTS
                          (SELECT 1 FROM pragma_table_info(s.name) WHERE name = 'ogl')
                        ORDER BY name" |
  while read -r volume; do
    sqlite3 -batch -separator $'\t' "$dict" \
      "SELECT ogl, replace(replace(coalesce(baza, ''), char(92), char(92) || char(92)),
                           char(10), char(92) || 'n')
       FROM \"$volume\" WHERE ogl IS NOT NULL AND ogl <> ''"
  done >"$work/tarvel.txt"
(cd "$work" && "$tabfile" tarvel.txt >/dev/null 2>&1)
mv "$work"/tarvel.ifo "$work"/tarvel.idx "$work"/tarvel.dict* "$work/stardict/"
headwords=$(wc -l <"$work/tarvel.txt")

# The same 1,000 headwords in the same random order for every run.
cut -f1 "$work/tarvel.txt" | shuf -n 1000 --random-source=<(yes) >"$work/words.txt"
word=$(head -n 1 "$work/words.txt")
volume=$(printf '%s\n' "$word" | "$query" route)
rows=$(sqlite3 -batch "$dict" "SELECT count(*) FROM \"$volume\"")
sdcv=(sdcv -n --data-dir "$work/stardict")
ours=("$query" lookup --db "$dict")

found_ours=$("${ours[@]}" - <"$work/words.txt" | grep -c '^[^ ]' || true)
found_sdcv=$("${sdcv[@]}" $(cat "$work/words.txt") | grep -c '^Found 1 items' || true)
echo "StarDict copy: $headwords headwords; 1,000 random headwords found: ours $found_ours," \
  "sdcv $found_sdcv; one look-up: \"$word\" (volume \"$volume\", $rows records)"

# The median wall-clock seconds over the runs, and the mean CPU seconds (user and system) of a
# run: on a busy machine the CPU time is the steadier of the two.
median() {
  hyperfine --style none --warmup 3 --runs "$runs" --export-csv "$work/t.csv" "$1" >/dev/null 2>&1
  awk -F, 'NR == 2 { print $4, $5 + $6 }' "$work/t.csv"
}
q() { printf '%q ' "$@"; }

# The one look-up is answered by the program alone; the full tool, and Qt with it, is loaded
# only by runs that need it.
if LD_DEBUG=files "${ours[@]}" "$word" 2>&1 >/dev/null | grep -q libQt6Core; then
  echo "one look-up loads Qt: yes (the full tool answered it)"
else
  echo "one look-up loads Qt: no"
fi

runs=30
one_ours=$(median "$(q "${ours[@]}" "$word") >/dev/null")
one_sdcv=$(median "$(q "${sdcv[@]}" "$word") >/dev/null")
start=$(median "$(q "$query" route) </dev/null")
runs=10
many_ours=$(median "$(q "${ours[@]}" -) <$(q "$work/words.txt") >/dev/null")
many_sdcv=$(median "$(q "${sdcv[@]}") \$(cat $(q "$work/words.txt")) >/dev/null")
peak_kib=$(/usr/bin/time -f '%M' "${ours[@]}" - <"$work/words.txt" 2>&1 >/dev/null | tail -n 1)

awk -v one_ours="$one_ours" -v one_sdcv="$one_sdcv" -v many_ours="$many_ours" \
  -v many_sdcv="$many_sdcv" -v start="$start" -v peak="$peak_kib" '
  function line(what, ours, sdcv, goal,    o, s, r) {
    split(ours, o, " ")
    split(sdcv, s, " ")
    r = o[1] / s[1] / goal
    printf "%-20s ours %7.1f ms  sdcv %7.1f ms  ours/sdcv %.2f  ratio to goal %.2f (goal %.1f) %s\n",
      what, o[1] * 1000, s[1] * 1000, o[1] / s[1], r, goal, r <= 1 ? "ok" : "OVER"
    printf "%-20s CPU time: ours %7.1f ms  sdcv %7.1f ms  ours/sdcv %.2f\n", "",
      o[2] * 1000, s[2] * 1000, o[2] / s[2]
  }
  BEGIN {
    line("one look-up", one_ours, one_sdcv, 1.0)
    line("1,000 random words", many_ours, many_sdcv, 0.5)
    printf "peak memory of the 1,000-word run %7.1f MiB\n", peak / 1024
    split(start, t, " ")
    printf "start of tarvel-query (route, no input) %5.1f ms (CPU %.1f ms)\n", t[1] * 1000, t[2] * 1000
  }'
