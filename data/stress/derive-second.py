#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Derives the second stress table from the Russian word list of Debian's festvox-ru.

    sudo apt-get install festvox-ru
    data/stress/derive-second.py \\
        /usr/share/festival/voices/russian/msu_ru_nsh_clunits/dict/msu_ru_nsh_dict.scm \\
        data/stress/stress.tsv.xz | xz -9 > data/stress/second.tsv.xz

Each line of the word list is ("WORD" CLASS (N)): N is the number of the stressed vowel of
WORD, 0 for none. Kept are only the forms the first table (stress.tsv.xz, the Giella
morphology) does not hold: forms of Russian letters and hyphens, of two vowels or more, without
ё, with a stressed vowel, and with one stress over all their lines (a form listed with two
stresses is a homograph the list cannot tell apart). Prints the table: a comment line naming
the source, its licence and its notice, then FORM TAB VOWEL lines in code point order.
"""

import lzma
import re
import sys

LINE = re.compile(r'^\("([^"]*)" \S+ \((\d+)\)\)$')
FORM = re.compile(r"^[а-я]+(?:-[а-я]+)*$")
VOWELS = set("аеёиоуыэюя")
MARK = "\u0301"


def first_table(path):
    """The written forms of the first table (front-coded spellings, marks taken out)."""
    forms = set()
    previous = ""
    with lzma.open(path, "rt", encoding="utf-8") as f:
        for line in f:
            if line.startswith("#"):
                continue
            fields = line.rstrip("\n").split("\t")
            spelling = previous[: int(fields[0])] + fields[1]
            previous = spelling
            forms.add(spelling.replace(MARK, ""))
    return forms


def main():
    words, giella = sys.argv[1], sys.argv[2]
    known = first_table(giella)
    stresses = {}
    with open(words, encoding="utf-8") as f:
        for line in f:
            m = LINE.match(line.strip())
            if not m:
                continue
            form, vowel = m.group(1), int(m.group(2))
            stresses.setdefault(form, set()).add(vowel)
    print("# Stress of Russian word forms the first table lacks, derived from the word list "
          "msu_ru_nsh_dict.scm of festvox-ru 0.5 (Debian package festvox-ru 0.5+dfsg-6), "
          "Copyright (c) 2005 Nickolay V. Shmyrev, All Rights Reserved, licensed under a "
          "BSD-like licence whose notice is kept in data/stress/SOURCE.md. Modified: only "
          "the forms the Giella table lacks are kept, as FORM TAB VOWEL.")
    for form in sorted(stresses):
        vowels = stresses[form]
        if (len(vowels) != 1 or 0 in vowels or not FORM.match(form) or "ё" in form
                or sum(c in VOWELS for c in form) < 2 or form in known):
            continue
        (vowel,) = vowels
        if vowel > sum(c in VOWELS for c in form):
            continue
        print(f"{form}\t{vowel}")


if __name__ == "__main__":
    main()
