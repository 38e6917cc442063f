#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Draws the running text on which the readings are judged.

    bench/draw_readings.py PROSE_DIR > tokens.tsv

Thirty-three runs of ten consecutive words, each run at a place drawn with a fixed seed from
the eight works of PROSE_DIR (../shared/third_party/ruslit-sample), a work chosen with weight
by its length. A word is a run of Cyrillic letters, with hyphens inside. Prints, a line a word:
the work, the word's number in it, the word, and the words around it for the judging. The
judged copy is bench/data/readings.tsv, which adds the headword meant.
"""

import os
import random
import re
import sys

WORD = re.compile(r"[А-Яа-яЁё]+(?:-[А-Яа-яЁё]+)*")


def main():
    root = sys.argv[1]
    works = sorted(f for f in os.listdir(root) if f.endswith(".txt"))
    words = {}
    for w in works:
        with open(os.path.join(root, w), encoding="utf-8") as f:
            words[w] = WORD.findall(f.read())
    rng = random.Random(34)
    sizes = [len(words[w]) for w in works]
    for _ in range(33):
        w = rng.choices(works, weights=sizes)[0]
        at = rng.randrange(len(words[w]) - 10)
        for i in range(at, at + 10):
            context = " ".join(words[w][max(0, i - 6) : i + 5])
            print(f"{w}\t{i}\t{words[w][i]}\t{context}")


if __name__ == "__main__":
    main()
