#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Derives the stress table from the compiled Giella generator of Russian.

    derive-table.py GENERATOR.att COMMIT > stress.tsv

GENERATOR.att is the generator (analysis -> word form) as `hfst-fst2txt` prints it; make-table.sh
compiles it and calls this. Every path of the transducer is one analysis ("берег+N+Msc+Inan+Sg+Gen")
with its written form, whose stressed vowel carries U+0301 ("бе́рег>а"). What is kept of a path is
the fact of the data: which vowel of that written form is stressed, and under which analyses.

Left out, so that no mark is ever a guess:
  - analyses tagged +Err/... (non-standard forms) or +Use/NG (forms the data does not generate);
  - multi-word analyses (a space or "#" in them) and forms with anything but Russian letters and
    hyphens;
  - forms of fewer than two vowels (they take no mark);
  - analyses whose form marks no vowel and has no ё (the data knows no stress there), and those
    that mark two vowels with the primary stress (the data contradicts itself: кую́ is written
    ку́ю́ in some verbs).
Secondary stress (U+0300) is dropped; a mark on ё is dropped, as ё is always stressed.

The table, UTF-8, sorted by the written form (lower case, code point order) and then by the
spelling; each line is front-coded against the spelling on the line before it:

    SHARED TAB REST [TAB ANALYSIS ANALYSIS ...]

SHARED is how many characters (code points) the spelling shares with the start of the spelling
on the line before, REST the rest of it. A written form on which every kept analysis agrees has
one line and no analyses: its one stressed spelling. A written form whose analyses disagree has a
line for each spelling, with the analyses (lemma and tags, as the data writes them) that give it;
a spelling without a mark there is a stress on ё. Lines starting with "#" are comments.
"""

import os
import subprocess
import sys

ACUTE = "\u0301"
GRAVE = "\u0300"
VOWELS = set("аеёиоуыэюя")
LETTERS = set("абвгдеёжзийклмнопрстуфхцчшщъыьэюя-")
EPSILON = "@0@"


def read_transducer(path):
    arcs = {}
    final = set()
    with open(path, encoding="utf-8") as f:
        for line in f:
            p = line.rstrip("\n").split("\t")
            if len(p) < 4:
                final.add(int(p[0]))
                continue
            i = "" if p[2] == EPSILON else p[2]
            o = "" if p[3] == EPSILON else p[3]
            arcs.setdefault(int(p[0]), []).append((int(p[1]), i, o))
    return arcs, final


def paths(arcs, final):
    """Every path from state 0 to a final state that passes no state twice, as (input, output).

    The lexicons the tool keeps have no cycles; a path that would go round one is not followed.
    """
    on_path = {0}
    stack = [(0, iter(arcs.get(0, ())))]
    ins, outs = [], []
    while stack:
        state, it = stack[-1]
        arc = next(it, None)
        if arc is None:
            stack.pop()
            on_path.discard(state)
            if stack:
                ins.pop()
                outs.pop()
            continue
        target, i, o = arc
        if target in on_path:
            continue
        ins.append(i)
        outs.append(o)
        if target in final:
            yield "".join(ins), "".join(outs)
        on_path.add(target)
        stack.append((target, iter(arcs.get(target, ()))))


def stressed(analysis, surface):
    """(written form, spelling) of one path, or None when it gives no stress."""
    if "+Err/" in analysis or "+Use/NG" in analysis or "#" in analysis or "@" in analysis:
        return None
    surface = surface.replace(">", "").replace("<", "").replace(GRAVE, "").lower()
    plain = surface.replace(ACUTE, "")
    if not plain or any(c not in LETTERS for c in plain):
        return None
    if sum(c in VOWELS for c in plain) < 2:
        return None
    out = []
    marks = 0
    for c in surface:
        if c == ACUTE:
            if not out or out[-1] not in VOWELS:
                return None
            if out[-1] == "ё":
                continue
            marks += 1
        out.append(c)
    if marks > 1 or (marks == 0 and "ё" not in plain):
        return None
    return plain, "".join(out)


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: derive-table.py GENERATOR.att COMMIT > stress.tsv")
    arcs, final = read_transducer(sys.argv[1])
    # Sorted outside, in byte order: UTF-8 bytes sort as code points, and the tab after the
    # written form keeps each form's lines together, shorter forms first.
    sorter = subprocess.Popen(
        ["sort", "-u"],
        stdin=subprocess.PIPE,
        stdout=subprocess.PIPE,
        env=dict(os.environ, LC_ALL="C"),
        encoding="utf-8",
    )
    kept = 0
    for analysis, surface in paths(arcs, final):
        fact = stressed(analysis, surface)
        if fact:
            sorter.stdin.write(f"{fact[0]}\t{fact[1]}\t{analysis}\n")
            kept += 1
    sorter.stdin.close()

    out = sys.stdout
    # The build names the source and its commit in the dictionary's notice from this line.
    out.write(
        "# Stress of Russian word forms, derived from the morphology of Russian of the Giella "
        f"project: https://github.com/giellalt/lang-rus commit {sys.argv[2]}, by Robert "
        "Reynolds and Francis Tyers, GNU General Public License version 3. "
        "Format: data/stress/SOURCE.md\n"
    )
    previous = ""
    counts = {"forms": 0, "homographs": 0}

    def emit(spelling, analyses):
        nonlocal previous
        shared = 0
        limit = min(len(spelling), len(previous))
        while shared < limit and spelling[shared] == previous[shared]:
            shared += 1
        line = f"{shared}\t{spelling[shared:]}"
        if analyses:
            line += "\t" + " ".join(analyses)
        out.write(line + "\n")
        previous = spelling

    def flush(group):
        if not group:
            return
        counts["forms"] += 1
        if len(group) == 1:
            spelling = next(iter(group))
            if ACUTE in spelling:
                emit(spelling, None)
            return
        counts["homographs"] += 1
        for spelling in sorted(group):
            emit(spelling, sorted(group[spelling]))

    current, group = None, {}
    for line in sorter.stdout:
        plain, spelling, analysis = line.rstrip("\n").split("\t")
        if plain != current:
            flush(group)
            current, group = plain, {}
        group.setdefault(spelling, set()).add(analysis)
    flush(group)
    if sorter.wait() != 0:
        sys.exit("derive-table.py: sort failed")
    print(
        f"analyses kept: {kept}; written forms: {counts['forms']}, "
        f"of which with disagreeing analyses: {counts['homographs']}",
        file=sys.stderr,
    )


if __name__ == "__main__":
    main()
