#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Whether the commonest word forms are shown, with a stress, in the entry they resolve to.

    bench/form_stress.py TARVEL_QUERY DICTIONARY.sqlite [FORMS.tsv.gz]

Takes the 10,000 commonest forms of two vowels or more of the frequency table
(data/frequency/forms.tsv.gz, by instances per million, ties in byte order; the table writes е
for ё), looks each up with `tarvel-query lookup --json` and reads the entry of its first
reading. A form is shown when a word of that entry is the form (case aside, ё read as е), and
shown with a stress when one such word carries a stress mark or ё. Prints the share of the
resolved forms shown with a stress (goal at least 99.8%) and the share shown at all (goal
100%), each with the ratio of the goal to it, then the commonest forms that miss.
"""

import gzip
import json
import os
import re
import subprocess
import sys

COMMONEST = 10000
GOAL_STRESS = 0.998
GOAL_SHOWN = 1.0
MARK = "\u0301"
VOWELS = set("аеёиоуыэюя")
WORD = re.compile("[А-Яа-яЁё\u0301-]+")


def commonest(path):
    rows = []
    with gzip.open(path, "rt", encoding="utf-8") as f:
        for line in f:
            form, ipm = line.rstrip("\n").split("\t")
            if sum(c in VOWELS for c in form) >= 2:
                rows.append((-float(ipm), form.encode(), form))
    rows.sort()
    return [r[2] for r in rows[:COMMONEST]]


def main():
    query, db = sys.argv[1], sys.argv[2]
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    forms = commonest(sys.argv[3] if len(sys.argv) > 3 else
                      os.path.join(root, "data/frequency/forms.tsv.gz"))
    out = subprocess.run([query, "lookup", "--db", db, "--json", "-"],
                         input="\n".join(forms) + "\n", capture_output=True, text=True).stdout
    answers = [json.loads(line) for line in out.splitlines()]
    assert len(answers) == len(forms)
    resolved = stressed = shown = 0
    unstressed, unshown = [], []
    for form, a in zip(forms, answers):
        if a["via"] not in ("headword", "form") or not a["entry"]:
            continue
        resolved += 1
        words = [w for w in WORD.findall(a["entry"])
                 if w.replace(MARK, "").lower().replace("ё", "е") == form]
        if not words:
            unshown.append(f"{form} ({a['headword']})")
            continue
        shown += 1
        if any(MARK in w or "ё" in w.lower() for w in words):
            stressed += 1
        else:
            unstressed.append(f"{form} ({a['headword']})")
    s = stressed / resolved
    w = shown / resolved
    print(f"form stress     {100 * s:5.2f}%  ratio {GOAL_STRESS / s:.4f} (goal at least "
          f"{100 * GOAL_STRESS:.1f}%: {stressed} of {resolved} resolved forms of the {len(forms)} "
          f"commonest of two vowels or more shown with a stress in their first reading's entry)")
    print(f"forms shown     {100 * w:5.2f}%  ratio {GOAL_SHOWN / w:.4f} (goal 100%: {shown} of "
          f"{resolved} in the entry they resolve to)")
    print("  without a stress:", ", ".join(unstressed[:60]))
    print("  not in their entry:", ", ".join(unshown[:60]))


if __name__ == "__main__":
    main()
