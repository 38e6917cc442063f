#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# tarvel-query lookup over running text, against hunspell on the same words: the prose of
# ../shared/third_party/ruslit-sample, a word a line, repeated to 283,000 words. Prints the
# time and the peak memory of `lookup -` (goal: at most 30 MiB, at least hunspell's
# throughput, here against `hunspell -l`, which only lists the words it does not know), and
# the time of two short look-ups, a form (мне) and a headword (привет), which should be within
# 1.2x of each other.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TARVEL_BUILD_DIR:-$root/build}
query=$build/bin/tarvel-query
prose=$root/../shared/third_party/ruslit-sample
if [ ! -d "$prose" ]; then
  echo "lookup_running_text: skipped ($prose is absent)"
  exit 0
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
/usr/bin/python3 - "$prose" "$work/words" <<'PY'
import glob, re, sys
words = []
for f in sorted(glob.glob(sys.argv[1] + "/*.txt")):
    words += re.findall(r"[А-Яа-яЁё]+(?:-[А-Яа-яЁё]+)*", open(f, encoding="utf-8").read())
out = []
while len(out) < 283000:
    out += words
open(sys.argv[2], "w", encoding="utf-8").write("\n".join(out[:283000]) + "\n")
PY

# The best of three runs, in seconds, and the peak resident memory in KiB of the last.
measure() {
  local best=
  for _ in 1 2 3; do
    /usr/bin/time -f '%e %M' -o "$work/time" "$@" <"$work/words" >/dev/null 2>&1 || true
    read -r seconds kib < <(tail -n 1 "$work/time")
    if [ -z "$best" ] || awk -v a="$seconds" -v b="$best" 'BEGIN { exit !(a < b) }'; then
      best=$seconds
    fi
  done
  echo "$best $kib"
}
read -r ours ours_kib < <(measure "$query" lookup -)
printf 'lookup - over 283,000 words: %s s, %.1f MiB (limit 30 MiB: %.2f)\n' "$ours" \
  "$(echo "$ours_kib / 1024" | bc -l)" "$(echo "$ours_kib / 1024 / 30" | bc -l)"
if command -v hunspell >/dev/null && [ -f /usr/share/hunspell/ru_RU.dic ]; then
  read -r theirs theirs_kib < <(measure hunspell -d ru_RU -l)
  printf 'hunspell -l on the same words: %s s, %.1f MiB; ours / hunspell: %.2f\n' "$theirs" \
    "$(echo "$theirs_kib / 1024" | bc -l)" "$(echo "$ours / $theirs" | bc -l)"
else
  echo "hunspell with ru_RU is not installed: no comparison"
fi
if command -v hyperfine >/dev/null; then
  hyperfine -N --warmup 5 --runs 50 --export-json "$work/short.json" \
    "$query lookup мне" "$query lookup привет" >/dev/null 2>&1 || true
  /usr/bin/python3 - "$work/short.json" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))["results"]
form, headword = (x["median"] * 1000 for x in r)
print(f"lookup мне {form:.2f} ms, lookup привет {headword:.2f} ms; "
      f"ratio {max(form, headword) / min(form, headword):.2f} (limit 1.2)")
PY
fi
