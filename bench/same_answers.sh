#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Whether two builds of tarvel-query give the same bytes: `lookup` and `suggest`, plain and as
# JSON, on the 10,000 commonest word forms of the frequency lists and on the misspelling sets
# (the project's own and, when it is there, ../shared/testdata/misspellings, or
# $TARVEL_SHARED_DIR/testdata/misspellings). For a change of structure, run with the program
# before it and after it:
#   bench/same_answers.sh OLD/bin/tarvel-query build/bin/tarvel-query [DICTIONARY]
# Exits 1 and shows the first differences when any output differs.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
old=${1:?usage: $0 OLD-TARVEL-QUERY NEW-TARVEL-QUERY [DICTIONARY]}
new=${2:?usage: $0 OLD-TARVEL-QUERY NEW-TARVEL-QUERY [DICTIONARY]}
db=${3:-$root/build/share/tarvel/spelling.sqlite}
shared=${TARVEL_SHARED_DIR:-$root/../shared}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

zcat "$root/data/frequency/forms.tsv.gz" | sort -t$'\t' -k2,2gr >"$work/ranked"
head -n 10000 "$work/ranked" | cut -f1 >"$work/common"
grep -v '^#' "$root/tests/data/misspellings.tsv" | cut -f1 >"$work/typed"
for set in "$shared"/testdata/misspellings/spellrueval-{test,train}.tsv; do
  [ -f "$set" ] && cut -f1 "$set" >>"$work/typed"
done
sort -u -o "$work/typed" "$work/typed"

status=0
for words in common typed; do
  for command in "lookup" "lookup --json" "suggest" "suggest --json"; do
    for side in old new; do
      program=${!side}
      # A few hundred words a run: the same runs on both sides.
      : >"$work/$side.out"
      xargs -d '\n' -n 500 sh -c 'exec "$0" "$@" 2>&1; echo "status $?"' "$program" \
        ${command} --db "$db" <"$work/$words" >>"$work/$side.out" || true
    done
    if cmp -s "$work/old.out" "$work/new.out"; then
      echo "same: $command on $(wc -l <"$work/$words") words ($words), $(wc -c <"$work/new.out") bytes"
    else
      echo "DIFFERENT: $command on $words" >&2
      diff "$work/old.out" "$work/new.out" | head -n 20 >&2
      status=1
    fi
  done
done
exit $status
