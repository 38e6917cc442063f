#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The figures of `tarvel-query check` and of the Enchant module beside hunspell and aspell,
on data no rule was tuned on (the test halves of the misspellings; the prose sample).

    check_figures.py BUILD_DIR
"""
import glob
import os
import re
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import sentence_score  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# The shared data beside the tree (a worktree elsewhere names it in TARVEL_SHARED_DIR).
SHARED = os.environ.get("TARVEL_SHARED_DIR", os.path.join(ROOT, "..", "shared"))
DATA = os.path.join(SHARED, "testdata", "misspellings")
PROSE = os.path.join(SHARED, "third_party", "ruslit-sample")


def run(cmd, text, env=None):
    """Output, seconds and peak resident memory (MiB, by GNU time) of a command given `text`
    on standard input."""
    with tempfile.NamedTemporaryFile("r") as peak:
        start = time.perf_counter()
        p = subprocess.run(["/usr/bin/time", "-f", "%M", "-o", peak.name] + cmd,
                           input=text.encode(), stdout=subprocess.PIPE,
                           stderr=subprocess.DEVNULL, env=env)
        seconds = time.perf_counter() - start
        kib = peak.read().strip().splitlines()
    return p.stdout.decode(errors="replace"), seconds, int(kib[-1]) / 1024 if kib else 0.0


RUNS = 7


def median_run(cmd, text, env=None):
    """run() RUNS times: the output, and the median seconds and peak memory, which a machine
    busy with other work moves less than a single run's."""
    runs = [run(cmd, text, env) for _ in range(RUNS)]
    seconds = sorted(r[1] for r in runs)[RUNS // 2]
    mib = sorted(r[2] for r in runs)[RUNS // 2]
    return runs[0][0], seconds, mib


def ispell(cmd, lines, env=None):
    """For each line, the ispell pipe's misspellings: (offset in characters, word, suggestions)."""
    out, _, _ = run(cmd, "".join("^" + line + "\n" for line in lines), env)
    results, current = [], []
    for line in out.split("\n")[1:]:
        if line == "":
            results.append(current)
            current = []
        elif line[0] in "&#":
            head, _, tail = line.partition(": ")
            parts = head.split()
            offset = int(parts[-1]) - 1  # after the "^"
            current.append((offset, parts[1], tail.split(", ") if line[0] == "&" and tail else []))
    return results[:len(lines)]


def replaced(sentence, fixes):
    """`sentence` with each (column from 0, word, replacement) put in, from the end."""
    for at, word, new in sorted(fixes, reverse=True):
        i = sentence.find(word, max(0, at - 2))
        if i < 0:
            continue
        sentence = sentence[:i] + new + sentence[i + len(word):]
    return sentence


def ours_json(tool, lines):
    """`check --json` of each line as a text of its own, as the ispell pipe checks them: one
    paragraph each, so that each begins a sentence (a line inside a paragraph seldom does)."""
    import json
    out, _, _ = run([tool, "check", "--json"], "\n\n".join(lines) + "\n")
    by_line = {}
    for record in out.splitlines():
        r = json.loads(record)
        by_line.setdefault(r["line"], []).append((r["column"] - 1, r["word"], r["suggestions"]))
    return [by_line.get(2 * i + 1, []) for i in range(len(lines))]


def corrected(lines, found):
    return [replaced(s, [(at, w, sug[0]) for at, w, sug in f if sug]) for s, f in zip(lines, found)]


def words_figures(found, pairs):
    first = five = reported = 0
    for (wrong, right), f in zip(pairs, found):
        right = right.replace("ё", "е").lower()
        sug = [s.replace("ё", "е").lower() for s in (f[0][2] if f else [])]
        reported += bool(f)
        first += bool(sug) and sug[0] == right
        five += right in sug[:5]
    n = len(pairs)
    return first / n, five / n, reported / n


def main():
    build = sys.argv[1]
    if not os.path.isdir(DATA) or not os.path.isdir(PROSE):
        print(f"skipped: no misspellings or prose under {os.path.dirname(os.path.dirname(DATA))}"
              " (TARVEL_SHARED_DIR names the shared data)")
        return
    tool = os.path.join(build, "bin", "tarvel-query")
    env = dict(os.environ, XDG_DATA_DIRS=os.path.join(build, "share"))
    pairs = [l.rstrip("\n").split("\t")[:2] for l in open(os.path.join(DATA, "spellrueval-test.tsv"), encoding="utf-8")]
    words = [w for w, _ in pairs]
    print("== single misspellings, spellrueval-test.tsv (%d)" % len(pairs))
    ours = ours_json(tool, words)
    print("tarvel-query check: first %.3f, first five %.3f, reported %.3f" % words_figures(ours, pairs))
    hun = ispell(["hunspell", "-a", "-d", "ru_RU"], words)
    print("hunspell -a:        first %.3f, first five %.3f, reported %.3f" % words_figures(hun, pairs))
    for provider in ("tarvel", "hunspell"):
        with tempfile.TemporaryDirectory() as conf:
            open(os.path.join(conf, "enchant.ordering"), "w").write(f"ru:{provider}\nru_RU:{provider}\n")
            e = dict(env, ENCHANT_CONFIG_DIR=conf)
            got = ispell(["enchant-2", "-a", "-d", "ru"], words, e)
            if not any(got):
                print(f"enchant-2 -a ({provider}): no answer")
                continue
            print(f"enchant-2 -a ({provider}): first %.3f, first five %.3f, reported %.3f" % words_figures(got, pairs))

    print("== sentences, spellrueval-sentences-test.tsv")
    sent = [l.rstrip("\n").split("\t")[:2] for l in open(os.path.join(DATA, "spellrueval-sentences-test.tsv"), encoding="utf-8")]
    src = [s for s, _ in sent]
    for name, found in (("tarvel-query check", ours_json(tool, src)),
                        ("hunspell -a", ispell(["hunspell", "-a", "-d", "ru_RU"], src))):
        p, r, f1 = sentence_score.score((s, g, c) for (s, g), c in zip(sent, corrected(src, found)))
        print(f"{name}: precision {p:.3f} recall {r:.3f} F1 {f1:.3f}")

    print("== prose, ruslit-sample")
    text = "".join(open(f, encoding="utf-8").read() for f in sorted(glob.glob(os.path.join(PROSE, "*.txt"))))
    tokens = len(re.findall(r"[А-Яа-яЁё]+(?:-[А-Яа-яЁё]+)*", text))
    folded = "\n".join(re.findall(r".{1,80}(?:\s|$)", text.replace("\n", " ")))
    # The cache folder of its own: a user's run finds its dictionary's indexes checked by the
    # runs before, which other programs' files may push out of a shared record. A run to warm it.
    with tempfile.TemporaryDirectory() as cache:
        env = dict(env, XDG_CACHE_HOME=cache)
        run([tool, "check", "--list"], "кот\n", env)
        for name, cmd, t in (("tarvel-query check --list", [tool, "check", "--list"], text),
                             ("hunspell -l (80 columns)", ["hunspell", "-l", "-d", "ru_RU"], folded),
                             ("aspell -l ru list", ["aspell", "-l", "ru", "list"], text)):
            out, sec, mib = median_run(cmd, t, env)
            n = len(out.splitlines())
            print(f"{name}: {n} words reported, {1000 * n / tokens:.1f} per 1,000 of {tokens} tokens, {sec:.3f} s, {mib:.1f} MiB peak (median of {RUNS})")
        _, sec_ours, mib_ours = median_run([tool, "check"], text, env)
        _, sec_hun, mib_hun = run(["hunspell", "-a", "-d", "ru_RU"], folded, env)
        print(f"tarvel-query check (suggestions): {sec_ours:.3f} s, {mib_ours:.1f} MiB; hunspell -a: {sec_hun:.3f} s, {mib_hun:.1f} MiB; ratio {sec_ours / sec_hun:.3f}")


if __name__ == "__main__":
    main()
