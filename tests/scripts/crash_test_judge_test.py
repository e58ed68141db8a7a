"""The crash campaign's judge: a commit under way at the kill (a batch of
several keys among them) must have landed whole or not at all."""
import importlib.util
import json
import os
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(__file__), "..", "..", "scripts", "crash-test.py")
spec = importlib.util.spec_from_file_location("crash_test", SCRIPT)
crash_test = importlib.util.module_from_spec(spec)
spec.loader.exec_module(crash_test)


def line(commit, stage, key, value):
    return json.dumps({"commit": commit, "stage": stage, "key": key, "value": value}) + "\n"


class Judge(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.log = os.path.join(self.folder.name, "commits.jsonl")
        self.ledger = crash_test.Ledger(self.log)

    def tearDown(self):
        self.folder.cleanup()

    def run_of(self, *lines):
        with open(self.log, "a", encoding="utf-8") as f:
            f.writelines(lines)
        return self.ledger.read_run()

    def judged(self, rows, under_way):
        self.ledger.values, landed, lost = crash_test.judge(rows, self.ledger.values, under_way)
        return landed, lost

    # A purchase: the coins go down and the weapon is owned, in one batch.
    PURCHASE = [line(1, "begin", "coin", 500), line(1, "done", "coin", 500),
                line(2, "begin", "coin", 100), line(2, "begin", "PrimaryWeapon2", 1)]

    def test_a_batch_under_way_is_judged_whole(self):
        cases = [
            ("landed whole", {"coin": 100, "PrimaryWeapon2": 1}, True, 0),
            ("none of it", {"coin": 500}, False, 0),
            ("the debit alone", {"coin": 100}, False, 1),
            ("the grant alone", {"coin": 500, "PrimaryWeapon2": 1}, False, 1),
        ]
        for what, rows, landed, lost in cases:
            with self.subTest(what):
                self.ledger = crash_test.Ledger(os.path.join(self.folder.name, what))
                self.log = self.ledger.path
                under_way = self.run_of(*self.PURCHASE)
                self.assertEqual(under_way, [("coin", 100), ("PrimaryWeapon2", 1)])
                got_landed, got_lost = self.judged(rows, under_way)
                self.assertEqual((got_landed, len(got_lost)), (landed, lost), got_lost)

    def test_a_kill_between_the_ends_of_a_batch_finds_it_committed(self):
        under_way = self.run_of(*self.PURCHASE, line(2, "done", "coin", 100))
        self.assertIsNone(under_way)
        self.assertEqual(self.judged({"coin": 100, "PrimaryWeapon2": 1}, under_way), (False, []))

    def test_what_a_kill_left_is_what_the_next_run_starts_from(self):
        self.judged({"coin": 100, "PrimaryWeapon2": 1}, self.run_of(*self.PURCHASE))
        # The next run changes only the gems; the landed batch must stay.
        under_way = self.run_of(line(1, "begin", "gem", 7), line(1, "done", "gem", 7))
        self.assertEqual(self.judged({"coin": 100, "PrimaryWeapon2": 1, "gem": 7}, under_way), (False, []))
        self.assertEqual(len(self.judged({"coin": 500, "gem": 7}, None)[1]), 2)


if __name__ == "__main__":
    sys.exit(unittest.main())
