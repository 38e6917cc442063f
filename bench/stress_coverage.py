#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""How many of the commonest headwords carry a stress mark.

    bench/stress_coverage.py DICTIONARY.sqlite [LEMMAS.tsv.gz]

Takes the 10,000 commonest lemmas of the frequency table (data/frequency/lemmas.tsv.gz, by
instances per million, ties in byte order), finds each among the headwords of the dictionary
(regardless of case: the list writes proper nouns small), and counts those of two vowels or more
without ё whose entry shows the headword with a stress mark on the first line of one of its
lexemes. The list writes е for ё, so a lemma whose row in the dictionary is the е-spelling of
ё-words ("еще", "см. ещё") is a word with ё and is not counted. Lemmas that are no headword of
the dictionary are told apart, as are headwords of fewer than two vowels, which take no mark.
Prints the share with its goal (at least 95%) and the ratio of the goal to it, which is above 1
when the goal is missed, then the commonest lemmas that have no mark.
"""

import gzip
import os
import sqlite3
import sys

GOAL = 0.95
COMMONEST = 10000
MARK = "\u0301"
VOWELS = set("аеёиоуыэюя")


def commonest(path):
    rows = []
    with gzip.open(path, "rt", encoding="utf-8") as f:
        for line in f:
            lemma, pos, ipm = line.rstrip("\n").split("\t")
            rows.append((-float(ipm), lemma.encode(), pos.encode(), lemma))
    rows.sort()
    lemmas = []
    seen = set()
    for row in rows[:COMMONEST]:
        if row[3] not in seen:
            seen.add(row[3])
            lemmas.append(row[3])
    return lemmas


def entries(path):
    """Each headword, small, with the entry texts of the rows spelled so."""
    db = sqlite3.connect(f"file:{path}?mode=ro", uri=True)
    volumes = [
        name
        for (name,) in db.execute("SELECT name FROM sqlite_schema WHERE type = 'table'")
        if any(c[1] == "ogl" for c in db.execute(f'PRAGMA table_info("{name}")'))
    ]
    found = {}
    for v in volumes:
        for ogl, baza in db.execute(f'SELECT ogl, baza FROM "{v}"'):
            if ogl is not None:
                found.setdefault(ogl.lower(), []).append(baza or "")
    return found


def marked(entry):
    # The first line of each lexeme: "HEADWORD — labels", lexemes apart by an empty line.
    for block in entry.split("\n\n"):
        head = block.split("\n", 1)[0].split(" — ", 1)[0]
        if MARK in head:
            return True
    return False


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    if len(sys.argv) not in (2, 3):
        sys.exit("usage: stress_coverage.py DICTIONARY.sqlite [LEMMAS.tsv.gz]")
    lemmas = commonest(
        sys.argv[2] if len(sys.argv) == 3 else os.path.join(root, "data/frequency/lemmas.tsv.gz")
    )
    found = entries(sys.argv[1])
    counted = covered = absent = yo = short = 0
    missed = []
    for lemma in lemmas:
        texts = found.get(lemma)
        if texts is None:
            absent += 1
            continue
        if all(t.startswith("см. ") for t in texts):
            yo += 1
            continue
        if sum(c in VOWELS for c in lemma) < 2:
            short += 1
            continue
        counted += 1
        if any(marked(t) for t in texts):
            covered += 1
        else:
            missed.append(lemma)
    share = covered / counted if counted else 0.0
    # As every figure of bench/run: a ratio above 1 misses the goal.
    ratio = GOAL / share if share else float("inf")
    print(
        f"stress coverage {100 * share:6.1f} %      ratio {ratio:.2f} (goal at least 95 %: "
        f"{covered} of {counted} headwords of two vowels or more without ё among the "
        f"{len(lemmas)} commonest lemmas; besides them {absent} lemmas are no headword, "
        f"{yo} are written with ё, {short} have one vowel or none)"
    )
    print(f"commonest without a mark: {', '.join(missed[:40])}")


if __name__ == "__main__":
    main()
