#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Draws the running text on which the readings are judged.

    bench/draw_readings.py PROSE_DIR > tokens.tsv
    bench/draw_readings.py --fresh PROSE_DIR > tokens.tsv

Thirty-three runs of ten consecutive words, each run at a place drawn with a fixed seed from
the eight works of PROSE_DIR (../shared/third_party/ruslit-sample), a work chosen with weight
by its length. A word is a run of Cyrillic letters, with hyphens inside. Prints, a line a word:
the work, the word's number in it, the word, and the words around it for the judging. The
judged copy is bench/data/readings.tsv, which adds the headword meant.

With --fresh, thirty runs drawn with another seed, none of them touching a run of the first
sample: the words the ranking was never tuned on, judged in bench/data/readings-fresh.tsv.
"""

import os
import random
import re
import sys

WORD = re.compile(r"[А-Яа-яЁё]+(?:-[А-Яа-яЁё]+)*")


def runs(works, sizes, words, seed, count, taken=()):
    """`count` places of ten words, none within ten words of one in `taken`."""
    rng = random.Random(seed)
    out = []
    while len(out) < count:
        w = rng.choices(works, weights=sizes)[0]
        at = rng.randrange(len(words[w]) - 10)
        if any(t == w and abs(a - at) < 10 for t, a in taken):
            continue
        out.append((w, at))
    return out


def main():
    fresh = sys.argv[1] == "--fresh"
    root = sys.argv[2 if fresh else 1]
    works = sorted(f for f in os.listdir(root) if f.endswith(".txt"))
    words = {}
    for w in works:
        with open(os.path.join(root, w), encoding="utf-8") as f:
            words[w] = WORD.findall(f.read())
    sizes = [len(words[w]) for w in works]
    first = runs(works, sizes, words, 34, 33)
    for w, at in runs(works, sizes, words, 3434, 30, first) if fresh else first:
        for i in range(at, at + 10):
            context = " ".join(words[w][max(0, i - 6) : i + 5])
            print(f"{w}\t{i}\t{words[w][i]}\t{context}")


if __name__ == "__main__":
    main()
