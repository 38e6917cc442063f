#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The sentence scorer on cases small enough to score by hand."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import sentence_score as s  # noqa: E402


class Corrections(unittest.TestCase):
    def test_runs_of_changes_between_unchanged_words(self):
        src = s.words("Ктобы что не говорил, превет!")
        gold = s.words("кто бы что ни говорил привет")
        self.assertEqual(s.corrections(src, gold),
                         {(0, 1, ("кто", "бы")), (2, 3, ("ни",)), (4, 5, ("привет",))})

    def test_a_join_and_a_dropped_word(self):
        self.assertEqual(s.corrections(["в", "тупую", "шел"], ["втупую", "шел"]),
                         {(0, 2, ("втупую",))})
        self.assertEqual(s.corrections(["а", "б"], ["а"]), {(1, 2, ())})
        self.assertEqual(s.corrections(["а"], ["а"]), set())

    def test_case_ye_and_punctuation_do_not_count(self):
        self.assertEqual(s.words("Ёлка, ёж — Ну-ка!"), ["елка", "еж", "ну-ка"])


class Score(unittest.TestCase):
    def test_only_a_correction_that_covers_a_gold_one_exactly_counts(self):
        triples = [
            # Right; and a correction where none was wanted.
            ("ктобы знал превет", "кто бы знал привет", "кто бы знал привет"),
            # Half of a split: no match; a missed correction.
            ("ктобы знал", "кто бы знал", "кто знал"),
            ("превет мир", "привет мир", "превет мир"),
            ("мир", "мир", "миру"),
        ]
        p, r, f1 = s.score(triples)
        # 2 of 4 made are right; 2 of 4 wanted are made.
        self.assertAlmostEqual(p, 0.5)
        self.assertAlmostEqual(r, 0.5)
        self.assertAlmostEqual(f1, 0.5)

    def test_nothing_made(self):
        self.assertEqual(s.score([("а", "б", "а")]), (0.0, 0.0, 0.0))


if __name__ == "__main__":
    unittest.main()
