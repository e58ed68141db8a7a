"""The crash campaign over a stand-in game that keeps a store, a commit log
and an analytics stream as the game does: it stops the runs in every way,
at writes past the first hundreds, and fails a game that breaks a rule."""
import os
import re
import subprocess
import sys
import tempfile
import textwrap
import unittest

SCRIPT = os.path.join(os.path.dirname(__file__), "..", "..", "scripts", "crash-test.py")

# 50 writes to start up, 500 of play, one more in its quit path; it kills
# itself before the write desktop.killAtWrite names. FAULT breaks one rule.
FAKE_GAME = textwrap.dedent("""\
    import json, os, signal, sqlite3, sys, time
    fault = os.environ.get("FAULT", "")
    args = sys.argv[1:]
    data = args[args.index("--data") + 1]
    sets = dict(a.split("=", 1) for a in (args[i + 1] for i, v in enumerate(args) if v == "--set"))
    kill_at = int(sets.get("desktop.killAtWrite", 0))
    os.makedirs(data, exist_ok=True)
    db = sqlite3.connect(os.path.join(data, "prefs.sqlite"), isolation_level=None)
    db.execute("PRAGMA journal_mode=WAL")
    db.execute("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)")
    coin = dict(db.execute("SELECT key, value FROM prefs WHERE kind = 1").fetchall()).get("coin", 0)
    log = os.open(sets["desktop.commitLog"], os.O_WRONLY | os.O_CREAT | os.O_APPEND)
    stream = os.open(os.path.join(data, "analytics.jsonl"), os.O_WRONLY | os.O_CREAT | os.O_APPEND)
    writes = commit = 0
    def put(key, value, kind=1):
        global writes, commit
        commit += 1
        line = lambda stage: json.dumps({"stage": stage, "commit": commit, "key": key, "value": value}) + "\\n"
        os.write(log, line("begin").encode())
        writes += 1
        if writes == kill_at:
            os.kill(os.getpid(), signal.SIGKILL)
        db.execute("INSERT OR REPLACE INTO prefs VALUES(?, ?, ?)", (key, 3 if fault == "type" else kind, value))
        os.write(log, line("done").encode())
    def tell(left):
        event = {"event": "gt_get_coins", "params": {"coin_type": "coin", "coin_left": str(left)}}
        os.write(stream, (json.dumps(event) + "\\n").encode())
    stop = []
    signal.signal(signal.SIGTERM, lambda *_: stop.append(1))
    for i in range(50):
        put(f"boot{i}", i)
    print("scene loaded: GameScene", flush=True)
    for i in range(500):
        if stop:
            break
        coin += 1
        if fault == "early":
            tell(coin)
        put("coin", coin)
        if fault != "early":
            tell(coin)
        print(f"coins {coin}", flush=True)
        time.sleep(0.001)
    while not stop:
        time.sleep(0.005)
    put("quit", 1)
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
            done = subprocess.run([sys.executable, SCRIPT, str(kills), "--seed", "3", "--most-delay", "1",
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

    def test_a_game_that_breaks_a_rule_fails_it(self):
        cases = [
            ("a row stored under another type", "type", "under kind 3, which the game reads as the key's default"),
            ("an event sent before its commit", "early", "analytics tell of coin"),
            ("SIGTERM ending with another status", "status", "SIGTERM ended it with status 0"),
        ]
        for what, fault, said in cases:
            with self.subTest(what):
                status, out = self.campaign(6, fault)
                self.assertNotEqual(status, 0, out)
                self.assertIn(said, out)


if __name__ == "__main__":
    sys.exit(unittest.main())
