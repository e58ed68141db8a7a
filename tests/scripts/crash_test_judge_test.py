"""The crash campaign's judge: a commit under way at the kill (a batch of
several keys among them) must have landed whole or not at all; a stored row
counts as the game reads it, its type with its value; the analytics stream
may tell only of what the store held when each event was written; and a run
that ended well left nothing unwritten and played from its store's values."""
import importlib.util
import json
import os
import shutil
import sqlite3
import sys
import tempfile
import types
import unittest

SCRIPT = os.path.join(os.path.dirname(__file__), "..", "..", "scripts", "crash-test.py")
spec = importlib.util.spec_from_file_location("crash_test", SCRIPT)
crash_test = importlib.util.module_from_spec(spec)
spec.loader.exec_module(crash_test)


def line(commit, stage, key, value, events=0):
    """A line of the commit log, written once `events` analytics lines were."""
    return json.dumps({"commit": commit, "stage": stage, "key": key, "value": value, "events": events}) + "\n"


def game(fresh=False, unsaved=False, limit=None, unlogged=False, sent=(), first_level=None, checks_failed=0):
    """What the campaign read of a run's transcript: what it said, the events
    it sent, the level it played first, with its balances, and the checks its
    summary says failed."""
    return types.SimpleNamespace(fresh=fresh, unsaved=unsaved, unlogged=unlogged, limit=limit,
                                 sent=[json.loads(e) for e in sent], first_level=first_level,
                                 checks_failed=checks_failed, out=types.SimpleNamespace(name="run.log"))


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


def store(path, rows, journal_mode="WAL"):
    """A store as the game makes it, holding (key, kind, value) rows."""
    db = sqlite3.connect(path)
    db.execute(f"PRAGMA journal_mode={journal_mode}")
    db.execute("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)")
    db.executemany("INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?, ?, ?)", rows)
    db.commit()
    return db


def event(name, **params):
    return json.dumps({"event": name, "params": {k: str(v) for k, v in params.items()}}) + "\n"


class Folders(unittest.TestCase):
    """Hand-built data folders, judged as the campaign judges one after a kill."""

    def setUp(self):
        self.work = tempfile.TemporaryDirectory()
        self.fresh("data")

    def tearDown(self):
        self.work.cleanup()

    def fresh(self, name):
        self.folder = crash_test.Folder(os.path.join(self.work.name, name))
        self.store = os.path.join(self.folder.data, crash_test.STORE)

    def judged(self, commits=(), events=(), rows=None, run=None, ended=None):
        """The problems the check finds; the store holds the rows given, else what the commits made."""
        with open(self.folder.ledger.path, "a", encoding="utf-8") as f:
            f.writelines(commits)
        with open(self.folder.stream.path, "a", encoding="utf-8") as f:
            f.writelines(events)
        if rows is None:
            values = crash_test.Ledger(self.folder.ledger.path)
            values.read_run()
            rows = [(k, crash_test.KIND_INT if isinstance(v, int) else crash_test.KIND_STRING, v)
                    for k, v in values.values.items()]
        if rows or not os.path.exists(self.store):
            store(self.store, rows).close()
        figures, problems = {key: 0 for key in FIGURES}, []
        self.folder.check("kill 1", figures, problems, run or game(), ended)
        return problems

    # Gems 50, then a purchase: 30 gems for weapon 4, told in two events,
    # then 5 more coins.
    COMMITS = [line(1, "begin", "gem", 50), line(1, "done", "gem", 50),
               line(2, "begin", "gem", 20), line(2, "begin", "PrimaryWeapon4", 1),
               line(2, "done", "gem", 20), line(2, "done", "PrimaryWeapon4", 1),
               line(3, "begin", "coin", 105, 2), line(3, "done", "coin", 105, 2)]
    PURCHASE = [event("gt_cost_coins", coin_type="diamond", method="buy", coin_num=30, coin_left=20),
                event("gt_get_equ", equ_id=4, equ_position="PrimaryWeapon", method="buy")]
    COINS = event("gt_get_coins", coin_type="coin", method="level", coin_num=5, coin_left=105)

    def test_the_analytics_tell_only_of_what_a_commit_made_in_its_order(self):
        cases = [
            ("each event after its commit", self.COMMITS, self.PURCHASE + [self.COINS], 0),
            ("a gem purchase the store never made", self.COMMITS[:2],
             [event("gt_cost_coins", coin_type="diamond", method="buy", coin_num=30, coin_left=20)], 1),
            ("a weapon never stored as got", self.COMMITS[:2],
             [event("gt_get_equ", equ_id=4, equ_position="PrimaryWeapon", method="buy")], 1),
            ("sent while its commit was under way", self.COMMITS[:4], self.PURCHASE, 2),
            ("the coins told before their commit was done", self.COMMITS, [self.COINS] + self.PURCHASE, 1),
            ("an early event whose balance repeats an older commit",
             self.COMMITS[:6] + [line(3, "begin", "gem", 50, 1), line(3, "done", "gem", 50, 1)],
             [event("gt_get_coins", coin_type="diamond", method="level", coin_num=30, coin_left=50)], 1),
            ("a commit that folded in a write that failed",
             [line(1, "begin", "coin", 90), line(1, "begin", "coin", 80), line(1, "done", "coin", 80)],
             [event("gt_cost_coins", coin_type="coin", method="buy", coin_num=10, coin_left=90),
              event("gt_cost_coins", coin_type="coin", method="buy", coin_num=10, coin_left=80)], 0),
            ("an upgrade and a talent as stored", [line(1, "begin", "SkillWeapon2level", 3),
                                                   line(1, "begin", "TalentData_hplevel", 2),
                                                   line(1, "done", "SkillWeapon2level", 3),
                                                   line(1, "done", "TalentData_hplevel", 2)],
             [event("gt_equ_growup", type="gem", equ_id=2, equ_position="SkillWeapon", equ_lev=3),
              event("gt_talent", type="assign", talent_id="hp", talent_lev=2)], 0),
            ("an upgrade to a level never stored", [line(1, "begin", "SkillWeapon2level", 3),
                                                    line(1, "done", "SkillWeapon2level", 3)],
             [event("gt_equ_growup", type="gem", equ_id=2, equ_position="SkillWeapon", equ_lev=4)], 1),
        ]
        for what, commits, events, false in cases:
            with self.subTest(what):
                self.fresh(what)
                problems = self.judged(commits, events)
                told = [p for p in problems if "analytics tell of" in p]
                self.assertEqual(len(told), false, problems)
                self.assertEqual(problems, told)

    # Every event carries the level played, the stored level index plus one.
    def test_the_level_an_event_tells_is_the_stored_one(self):
        reached = [line(1, "begin", "levelIndex", 3), line(1, "done", "levelIndex", 3)]
        cases = [
            ("a new player's first level, nothing stored", [], 1, 0),
            ("the level the store holds", reached, 4, 0),
            ("a new player's level while the store holds another", reached, 1, 1),
            ("a level beyond the store's", reached, 5, 1),
        ]
        for what, commits, level, false in cases:
            with self.subTest(what):
                self.fresh(what)
                problems = self.judged(commits, [event("gt_start_play", play_type="normal", play_lev=level)])
                self.assertEqual(len([p for p in problems if "level" in p]), false, problems)

    def test_a_run_that_ended_well_left_nothing_unwritten_and_used_its_store(self):
        begun = [line(1, "begin", "coin", 5), line(1, "done", "coin", 5), line(2, "begin", "coin", 6)]
        cases = [
            ("status 0 with a commit never written", begun, game(), 0, "ended with status 0, yet a commit"),
            ("status 5 with a commit never written", begun, game(limit=1 << 14), 5, None),
            ("a quit path after SIGTERM with one", begun, game(), crash_test.TERM_STATUS, "yet a commit"),
            ("killed with one", begun, game(), None, None),
            ("a store it could not use", [], game(fresh=True), 0, "played from a new player's values"),
            ("a store it could not save to", [], game(unsaved=True), 0, "could not save to its store"),
            ("a store it could not save to under a file size limit", [], game(unsaved=True, limit=1 << 14), 5, None),
        ]
        for what, commits, run, ended, said in cases:
            with self.subTest(what):
                self.fresh(what)
                self.judged([line(1, "begin", "coin", 5), line(1, "done", "coin", 5)])  # an earlier run
                problems = self.judged(commits, rows=[("coin", 1, 5)], run=run, ended=ended)
                problems = [p for p in problems if "lost" not in p]
                self.assertEqual([said] if said else [], [said for p in problems if said and said in p], problems)
                self.assertEqual(len(problems), 1 if said else 0, problems)

    def test_what_a_run_says_of_itself_is_what_it_left(self):
        limited = 1 << 14
        coins = [line(1, "begin", "coin", 5), line(1, "done", "coin", 5),
                 line(2, "begin", "coin", 6, 1), line(2, "done", "coin", 6, 1)]
        told = [event("gt_get_coins", coin_type="coin", method="level", coin_num=1, coin_left=n) for n in (5, 6, 5)]
        held = [line(1, "begin", "levelIndex", 3), line(1, "begin", "coin", 500),
                line(1, "done", "levelIndex", 3), line(1, "done", "coin", 500)]
        split = [line(1, "begin", "gem", 50), line(1, "done", "gem", 50),
                 line(2, "begin", "gem", 20), line(2, "done", "gem", 20), line(3, "begin", "PrimaryWeapon4", 1)]
        paid = [event("gt_cost_coins", coin_type="diamond", method="buy", coin_num=30, coin_left=20)]
        torn = told[0] + told[1][:20]
        never = event("gt_get_coins", coin_type="coin", method="level", coin_num=1, coin_left=42)
        gems = [line(1, "begin", "gem", 50), line(1, "done", "gem", 50), line(2, "begin", "gem", 20),
                line(2, "done", "gem", 20)]
        # Each: the runs before it (commits, analytics written), then the run
        # judged: its commits, its analytics, the rows its store holds (None:
        # what the commits made), what its transcript told, its status if it
        # ended by itself, and what the judge must say (None: nothing).
        cases = [
            ("a limited run that exits 5 having written everything", [], coins, told[:2], None,
             game(limit=limited, sent=told[:2]), 5, "ended with status 5, yet it wrote all it was asked to"),
            ("a limited run that exits 5 having left a commit unwritten", [], coins + [line(3, "begin", "coin", 7, 2)],
             told[:2], [("coin", 1, 6)], game(limit=limited, sent=told[:2]), 5, None),
            ("a limited run that exits 0 after its store was read-only", [], [], [], [("coin", 1, 5)],
             game(unsaved=True, limit=limited), 0, "ended with status 0, yet its store could not be written"),
            ("a limited run that exits 0 with analytics not written", [], coins, told[:1], None,
             game(limit=limited, sent=told[:2]), 0,
             "ended with status 0, yet 1 of the 2 analytics events it sent are not in the analytics file"),
            ("a limited run that exits 0 with commit log lines not written, as it says", [], coins, told[:2], None,
             game(limit=limited, unlogged=True, sent=told[:2]), 0,
             "ended with status 0, yet lines of its commit log were not written"),
            ("a limited run that exits 0 with commit log lines not written, as the log shows", [],
             coins[:2] + [line(3, "begin", "coin", 7, 2), line(3, "done", "coin", 7, 2)], told[:2],
             [("coin", 1, 7)], game(limit=limited, sent=told[:2]), 0,
             "ended with status 0, yet lines of its commit log were not written"),
            ("commit log lines missing with no limit", [],
             coins[:2] + [line(3, "begin", "coin", 7, 2), line(3, "done", "coin", 7, 2)], told[:2],
             [("coin", 1, 7)], game(), None, "lines of its commit log are missing, with no limit on its files"),
            ("a commit log cut after a loss", [], coins, told[:2], [("coin", 1, 5)],
             game(limit=limited, unlogged=True, sent=told[:2]), 5,
             "lost coin: stored 5, committed 6 (the commit log was cut afterwards)"),
            ("a commit log cut before a change it did not log", [], coins, told[:2], [("coin", 1, 9)],
             game(limit=limited, unlogged=True, sent=told[:2]), 5, None),
            ("a commit log cut before a change back it told of", [], coins, told, [("coin", 1, 5)],
             game(limit=limited, unlogged=True, sent=told), 5, None),
            ("events counted as written that never reached the file", [], coins + [line(3, "begin", "coin", 7, 2),
                                                                                    line(3, "done", "coin", 7, 2)],
             told[:1], None, game(), None, "its commit log counts 2 analytics lines written, yet the analytics file "
                                           "holds 1 of the run"),
            ("a restart from a new player's level and balances", [(held, [])], [], [], None,
             game(first_level=(1, 200, 50)), None,
             "played from a new player's values, not its store's: its first level showed level 1, while the store "
             "held levelIndex 3; coin 200, while the store held 500"),
            ("a restart from its store's level and balances", [(held, [])], [], [], None,
             game(first_level=(4, 500, 50)), None, None),
            ("a purchase split in two commits, stopped between them", [], split, paid, [("gem", 1, 20)], game(), None,
             "a price paid (gem = 20) committed apart from what it bought (PrimaryWeapon4, in the next commit)"),
            ("a torn analytics tail, ended by the next run", [(coins, [torn])],
             [line(1, "begin", "coin", 6), line(1, "done", "coin", 6),
              line(2, "begin", "coin", 7, 1), line(2, "done", "coin", 7, 1)],
             ["\n", told[1], event("gt_get_coins", coin_type="coin", method="level", coin_num=1, coin_left=7)],
             [("coin", 1, 7)], game(), None, None),
            ("a limited run that exits 0 with one event lost and another written twice", [], coins, told[:1] * 2,
             None, game(limit=limited, sent=told[:2]), 0,
             "ended with status 0, yet 1 of the 2 analytics events it sent are not in the analytics file"),
            ("a run that exits 5 with an event written twice", [], coins, told[:1] * 2 + told[1:2], None,
             game(limit=limited, unlogged=True, sent=told[:2]), 5,
             "the analytics file holds 1 events of the run it did not send, or more often than it sent them"),
            ("a SIGTERM'd run whose last event sent never reached the file", [], coins, told[:1], None,
             game(sent=told[:2]), crash_test.TERM_STATUS,
             f"ended with status {crash_test.TERM_STATUS}, yet 1 of the 2 analytics events it sent are not in the "
             "analytics file"),
            ("a SIGTERM'd run that wrote every event it sent", [], coins, told[:2], None, game(sent=told[:2]),
             crash_test.TERM_STATUS, None),
            ("a cut commit log whose analytics tell of a value never stored", [], coins, [never, told[1]],
             [("coin", 1, 6)], game(limit=limited, unlogged=True, sent=[never, told[1]]), 5,
             "analytics tell of coin = 42 (gt_get_coins), which the store did not hold"),
            ("a cut commit log that lost an earlier run's value", [(gems, [])], coins, told[:2],
             [("coin", 1, 6), ("gem", 1, 50)], game(limit=limited, unlogged=True, sent=told[:2]), 5,
             "lost gem: stored 50, committed 20 by an earlier run (the commit log was cut afterwards)"),
            ("a cut commit log past which the run changed an earlier run's value, as it told",
             [(gems, [])], coins, told[:2] + [event("gt_get_coins", coin_type="diamond", method="level", coin_num=5,
                                                    coin_left=25)],
             [("coin", 1, 6), ("gem", 1, 25)],
             game(limit=limited, unlogged=True, sent=told[:2] + [event("gt_get_coins", coin_type="diamond",
                                                                      method="level", coin_num=5, coin_left=25)]),
             5, None),
            ("a run whose summary says a check failed", [], coins, told[:2], None,
             game(sent=told[:2], checks_failed=1), 0, "its summary says 1 checks failed"),
        ]
        for what, before, commits, events, rows, run, ended, said in cases:
            with self.subTest(what):
                self.fresh(what)
                for earlier in before:
                    self.assertEqual(self.judged(*earlier), [])
                problems = self.judged(commits, events, rows, run, ended)
                if said:
                    self.assertTrue(any(said in p for p in problems), problems)
                else:
                    self.assertEqual(problems, [])

    # A kill inside one write of a line of the commit log leaves part of it;
    # the next run ends it with a newline and logs on.
    def test_a_part_line_of_the_commit_log_is_judged(self):
        batch = [line(2, "begin", "coin", 6), line(2, "begin", "gem", 9), line(2, "done", "coin", 6),
                 line(2, "done", "gem", 9)]
        first = [line(1, "begin", "coin", 5), line(1, "done", "coin", 5)]
        cases = [
            ("in a begin line, the batch not written", batch[1][:15], batch[:1], [("coin", 1, 5)]),
            ("in a done line, the batch written", batch[3][:30], batch[:3], [("coin", 1, 6), ("gem", 1, 9)]),
            ("a whole entry without its newline", batch[3][:-1], batch[:3], [("coin", 1, 6), ("gem", 1, 9)]),
        ]
        for what, part, lines, rows in cases:
            with self.subTest(what):
                self.fresh(what)
                self.assertEqual(self.judged(first + lines + [part], rows=rows), [])
                # The batch landed or not, the next run goes on from the store's values.
                coin = dict((k, v) for k, _, v in rows)["coin"]
                self.assertEqual(self.judged(["\n", line(1, "begin", "coin", coin + 1),
                                              line(1, "done", "coin", coin + 1)],
                                             rows=[(k, 1, v + (k == "coin")) for k, _, v in rows]), [])
        self.fresh("a line that is none in the middle")
        problems = self.judged(first + ["{\"commit\": 2, \"sta\n"] + first)
        self.assertTrue(any("its commit log holds a line that is none" in p for p in problems), problems)

    def test_a_row_counts_as_the_game_reads_its_type(self):
        committed = [line(1, "begin", "coin", 640), line(1, "done", "coin", 640),
                     line(2, "begin", "sensitivity", 2.0), line(2, "done", "sensitivity", 2.0)]
        cases = [
            ("as written", [("coin", 1, 640), ("sensitivity", 2, 2.0)], 0),
            ("the coins' type made text", [("coin", 3, 640), ("sensitivity", 2, 2.0)], 1),
            ("the coins' type made a float", [("coin", 2, 640), ("sensitivity", 2, 2.0)], 1),
            ("the coins stored as text", [("coin", 1, "640"), ("sensitivity", 2, 2.0)], 1),
            ("a kind the game has not", [("coin", 7, 640), ("sensitivity", 2, 2.0)], 1),
            ("a float kept as a whole number", [("coin", 1, 640), ("sensitivity", 2, 2)], 0),
            ("the float's type made whole", [("coin", 1, 640), ("sensitivity", 1, 2)], 1),
        ]
        for what, rows, lost in cases:
            with self.subTest(what):
                self.fresh(what)
                problems = self.judged(committed, rows=rows)
                self.assertEqual(len(problems), lost, problems)

    def test_a_store_killed_before_its_table_holds_nothing(self):
        sqlite3.connect(self.store).execute("PRAGMA journal_mode=WAL").fetchall()
        self.assertEqual(self.judged(rows=[]), [])
        self.assertTrue(self.judged([line(1, "begin", "coin", 5), line(1, "done", "coin", 5)], rows=[]))

    def test_a_rollback_journal_is_copied_with_the_store(self):
        # A transaction that spilled into the file before it was committed:
        # only its journal gives back what was committed.
        store(self.store, [(f"filler{i:03}", 3, "x" * 1000) for i in range(200)] + [("coin", 1, 500)],
              journal_mode="DELETE").close()
        db = sqlite3.connect(self.store, isolation_level=None)
        db.execute("PRAGMA cache_size=2")
        db.execute("BEGIN")
        db.execute("UPDATE prefs SET value = 100 WHERE key = 'coin'")
        db.execute("UPDATE prefs SET value = 'y' || value WHERE kind = 3")
        killed = os.path.join(self.work.name, "killed")
        os.makedirs(killed)
        for name in (self.store, self.store + "-journal"):
            shutil.copy2(name, killed)
        db.rollback()
        db.close()
        shutil.rmtree(self.folder.data)
        shutil.copytree(killed, self.folder.data)
        committed = [line(1, "begin", "coin", 500), line(1, "done", "coin", 500)]
        committed += [line(2, "begin", f"filler{i:03}", "x" * 1000) for i in range(200)]
        committed += [line(2, "done", f"filler{i:03}", "x" * 1000) for i in range(200)]
        self.assertEqual(self.judged(committed, rows=[]), [])


class Pictures(unittest.TestCase):
    """A pictures folder as a stop leaves it: each picture and the page whole
    or at their temporary names, which only a dead run's sweep may leave."""

    def test_only_whole_pictures_and_page_pass(self):
        png = crash_test.PNG_START + b"x" * 100 + crash_test.PNG_END
        cases = [
            ("whole", {"001-level1.png": png, crash_test.PAGE: b"<html>\n</html>\n"}, []),
            ("a temporary left by a stop", {"001-level1.png": png, ".002-level1.png.tmp-77-1": png[:30]}, []),
            ("a picture cut short", {"001-level1.png": png[:-5]}, ["001-level1.png (115 bytes)"]),
            ("a picture begun elsewhere", {"001-level1.png": b"x" + png}, ["001-level1.png (121 bytes)"]),
            ("a page cut short", {crash_test.PAGE: b"<html>\n</ht"}, ["index.html (11 bytes)"]),
        ]
        for what, files, broken in cases:
            with self.subTest(what), tempfile.TemporaryDirectory() as folder:
                for name, data in files.items():
                    with open(os.path.join(folder, name), "wb") as f:
                        f.write(data)
                self.assertEqual(crash_test.broken_pictures(folder), broken)
                self.assertEqual(crash_test.temporaries(folder),
                                 {n: 77 for n in files if n.startswith(".")})


FIGURES = ("damaged stores", "committed values lost", "broken lines", "analytics events told of stored changes",
           "false analytics events", "stops that left a journal to recover", "stops inside a commit",
           "of which landed whole", "runs whose commit log a limit cut")


if __name__ == "__main__":
    sys.exit(unittest.main())
