#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Makes the misspelt words of the suggestion quality benchmark (tests/data/misspellings.tsv).

The dictionary data carry no word frequencies, so "common" is measured on the Russian text at
hand: the message catalogues of the installed programs (/usr/share/locale/ru/LC_MESSAGES/*.mo).
The 2,000 headwords of four letters or more that occur most often there (ties alphabetically)
are the words meant; each is misspelt once, with one edit (two thirds of the set) or two, by
the rules the suggestions know: the common slips (е/и, о/а, a missing or extra ь or ъ, -тся
for -ться, a doubled consonant made single or a single one doubled, a neighbouring key of the
ЙЦУКЕН layout) in three edits out of four, and plain edits (a letter inserted, deleted,
replaced, or two neighbours swapped) in the rest. A misspelling that is itself a headword is
tried again. The same seed and inputs give the same file.

usage: make_misspellings.py DICTIONARY.sqlite OUT.tsv [--seed N] [--count N]
"""
import argparse
import collections
import glob
import random
import re
import sqlite3

VOLUMES_SQL = "SELECT name FROM sqlite_schema WHERE type = 'table'"
ROWS = ["йцукенгшщзхъ", "фывапролджэ", "ячсмитьбю"]
CONSONANTS = set("бвгджзклмнпрстфхцчшщ")
LETTERS = "абвгдеёжзийклмнопрстуфхцчшщъыьэюя"


def neighbours():
    pairs = collections.defaultdict(set)
    for r, row in enumerate(ROWS):
        for i, c in enumerate(row):
            if i + 1 < len(row):
                pairs[c].add(row[i + 1]); pairs[row[i + 1]].add(c)
            if r:
                for j in (i, i + 1):
                    if j < len(ROWS[r - 1]):
                        pairs[c].add(ROWS[r - 1][j]); pairs[ROWS[r - 1][j]].add(c)
    return pairs


NEIGHBOURS = neighbours()
SOUNDS = {"е": "и", "и": "е", "о": "а", "а": "о"}


def slip(word, rnd):
    """One common slip, or None when the word offers none of the kind drawn."""
    kinds = ["sound", "sound", "key", "sign", "double"]
    rnd.shuffle(kinds)
    for kind in kinds:
        if kind == "sound":
            spots = [i for i, c in enumerate(word) if c in SOUNDS]
            if spots:
                i = rnd.choice(spots)
                return word[:i] + SOUNDS[word[i]] + word[i + 1:]
        elif kind == "key":
            spots = [i for i, c in enumerate(word) if c in NEIGHBOURS]
            if spots:
                i = rnd.choice(spots)
                return word[:i] + rnd.choice(sorted(NEIGHBOURS[word[i]])) + word[i + 1:]
        elif kind == "sign":
            if word.endswith("ться"):
                return word[:-4] + "тся"
            if word.endswith("тся"):
                return word[:-3] + "ться"
            spots = [i for i, c in enumerate(word) if c in "ьъ"]
            if spots:
                i = rnd.choice(spots)
                return word[:i] + word[i + 1:]
            i = rnd.choice([i for i in range(1, len(word)) if word[i - 1] in CONSONANTS] or [0])
            if i:
                return word[:i] + "ь" + word[i:]
        elif kind == "double":
            spots = [i for i in range(1, len(word)) if word[i] == word[i - 1] and word[i] in CONSONANTS]
            if spots:
                i = rnd.choice(spots)
                return word[:i] + word[i + 1:]
            spots = [i for i, c in enumerate(word) if c in CONSONANTS]
            if spots:
                i = rnd.choice(spots)
                return word[:i] + word[i] + word[i:]
    return None


def edit(word, rnd):
    kind = rnd.choice(["insert", "delete", "replace", "swap"])
    i = rnd.randrange(len(word))
    if kind == "insert":
        return word[:i] + rnd.choice(LETTERS) + word[i:]
    if kind == "delete":
        return word[:i] + word[i + 1:]
    if kind == "replace":
        return word[:i] + rnd.choice(LETTERS.replace(word[i], "")) + word[i + 1:]
    if i + 1 < len(word) and word[i] != word[i + 1]:
        return word[:i] + word[i + 1] + word[i] + word[i + 2:]
    return word[:i] + word[i + 1:]


def headwords(path):
    db = sqlite3.connect(f"file:{path}?mode=ro", uri=True)
    # The volumes: not the tables beside them, nor the headwords no volume can hold.
    names = [n for (n,) in db.execute(VOLUMES_SQL)
             if n not in ("about", "form_index", "headword_index", "unrouted")]
    words = set()
    for n in names:
        try:
            words.update(w for (w,) in db.execute(f'SELECT ogl FROM "{n}"') if w)
        except sqlite3.Error:
            pass
    return words


def common_words():
    counts = collections.Counter()
    for f in sorted(glob.glob("/usr/share/locale/ru/LC_MESSAGES/*.mo")):
        text = open(f, "rb").read().decode("utf-8", "ignore")
        counts.update(w.lower() for w in re.findall("[А-Яа-яЁё]+", text))
    return counts


def main():
    p = argparse.ArgumentParser()
    p.add_argument("dictionary")
    p.add_argument("out")
    p.add_argument("--seed", type=int, default=20261215)
    p.add_argument("--count", type=int, default=400)
    a = p.parse_args()
    known = headwords(a.dictionary)
    lower = {w.lower() for w in known}
    counts = common_words()
    common = sorted((w for w in counts if w in known and len(w) >= 4), key=lambda w: (-counts[w], w))[:2000]
    rnd = random.Random(a.seed)
    chosen = rnd.sample(common, min(a.count, len(common)))
    lines = []
    for word in chosen:
        for _ in range(20):
            typed = word
            for _ in range(1 if rnd.random() < 2 / 3 else 2):
                changed = slip(typed, rnd) if rnd.random() < 0.75 else edit(typed, rnd)
                typed = changed or edit(typed, rnd)
            if typed != word and typed not in lower:
                lines.append(f"{typed}\t{word}")
                break
    with open(a.out, "w", encoding="utf-8") as out:
        out.write(f"# seed: {a.seed}\n")
        out.write(f"# made by bench/make_misspellings.py from the {len(common)} commonest headwords "
                  "of four letters or more (by their counts in /usr/share/locale/ru/LC_MESSAGES/*.mo)\n")
        out.write("# typed<TAB>meant\n")
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
