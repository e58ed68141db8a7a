"""The crash campaign behind scripts/crash-test.

Plays the data set with the scripted player and kills the game with SIGKILL
at random moments after it reached "GameScene" (the moments come from a
seeded generator, the seed is printed), restarting it each time from the
same data folder. After every kill it checks that the preferences store
passes SQLite's integrity check, that every key holds the last value the game
committed before the kill (the game logs each commit to a file: a line before
the write and one once it is committed, so a change under way at the kill may
have landed or not), and that the analytics stream holds only whole lines.
Each restart must reach "GameScene" and play on, and must not find its store
damaged.
"""
import argparse
import json
import os
import random
import re
import shutil
import signal
import sqlite3
import subprocess
import sys
import threading
import time

# The values a player would miss first: coins, gems, the level reached, the
# sign-in day and the weapons owned.
WATCHED = re.compile(r"coin|gem|levelIndex|__signin__times__|(Primary|Secondary|Skill)Weapon\d+")
KIND_INT, KIND_FLOAT, KIND_STRING = 1, 2, 3


def expected_values(commit_log):
    """The committed values by key, and the change under way at the kill (or None)."""
    values, pending = {}, None
    with open(commit_log, encoding="utf-8") as f:
        for n, line in enumerate(f, 1):
            if not line.endswith("\n"):
                raise ValueError(f"commit log line {n} is cut short")
            entry = json.loads(line)
            if entry["stage"] == "begin":
                pending = (entry["key"], entry["value"])
                continue
            pending = None
            if entry["key"] == "":
                values.clear()
            elif entry["value"] is None:
                values.pop(entry["key"], None)
            else:
                values[entry["key"]] = entry["value"]
    return values, pending


def stored_values(store):
    """The store's rows and its integrity check's verdict."""
    db = sqlite3.connect(store)
    try:
        verdict = db.execute("PRAGMA integrity_check").fetchone()[0]
        rows = {}
        for key, kind, value in db.execute("SELECT key, kind, value FROM prefs"):
            rows[key] = float(value) if kind == KIND_FLOAT else value
        return verdict, rows
    finally:
        db.close()


def same(stored, logged):
    if logged is None or stored is None:
        return stored is logged
    if isinstance(logged, float) or isinstance(stored, float):
        return isinstance(stored, (int, float)) and float(stored) == float(logged)
    return type(stored) is type(logged) and stored == logged


def lost_values(store_rows, values, pending):
    """Keys whose stored value is not the last committed one."""
    lost = []
    keys = set(values) | set(store_rows)
    if pending and pending[0] == "":
        keys = set()  # every key was being deleted: either outcome holds
    for key in sorted(keys):
        stored = store_rows.get(key)
        if same(stored, values.get(key)):
            continue
        if pending and pending[0] == key and same(stored, pending[1]):
            continue
        lost.append(f"{key}: stored {stored!r}, committed {values.get(key)!r}")
    return lost


def broken_lines(stream):
    if not os.path.exists(stream):
        return 0
    with open(stream, "rb") as f:
        data = f.read()
    broken = 0 if data.endswith(b"\n") or not data else 1
    for line in data.split(b"\n")[:-1]:
        try:
            json.loads(line)
        except ValueError:
            broken += 1
    return broken


class Game:
    """One run of the game; its transcript is read as it comes."""

    def __init__(self, program, data, commit_log, seed, transcript):
        self.reached = threading.Event()
        self.lines_after = 0
        self.damaged = False
        self.out = open(transcript, "w", encoding="utf-8")
        self.process = subprocess.Popen(
            [program, "--play", "--data", data, "--seed", str(seed), "--set", f"desktop.commitLog={commit_log}"],
            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, errors="replace")
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        for line in self.process.stdout:
            self.out.write(line)
            if "is damaged" in line:
                self.damaged = True
            if self.reached.is_set():
                self.lines_after += 1
            elif "scene loaded: GameScene" in line:
                self.reached.set()

    def kill(self):
        self.process.send_signal(signal.SIGKILL)
        return self.finish()

    def finish(self):
        status = self.process.wait()
        self.reader.join()
        self.out.close()
        return status


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("kills", nargs="?", type=int, default=200)
    parser.add_argument("--seed", type=int, default=None)
    parser.add_argument("--program", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--most-delay", type=float, default=2.5,
                        help="longest time after reaching GameScene before a kill, in seconds")
    args = parser.parse_args()
    seed = args.seed if args.seed is not None else random.SystemRandom().randrange(1 << 31)
    rng = random.Random(seed)
    print(f"crash test: {args.kills} kills, seed {seed} (scripts/crash-test {args.kills} --seed {seed} repeats it)")

    shutil.rmtree(args.work, ignore_errors=True)
    data = os.path.join(args.work, "data")
    os.makedirs(data)
    commit_log = os.path.join(args.work, "commits.jsonl")
    store = os.path.join(data, "prefs.sqlite")
    stream = os.path.join(data, "analytics.jsonl")
    figures = {"kills": 0, "damaged stores": 0, "committed values lost": 0, "broken lines": 0,
               "restarts without GameScene": 0, "runs that ended by themselves": 0}
    watched_seen = set()
    problems = []
    started = time.monotonic()

    def check(after):
        verdict, rows = stored_values(store) if os.path.exists(store) else ("ok", {})
        if verdict != "ok":
            figures["damaged stores"] += 1
            problems.append(f"{after}: integrity check says {verdict}")
        values, pending = expected_values(commit_log) if os.path.exists(commit_log) else ({}, None)
        watched_seen.update(k for k in values if WATCHED.fullmatch(k))
        lost = lost_values(rows, values, pending)
        figures["committed values lost"] += len(lost)
        problems.extend(f"{after}: lost {entry}" for entry in lost)
        broken = broken_lines(stream)
        if broken > figures["broken lines"]:
            problems.append(f"{after}: {broken - figures['broken lines']} broken analytics lines")
            figures["broken lines"] = broken

    run = 0
    while figures["kills"] < args.kills:
        run += 1
        transcript = os.path.join(args.work, f"run-{run:03}.log")
        game = Game(args.program, data, commit_log, rng.randrange(1 << 30), transcript)
        if not game.reached.wait(timeout=60):
            game.kill()
            figures["restarts without GameScene"] += 1
            problems.append(f"run {run}: did not reach GameScene (see {transcript})")
            break
        delay = rng.uniform(0, args.most_delay)
        try:
            status = game.process.wait(timeout=delay)
            game.finish()
            figures["runs that ended by themselves"] += 1
            if status != 0:
                problems.append(f"run {run}: ended with status {status} (see {transcript})")
        except subprocess.TimeoutExpired:
            game.kill()
            figures["kills"] += 1
        if game.damaged:
            figures["damaged stores"] += 1
            problems.append(f"run {run}: the game found its store damaged (see {transcript})")
        if game.lines_after == 0 and figures["kills"] and delay > 0.5:
            problems.append(f"run {run}: nothing happened after GameScene in {delay:.2f} s (see {transcript})")
        check(f"kill {figures['kills']} (run {run}, {delay:.3f} s after GameScene)")

    # The last restart must find everything as the checks did.
    final = Game(args.program, data, commit_log, rng.randrange(1 << 30), os.path.join(args.work, "run-final.log"))
    if not final.reached.wait(timeout=60):
        figures["restarts without GameScene"] += 1
        problems.append("the last restart did not reach GameScene")
    final.kill()
    if final.damaged:
        figures["damaged stores"] += 1
        problems.append("the last restart found its store damaged")
    check("the last restart")

    print(", ".join(f"{v} {k}" for k, v in figures.items()) + f" in {time.monotonic() - started:.0f} s")
    print(f"watched keys committed: {', '.join(sorted(watched_seen)) or 'none'}")
    for p in problems[:40]:
        print("  " + p)
    ok = not problems and figures["kills"] == args.kills
    print("crash test: " + ("passed" if ok else "FAILED") + f" (transcripts in {args.work})")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
