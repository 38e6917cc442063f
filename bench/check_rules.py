#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The figures the limits of the check's rules (check::CheckRules) were chosen by, on the
training halves only (never the test halves) and on the prose sample.

1. Known words taken for slips: for each price of a slip and floor of frequency, how many of
   the training misspellings that the dictionary holds are caught (and mended right), and how
   many words of the prose are reported for nothing.
2. The split of run-together words: the sentence F1 of the training sentences for each limit.

    check_rules.py BUILD_DIR
"""
import collections
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import sentence_score  # noqa: E402
from check_figures import DATA, PROSE  # noqa: E402


def facts(tool, words):
    out = subprocess.run([tool], input="\n".join(words).encode() + b"\n",
                         stdout=subprocess.PIPE).stdout.decode()
    table = {}
    for line in out.splitlines():
        f = line.split("\t")
        near = [(w, int(c), float(i)) for w, c, i in (x.rsplit("/", 2) for x in f[4:])]
        table[f[0]] = (f[1] == "1", f[2] == "1", float(f[3]), near)
    return table


def same_but_yo(a, b):
    return a.replace("ё", "е") == b.replace("ё", "е")


def reflexive(a, b):
    return (a.endswith("тся") and b.endswith("ться")) or (a.endswith("ться") and b.endswith("тся"))


def likelier(word, fact, cost, floor):
    """The rule of check::Checker::likelier() over the facts of `word`."""
    known, _, own, near = fact
    if not known or own > 0 or "-" in word:
        return None
    best, best_ipm = None, floor
    for w, c, ipm in near:
        if c <= cost and ipm >= best_ipm and not same_but_yo(w, word) and not reflexive(w, word):
            best, best_ipm = w, ipm
    return best


def main():
    build = sys.argv[1]
    if not os.path.isdir(DATA) or not os.path.isdir(PROSE):
        print(f"skipped: no misspellings or prose under {os.path.dirname(os.path.dirname(DATA))}"
              " (TARVEL_SHARED_DIR names the shared data)")
        return
    pairs = [l.rstrip("\n").split("\t")[:2]
             for l in open(os.path.join(DATA, "spellrueval-train.tsv"), encoding="utf-8")]
    counts = collections.Counter()
    for name in sorted(os.listdir(PROSE)):
        if name.endswith(".txt"):
            text = open(os.path.join(PROSE, name), encoding="utf-8").read()
            text = text.replace("\u0301", "").replace("\u00ad", "")
            counts.update(w.lower() for w in re.findall(r"[а-яёА-ЯЁ]+(?:-[а-яёА-ЯЁ]+)*", text))
    tool = os.path.join(build, "bin", "check_facts")
    train = facts(tool, [w for w, _ in pairs])
    prose = facts(tool, list(counts))
    gold = {w: g.replace("ё", "е") for w, g in pairs}
    known = [w for w in train if train[w][0] and not train[w][1]]
    print(f"== known words taken for slips: {len(known)} training misspellings the dictionary "
          f"holds, {sum(counts[w] for w in prose if prose[w][0])} known words of prose")
    for cost in (19, 25, 30, 36):
        for floor in (0.3, 1.0):
            caught = [w for w in known if likelier(w, train[w], cost, floor)]
            right = [w for w in caught if same_but_yo(likelier(w, train[w], cost, floor), gold[w])]
            alarms = [w for w in prose if not prose[w][1] and likelier(w, prose[w], cost, floor)]
            print(f"slip up to {cost}, word at least {floor} ipm: {len(caught)} caught, "
                  f"{len(right)} right; {sum(counts[w] for w in alarms)} words of prose reported")
    print("== split of run-together words: sentence F1 of the training sentences")
    sentences = [l.rstrip("\n").split("\t")[:2] for l in
                 open(os.path.join(DATA, "spellrueval-sentences-train.tsv"), encoding="utf-8")]
    source = "\n".join(s for s, _ in sentences) + "\n"
    for split in (0, 3, 30, 100, 300, 1000):
        out = subprocess.run([os.path.join(build, "bin", "check_rules_try"), str(split)],
                             input=source.encode(), stdout=subprocess.PIPE).stdout.decode()
        p, r, f1 = sentence_score.score(
            (s, g, c) for (s, g), c in zip(sentences, out.split("\n")))
        print(f"split first at {split} ipm: precision {p:.3f} recall {r:.3f} F1 {f1:.3f}")


if __name__ == "__main__":
    main()
