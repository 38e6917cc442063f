#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that two builds of tarvel-query answer alike, byte for byte: standard output, standard
# error and exit status of lookup (text, --json, --plain, --prefix, words from standard input),
# suggest (text and --json), route and type (every prefix of each word as it is typed, Enter
# after each word), on the 10,000 commonest word forms of the corpus figures
# and on the misspelt words of the sets in ../shared/testdata (when they are there); and of check
# (text, --json, --list) on those words, the sentences of the sets and the prose sample.
#
#   bench/same_answers.sh OLD/tarvel-query [NEW/tarvel-query]
#
# (bench/run runs it when TARVEL_COMPARE_WITH names the older program.) A change of structure
# keeps every answer; a change of behaviour shows here first.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
old=${1:-${TARVEL_COMPARE_WITH:-}}
new=${2:-${TARVEL_BUILD_DIR:-$root/build}/bin/tarvel-query}
if [ -z "$old" ]; then
  echo "same_answers: skipped (set TARVEL_COMPARE_WITH to the tarvel-query of another build)"
  exit 0
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

zcat "$root/data/frequency/forms.tsv.gz" | sort -t $'\t' -k2,2gr -k1,1 >"$work/forms"
head -n 10000 "$work/forms" | cut -f1 >"$work/common"
: >"$work/misspelt"
for set in "$root"/../shared/testdata/misspellings/spellrueval-{train,test}.tsv; do
  [ -f "$set" ] && cut -f1 "$set" >>"$work/misspelt"
done
if [ ! -s "$work/misspelt" ]; then
  echo "same_answers: ../shared/testdata/misspellings is absent; only the common forms are compared"
fi
cat "$work/common" "$work/misspelt" >"$work/all"

# What the search box is given while each word is typed: its every prefix (of characters, in a
# UTF-8 locale), then Enter.
(
  export LC_ALL=C.UTF-8
  while IFS= read -r word; do
    for ((i = 1; i <= ${#word}; i++)); do
      printf '%s\n' "${word:0:i}"
    done
    echo
  done <"$work/all" >"$work/typed"
)

# Runs one command of both builds over the words (or, with `input` set, that file's lines), in
# batches as a user would pass them.
differ=0
compare() {
  local name=$1
  shift
  for build in old new; do
    local program=${!build}
    : >"$work/$build.out"
    # Each batch of 200 words as arguments; the exit status goes with the output.
    while mapfile -t -n 200 batch && ((${#batch[@]})); do
      status=0
      "$program" "$@" -- "${batch[@]}" >>"$work/$build.out" 2>>"$work/$build.out" || status=$?
      echo "status $status" >>"$work/$build.out"
    done <"${input:-$work/all}"
  done
  if cmp -s "$work/old.out" "$work/new.out"; then
    echo "same: $name ($(wc -l <"$work/new.out") lines)"
  else
    echo "DIFFERENT: $name"
    diff "$work/old.out" "$work/new.out" | head -n 20 || true
    differ=1
  fi
}
compare "lookup" lookup
compare "lookup --json" lookup --json
compare "lookup --plain --prefix" lookup --plain --prefix
compare "suggest" suggest
compare "suggest --json" suggest --json
input=$work/typed compare "type" type

for build in old new; do
  program=${!build}
  status=0
  "$program" lookup - <"$work/all" >"$work/$build.stdin" 2>&1 || status=$?
  echo "status $status" >>"$work/$build.stdin"
  "$program" route <"$work/all" >>"$work/$build.stdin" 2>&1 || echo "status $?" >>"$work/$build.stdin"
done
if cmp -s "$work/old.stdin" "$work/new.stdin"; then
  echo "same: lookup - and route over standard input"
else
  echo "DIFFERENT: lookup - or route over standard input"
  diff "$work/old.stdin" "$work/new.stdin" | head -n 20 || true
  differ=1
fi

# check over the words one a line, the sentences of the sets and the prose sample, each a file.
texts=("$work/all")
for f in "$root"/../shared/testdata/misspellings/spellrueval-sentences-{train,test}.tsv \
    "$root"/../shared/third_party/ruslit-sample/*.txt; do
  [ -f "$f" ] && texts+=("$f")
done
for form in "" --json --list; do
  for build in old new; do
    program=${!build}
    status=0
    "$program" check $form "${texts[@]}" >"$work/$build.check" 2>&1 || status=$?
    echo "status $status" >>"$work/$build.check"
  done
  if cmp -s "$work/old.check" "$work/new.check"; then
    echo "same: check $form ($(wc -l <"$work/new.check") lines)"
  else
    echo "DIFFERENT: check $form"
    diff "$work/old.check" "$work/new.check" | head -n 20 || true
    differ=1
  fi
done
exit $differ
