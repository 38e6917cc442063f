#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the stress table of this folder (stress.tsv.xz) from the Russian morphology of the
# Giella project, compiled with Debian's hfst. A developer's tool: the build and the tests read
# the committed table and never run this.
#
#   sudo apt-get install hfst
#   git clone https://github.com/giellalt/lang-rus
#   git -C lang-rus checkout b0f338dfa221d260102735e0af63d04f670504fa
#   data/stress/make-table.sh lang-rus
#
# A copy that is not a git checkout names its commit as the second operand:
#   data/stress/make-table.sh FOLDER COMMIT
#
# It reads src/fst/morphology/root.lexc, affixes/*.lexc, stems/*.lexc (not stems/wverbs.lexc)
# and phonology.twolc, and leaves out of the numerals the lexicons of digits and of compound
# numerals of a thousand and more (двухсоттысячный...), whose forms run into the billions and
# which no dictionary lists. hfst compiles the lexicons and the phonology (about 3 minutes on
# two cores) into .cache/giella-rus/ of the project, where a later run with the same sources
# takes them as they are; derive-table.py then lists every path of the generator and writes the
# table (about 5 minutes more). The same sources give the same bytes.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
source_dir=${1:?usage: make-table.sh GIELLA_LANG_RUS_FOLDER [COMMIT]}
morphology=$source_dir/src/fst/morphology
export LC_ALL=C

for tool in hfst-lexc hfst-twolc hfst-compose-intersect hfst-fst2txt python3 xz; do
  command -v "$tool" >/dev/null || {
    echo "make-table.sh: $tool is missing (sudo apt-get install hfst python3 xz-utils)" >&2
    exit 1
  }
done
[ -f "$morphology/root.lexc" ] && [ -f "$morphology/phonology.twolc" ] || {
  echo "make-table.sh: $morphology holds no root.lexc and phonology.twolc" >&2
  exit 1
}
commit=${2:-$(git -C "$source_dir" rev-parse HEAD 2>/dev/null || true)}
[[ $commit =~ ^[0-9a-f]{40}$ ]] || {
  echo "make-table.sh: $source_dir is not a git checkout: name its commit (40 hex digits)" >&2
  exit 1
}

cache=$root/.cache/giella-rus
mkdir -p "$cache"
lexicons=("$morphology/root.lexc")
while IFS= read -r f; do
  lexicons+=("$f")
done < <(find "$morphology/affixes" "$morphology/stems" -maxdepth 1 -name '*.lexc' \
  ! -name wverbs.lexc | sort)

# One lexc file, with the lines of LEXICON Numeral that lead into digits and into compound
# numerals of thousands and millions taken out.
cat "${lexicons[@]}" | awk '
  /^LEXICON[ \t]/ { numeral = ($2 == "Numeral") }
  numeral && /^[ \t]*(№:№[ \t]+)?(num_simple|num_ones|num_tens|num_hundreds)[ \t]*;/ { next }
  numeral && /^[ \t]*compound_num_[a-z_]*(thousands|millions)[ \t]*;/ { next }
  { print }' >"$cache/rus.lexc.new"

sources=$( (cat "$cache/rus.lexc.new" "$morphology/phonology.twolc"; hfst-lexc --version | head -n 1) |
  sha256sum | cut -d' ' -f1)
if [ -f "$cache/generator.att" ] && [ "$(cat "$cache/sources" 2>/dev/null)" = "$sources" ]; then
  echo "compiled generator: $cache (same sources)"
else
  rm -f "$cache/sources"
  mv "$cache/rus.lexc.new" "$cache/rus.lexc"
  echo "compiling the lexicons and the phonology with hfst (a few minutes)"
  hfst-lexc -q -o "$cache/lexicon.hfst" "$cache/rus.lexc"
  hfst-twolc -q -R -o "$cache/phonology.hfst" "$morphology/phonology.twolc"
  hfst-compose-intersect -1 "$cache/lexicon.hfst" -2 "$cache/phonology.hfst" \
    -o "$cache/generator.hfst"
  hfst-fst2txt "$cache/generator.hfst" >"$cache/generator.att"
  echo "$sources" >"$cache/sources"
fi
rm -f "$cache/rus.lexc.new"

echo "deriving the table (a few minutes)"
python3 "$here/derive-table.py" "$cache/generator.att" "$commit" >"$cache/stress.tsv"
xz -9 -T1 --stdout "$cache/stress.tsv" >"$here/stress.tsv.xz.part"
mv "$here/stress.tsv.xz.part" "$here/stress.tsv.xz"
echo "stress.tsv.xz: $(stat -c %s "$here/stress.tsv.xz") bytes, $(($(wc -l <"$cache/stress.tsv") - 1)) lines"
