"""The crash campaign over a stand-in game that keeps a store, a commit log
and an analytics stream as the game does: it stops the runs in every way,
at writes past the first hundreds and under a file size limit that makes
writes fail, and fails a game that breaks a rule."""
import os
import re
import subprocess
import sys
import tempfile
import textwrap
import unittest

SCRIPT = os.path.join(os.path.dirname(__file__), "..", "..", "scripts", "crash-test.py")

# 50 writes to start up, 500 of play whatever comes meanwhile (so how many
# writes a run makes never depends on the disk's speed), then one more in its
# quit path after SIGTERM, or, given --levels, an end by itself with status 5
# if anything it wrote was lost (a file size limit: a store write still
# failing, a line of its commit log or analytics not written) and 0 if
# nothing was; it kills itself before the write desktop.killAtWrite names. As
# the game, it folds a write that failed into the next one, tells of a change
# only once it is committed (and prints each event it sends), and ends a part
# line a stop left before it appends. Given --pictures, it sweeps the
# temporaries of dead runs there first, writes a picture through a temporary
# every 50 writes of play and its page in its quit path. FAULT breaks one rule.
FAKE_GAME = textwrap.dedent("""\
    import json, os, signal, sqlite3, sys, time
    fault = os.environ.get("FAULT", "")
    args = sys.argv[1:]
    data = args[args.index("--data") + 1]
    sets = dict(a.split("=", 1) for a in (args[i + 1] for i, v in enumerate(args) if v == "--set"))
    kill_at = int(sets.get("desktop.killAtWrite", 0))
    pictures = args[args.index("--pictures") + 1] if "--pictures" in args else None
    def runs(pid):
        try:
            os.kill(pid, 0)
            return True
        except ProcessLookupError:
            return False
    def written(name, parts):
        temporary = os.path.join(pictures, f".{name}.tmp-{os.getpid()}-0")
        with open(temporary, "wb") as f:
            for part in parts:
                f.write(part)
                f.flush()
                time.sleep(0.005)
        os.rename(temporary, os.path.join(pictures, name))
    if pictures:
        os.makedirs(pictures, exist_ok=True)
        for name in os.listdir(pictures) if fault != "sweep" else []:
            pid = name.rsplit(".tmp-", 1)[-1].split("-")[0]
            if ".tmp-" in name and pid.isdigit() and not runs(int(pid)):
                os.remove(os.path.join(pictures, name))
    os.makedirs(data, exist_ok=True)
    db = sqlite3.connect(os.path.join(data, "prefs.sqlite"), isolation_level=None)
    db.execute("PRAGMA journal_mode=WAL")
    db.execute("PRAGMA synchronous=OFF")
    db.execute("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)")
    coin = dict(db.execute("SELECT key, value FROM prefs WHERE kind = 1").fetchall()).get("coin", 0)
    fresh = fault == "fresh" and coin > 0
    if fresh:
        print("preferences file cannot be used; values are kept in memory for this session and will not be saved")
        coin = 0
    log = os.open(sets["desktop.commitLog"], os.O_RDWR | os.O_CREAT | os.O_APPEND)
    stream = os.open(os.path.join(data, "analytics.jsonl"), os.O_RDWR | os.O_CREAT | os.O_APPEND)
    writes = commit = events = 0
    under_way = lost = False
    pending = {}
    def append(fd, text):
        global lost
        at = os.lseek(fd, 0, os.SEEK_END)
        if at and os.pread(fd, 1, at - 1) != b"\\n":
            text = "\\n" + text
        try:
            if os.write(fd, text.encode()) == len(text):
                return True
        except OSError:
            pass
        os.ftruncate(fd, at)
        lost = True
        return False
    def note(stage, key, value):
        line = {"stage": stage, "commit": commit, "key": key, "value": value, "events": events}
        if not append(log, json.dumps(line) + "\\n"):
            print("a commit was not logged", flush=True)
    def put(key, value):
        global writes, commit, under_way
        if fresh:
            return False
        if not under_way:
            commit += 1
        pending[key] = value
        for k, v in pending.items():
            note("begin", k, v)
        writes += 1
        if writes == kill_at:
            os.kill(os.getpid(), signal.SIGKILL)
        try:
            db.execute("BEGIN")
            for k, v in pending.items():
                db.execute("INSERT OR REPLACE INTO prefs VALUES(?, ?, ?)", (k, 3 if fault == "type" else 1, v))
            db.execute("COMMIT")
        except sqlite3.Error:
            if db.in_transaction:
                db.execute("ROLLBACK")
            db.execute("PRAGMA wal_checkpoint(TRUNCATE)")
            under_way = True
            return False
        for k, v in pending.items():
            note("done", k, v)
        pending.clear()
        under_way = False
        return True
    def tell(left):
        global events
        event = {"event": "gt_get_coins", "params": {"coin_type": "coin", "coin_left": str(left),
                                                     "play_lev": 1 if fault == "level" else 4}}
        if append(stream, json.dumps(event) + "\\n"):
            events += 1
        print("analytics: " + json.dumps(event), flush=True)
    stop = []
    signal.signal(signal.SIGTERM, lambda *_: stop.append(1))
    for i in range(49):
        put(f"boot{i}", i)
    put("levelIndex", 3)
    print("scene loaded: GameScene", flush=True)
    for i in range(500):
        coin += -1 if fault == "repeat" and i % 2 else 1
        if fault in ("early", "repeat"):
            tell(coin)
        if put("coin", coin) and fault not in ("early", "repeat"):
            tell(coin)
        print(f"coins {coin}", flush=True)
        if pictures and i % 50 == 0:
            written(f"{i:03}.png", [b"\\x89PNG\\r\\n\\x1a\\n", b"x" * 4000, b"\\x00\\x00\\x00\\x00IEND\\xaeB`\\x82"])
        time.sleep(0.001)
    if "--levels" in args:
        if fault == "unwritten":
            commit += 0 if under_way else 1
            note("begin", "quit", 1)
            sys.exit(0)
        sys.exit(5 if under_way or lost else 0)
    while not stop:
        time.sleep(0.005)
    put("quit", 1)
    if pictures:
        written("index.html", [b"<html>", b"</html>\\n"])
    db.close()
    print("  stopped by SIGTERM", flush=True)
    sys.exit(0 if fault == "status" else 143)
    """)


class Campaign(unittest.TestCase):
    def campaign(self, kills, fault=""):
        with tempfile.TemporaryDirectory() as work:
            game = os.path.join(work, "game")
            with open(game, "w", encoding="utf-8") as f:
                f.write(f"#!{sys.executable}\n" + FAKE_GAME)
            os.chmod(game, 0o755)
            # Limits with room for the stand-in's shared memory and log, and
            # none for all its journal.
            done = subprocess.run([sys.executable, SCRIPT, str(kills), "--seed", "3", "--most-delay", "1",
                                   "--limits", str(128 << 10), str(512 << 10),
                                   "--program", game, "--work", os.path.join(work, "campaign")],
                                  env=dict(os.environ, FAULT=fault), capture_output=True, text=True, timeout=600)
            return done.returncode, done.stdout + done.stderr

    def test_every_way_of_stopping_over_the_whole_run(self):
        status, out = self.campaign(36)
        self.assertEqual(status, 0, out)
        kills = dict((way, int(n)) for n, way in re.findall(r"(\d+) ([a-zA-Z ]+?)(?:,|$)",
                                                              re.search(r"^kills: (.*)$", out, re.M).group(1)))
        self.assertTrue(all(kills.values()), out)
        furthest = int(re.search(r"furthest write killed at: (\d+)", out).group(1))
        self.assertGreater(furthest, 200, out)
        self.assertGreater(int(re.search(r"(\d+) limited runs that lost writes", out).group(1)), 0, out)

    def test_a_game_that_breaks_a_rule_fails_it(self):
        cases = [
            ("a row stored under another type", "type", "under kind 3, which the game reads as the key's default"),
            ("an event sent before its commit", "early", "analytics tell of coin"),
            ("an early event whose balance repeats an older commit", "repeat", "analytics tell of coin"),
            ("an event telling of a level the store does not hold", "level", "analytics tell of level 1 played"),
            ("SIGTERM ending with another status", "status", "SIGTERM ended it with status 0"),
            ("a natural end with status 0 and a commit never written", "unwritten",
             "ended with status 0, yet a commit was never written"),
            ("a restart that cannot use its store", "fresh", "played from a new player's values"),
            ("a start-up that leaves dead runs' temporaries", "sweep", "temporaries of earlier runs are left"),
        ]
        for what, fault, said in cases:
            with self.subTest(what):
                # A round of every way: the first run plays, then the eight ways.
                status, out = self.campaign(9, fault)
                self.assertNotEqual(status, 0, out)
                self.assertIn(said, out)


if __name__ == "__main__":
    sys.exit(unittest.main())
