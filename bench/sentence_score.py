#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Scores corrected sentences against gold corrections, as the SpellRuEval organisers did.

Each sentence's words (case, ё/е and punctuation aside) are aligned with its gold correction
and with the corrector's output by a word-level edit distance (substitution 1.9, insertion
and deletion 1). A correction is a run of source words with what stands in their place,
between two words that align unchanged; one of the corrector's counts when a gold correction
covers the same source words with the same words. Prints precision, recall and F1.

    sentence_score.py GOLD.tsv CORRECTED.txt     GOLD: source<TAB>gold a line; CORRECTED: one
                                                 corrected sentence a line, in the same order
"""
import re
import sys

SUBSTITUTION = 1.9
INDEL = 1.0
_WORD = re.compile(r"[0-9A-Za-zА-Яа-яЁё\u0300-\u036f]+(?:[-'][0-9A-Za-zА-Яа-яЁё]+)*")


def words(sentence):
    return [w.lower().replace("ё", "е").replace("\u0301", "") for w in _WORD.findall(sentence)]


def corrections(source, target):
    """The corrections that make `target` of `source` (lists of words): a set of
    (first source word, past the last, target words as a tuple)."""
    n, m = len(source), len(target)
    cost = [[0.0] * (m + 1) for _ in range(n + 1)]
    for i in range(1, n + 1):
        cost[i][0] = i * INDEL
    for j in range(1, m + 1):
        cost[0][j] = j * INDEL
    for i in range(1, n + 1):
        for j in range(1, m + 1):
            same = source[i - 1] == target[j - 1]
            cost[i][j] = min(cost[i - 1][j - 1] + (0 if same else SUBSTITUTION),
                             cost[i - 1][j] + INDEL, cost[i][j - 1] + INDEL)
    # Back from the end: runs of changed steps between unchanged words.
    out = set()
    i, j = n, m
    end = None  # (i, j) where the current run of changes ends
    while i > 0 or j > 0:
        if i > 0 and j > 0 and source[i - 1] == target[j - 1] and \
                abs(cost[i][j] - cost[i - 1][j - 1]) < 1e-9:
            if end:
                out.add((i, end[0], tuple(target[j:end[1]])))
                end = None
            i, j = i - 1, j - 1
            continue
        if end is None:
            end = (i, j)
        if i > 0 and j > 0 and abs(cost[i][j] - cost[i - 1][j - 1] - SUBSTITUTION) < 1e-9:
            i, j = i - 1, j - 1
        elif i > 0 and abs(cost[i][j] - cost[i - 1][j] - INDEL) < 1e-9:
            i -= 1
        else:
            j -= 1
    if end:
        out.add((0, end[0], tuple(target[:end[1]])))
    return out


def score(triples):
    """Precision, recall and F1 over (source, gold, corrected) sentences."""
    right = found = wanted = 0
    for source, gold, corrected in triples:
        src = words(source)
        want = corrections(src, words(gold))
        got = corrections(src, words(corrected))
        right += len(want & got)
        found += len(got)
        wanted += len(want)
    precision = right / found if found else 0.0
    recall = right / wanted if wanted else 0.0
    f1 = 2 * precision * recall / (precision + recall) if precision + recall else 0.0
    return precision, recall, f1


def main(argv):
    if len(argv) != 3:
        sys.exit(__doc__)
    with open(argv[1], encoding="utf-8") as f:
        pairs = [line.rstrip("\n").split("\t")[:2] for line in f if line.strip()]
    with open(argv[2], encoding="utf-8") as f:
        corrected = [line.rstrip("\n") for line in f]
    if len(corrected) != len(pairs):
        sys.exit(f"{argv[2]}: {len(corrected)} sentences, {argv[1]} has {len(pairs)}")
    p, r, f1 = score((s, g, c) for (s, g), c in zip(pairs, corrected))
    print(f"precision {p:.3f} recall {r:.3f} F1 {f1:.3f}")


if __name__ == "__main__":
    main(sys.argv)
