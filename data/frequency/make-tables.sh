#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the two frequency tables of this folder from Serge Sharoff's frequency lists of modern
# Russian: lemmas.num ("rank ipm lemma pos") and word-forms.num ("rank ipm form"), as the Giella
# project keeps them in giellalt/lang-rus under
# src/fst/morphology/incoming/ulp2018/weights/lists/sharoff_freq_lst/ (see SOURCE.md).
#
#   data/frequency/make-tables.sh FOLDER_OF_THE_LISTS
#
# Writes lemmas.tsv.gz ("lemma TAB pos TAB ipm") and forms.tsv.gz ("form TAB ipm") beside this
# script: the figures only, in byte order, gzip without a name or time so that the same lists
# give the same bytes. Nothing reads the lists at build or run time; the build reads these.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
lists=${1:?usage: make-tables.sh FOLDER_WITH_lemmas.num_AND_word-forms.num}
export LC_ALL=C
for f in lemmas.num word-forms.num; do
  [ -f "$lists/$f" ] || { echo "make-tables.sh: $lists/$f is missing" >&2; exit 1; }
done
# Lines end in LF or CR LF; a form may carry a trailing blank.
tr -d '\r' <"$lists/lemmas.num" |
  awk 'NF == 4 && $2 + 0 > 0 { printf "%s\t%s\t%s\n", $3, $4, $2 }' | sort -u |
  gzip -9n >"$here/lemmas.tsv.gz"
tr -d '\r' <"$lists/word-forms.num" |
  awk 'NF == 3 && $2 + 0 > 0 { printf "%s\t%s\n", $3, $2 }' | sort -u |
  gzip -9n >"$here/forms.tsv.gz"
echo "lemmas: $(zcat "$here/lemmas.tsv.gz" | wc -l), forms: $(zcat "$here/forms.tsv.gz" | wc -l)"
