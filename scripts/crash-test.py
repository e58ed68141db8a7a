"""The crash campaign behind scripts/crash-test.

Plays the data set with the scripted player and kills the game with SIGKILL,
restarting it each time from the same data folder. Each run is killed one of
three ways, picked by a seeded generator (the seed is printed): at a random
moment after it reached "GameScene", at a random moment of its start-up, or
by itself just before a random write to its preferences store (the setting
desktop.killAtWrite), so inside a commit.

After every kill it checks a copy of the store (the database with its journal
and shared memory, copied as the kill left them, so that the folder stays for
the restarted game to recover): that it passes SQLite's integrity check, that
every key holds the last value the game committed before the kill, and that
the analytics stream holds only whole lines. The game logs each commit to a
file: a line per key before the write and one once it is committed, with the
commit's number, so the keys of a batch under way at the kill must hold
either all their new values or all their old ones. Each restart must not
find its store damaged, and one that is not killed early must reach
"GameScene" and play on.
"""
import argparse
import json
import math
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
STORE_FILES = ("prefs.sqlite", "prefs.sqlite-wal", "prefs.sqlite-shm")
PLAY, STARTUP, WRITE = "after GameScene", "during start-up", "at a store write"


def applied(values, changes):
    """The values after a commit's changes (key "" deletes every key)."""
    result = dict(values)
    for key, value in changes:
        if key == "":
            result.clear()
        elif value is None:
            result.pop(key, None)
        else:
            result[key] = value
    return result


class Ledger:
    """What the store must hold, read from the commit log one run at a time."""

    def __init__(self, path):
        self.path = path
        self.offset = 0
        self.values = {}
        self.seen = set()

    def read_run(self):
        """Takes in the commits of the run since the last call; returns the
        changes of the commit under way at its end (or None)."""
        if not os.path.exists(self.path):
            return None
        with open(self.path, "rb") as f:
            f.seek(self.offset)
            data = f.read()
        self.offset += len(data)
        if data and not data.endswith(b"\n"):
            raise ValueError("the commit log ends in a cut line")
        changes, order, done = {}, [], set()
        for line in data.splitlines():
            entry = json.loads(line)
            n = entry["commit"]
            if entry["stage"] == "begin":
                if n in done:
                    raise ValueError(f"commit {n} begins again after it was committed")
                if n not in changes:
                    changes[n] = []
                    order.append(n)
                changes[n].append((entry["key"], entry["value"]))
            elif n not in done:
                done.add(n)
                self.values = applied(self.values, changes.get(n, []))
        self.seen.update(k for k in self.values if WATCHED.fullmatch(k))
        under_way = [n for n in order if n not in done]
        if len(under_way) > 1:
            raise ValueError(f"commits {under_way} were all under way at once")
        return changes[under_way[0]] if under_way else None


def same(stored, logged):
    if logged is None or stored is None:
        return stored is logged
    if isinstance(logged, float) or isinstance(stored, float):
        if not isinstance(stored, (int, float)):
            return False
        return float(stored) == float(logged) or (math.isnan(stored) and math.isnan(logged))
    return type(stored) is type(logged) and stored == logged


def differences(rows, values):
    return [f"{key}: stored {rows.get(key)!r}, committed {values.get(key)!r}"
            for key in sorted(set(rows) | set(values)) if not same(rows.get(key), values.get(key))]


def judge(rows, values, under_way):
    """The values the store holds by the rules (the old ones, or the new ones
    of the commit under way) and what it lost; on a loss the store's rows
    become the values judged from then on."""
    lost = differences(rows, values)
    if not lost:
        return values, False, []
    if under_way is not None:
        after = applied(values, under_way)
        if not differences(rows, after):
            return after, True, []
        lost = [f"{entry} (or all of commit under way: {under_way!r})" for entry in lost]
    return dict(rows), False, lost


def stored_values(data, scratch):
    """The rows of a copy of the store, and its integrity check's verdict."""
    shutil.rmtree(scratch, ignore_errors=True)
    os.makedirs(scratch)
    for name in STORE_FILES:
        if os.path.exists(os.path.join(data, name)):
            shutil.copy2(os.path.join(data, name), os.path.join(scratch, name))
    copy = os.path.join(scratch, STORE_FILES[0])
    if not os.path.exists(copy):
        return "ok", {}
    db = sqlite3.connect(copy)
    try:
        verdict = db.execute("PRAGMA integrity_check").fetchone()[0]
        rows = {}
        for key, kind, value in db.execute("SELECT key, kind, value FROM prefs"):
            if kind == KIND_FLOAT:
                value = float("nan") if value is None else float(value)
            rows[key] = value
        return verdict, rows
    finally:
        db.close()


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

    def __init__(self, program, data, commit_log, seed, transcript, kill_at_write=None):
        self.started = time.monotonic()
        self.reached_at = None
        self.reached = threading.Event()
        self.lines_after = 0
        self.damaged = False
        self.killed = False
        self.out = open(transcript, "w", encoding="utf-8")
        command = [program, "--play", "--data", data, "--seed", str(seed), "--set", f"desktop.commitLog={commit_log}"]
        if kill_at_write:
            command += ["--set", f"desktop.killAtWrite={kill_at_write}"]
        self.process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                                        errors="replace")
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
                self.reached_at = time.monotonic()
                self.reached.set()

    def kill(self):
        self.killed = True
        self.process.send_signal(signal.SIGKILL)

    def finish(self):
        status = self.process.wait()
        self.reader.join()
        self.out.close()
        return status

    def run(self, kill_after_start=None, kill_after_scene=None, give_up=120):
        """Waits for the game to end, killing it at the first moment given
        (seconds after its start, or after it reached GameScene); returns its
        status and whether it had reached GameScene when it ended."""
        while self.process.poll() is None:
            now = time.monotonic()
            reached_at = self.reached_at
            if (kill_after_start is not None and now >= self.started + kill_after_start
                    or kill_after_scene is not None and reached_at and now >= reached_at + kill_after_scene
                    or now >= self.started + give_up):
                self.kill()
                break
            time.sleep(0.002)
        status = self.finish()
        return status, self.reached_at is not None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("kills", nargs="?", type=int, default=200)
    parser.add_argument("--seed", type=int, default=None)
    parser.add_argument("--program", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--most-delay", type=float, default=2.5,
                        help="longest time after reaching GameScene before a kill, in seconds")
    parser.add_argument("--most-writes", type=int, default=200,
                        help="the highest store write a run may kill itself at")
    args = parser.parse_args()
    seed = args.seed if args.seed is not None else random.SystemRandom().randrange(1 << 31)
    rng = random.Random(seed)
    print(f"crash test: {args.kills} kills, seed {seed} (scripts/crash-test {args.kills} --seed {seed} repeats it)")

    shutil.rmtree(args.work, ignore_errors=True)
    data = os.path.join(args.work, "data")
    scratch = os.path.join(args.work, "check")
    os.makedirs(data)
    ledger = Ledger(os.path.join(args.work, "commits.jsonl"))
    stream = os.path.join(data, "analytics.jsonl")
    kills = {PLAY: 0, STARTUP: 0, WRITE: 0}
    figures = {"damaged stores": 0, "committed values lost": 0, "broken lines": 0,
               "kills that left a journal to recover": 0, "kills inside a commit": 0,
               "of which landed whole": 0, "restarts without GameScene": 0, "runs that ended by themselves": 0}
    problems = []
    started = time.monotonic()
    startup = None  # how long the last start-up took to reach GameScene

    def check(after):
        wal = os.path.join(data, STORE_FILES[1])
        if os.path.exists(wal) and os.path.getsize(wal) > 0:
            figures["kills that left a journal to recover"] += 1
        verdict, rows = stored_values(data, scratch)
        if verdict != "ok":
            figures["damaged stores"] += 1
            problems.append(f"{after}: integrity check says {verdict}")
        under_way = ledger.read_run()
        ledger.values, landed, lost = judge(rows, ledger.values, under_way)
        if under_way is not None:
            figures["kills inside a commit"] += 1
            figures["of which landed whole"] += landed
        figures["committed values lost"] += len(lost)
        problems.extend(f"{after}: lost {entry}" for entry in lost)
        broken = broken_lines(stream)
        if broken > figures["broken lines"]:
            problems.append(f"{after}: {broken - figures['broken lines']} broken analytics lines")
            figures["broken lines"] = broken

    run = 0
    while sum(kills.values()) < args.kills:
        run += 1
        transcript = os.path.join(args.work, f"run-{run:03}.log")
        # The first run measures the start-up that later ones are killed in.
        way = PLAY if startup is None else rng.choice([PLAY, STARTUP, WRITE])
        at_write = rng.randint(1, args.most_writes) if way == WRITE else None
        game = Game(args.program, data, ledger.path, rng.randrange(1 << 30), transcript, at_write)
        delay = rng.uniform(0, args.most_delay)
        if way == STARTUP:
            status, reached = game.run(kill_after_start=rng.uniform(0, startup))
        elif way == WRITE:
            status, reached = game.run()  # its writes go on until the one it dies at
        else:
            status, reached = game.run(kill_after_scene=delay)
        if reached:
            startup = game.reached_at - game.started
        what = f"run {run}, {way}" + (f" {at_write}" if at_write else "")
        if game.killed and not reached and way != STARTUP:
            figures["restarts without GameScene"] += 1
            problems.append(f"{what}: did not reach GameScene (see {transcript})")
            break
        if game.killed:
            kills[PLAY if reached else STARTUP] += 1
        elif status == -signal.SIGKILL and way == WRITE:
            kills[WRITE] += 1
        else:
            figures["runs that ended by themselves"] += 1
            if status != 0:
                problems.append(f"{what}: ended with status {status} (see {transcript})")
        if game.damaged:
            figures["damaged stores"] += 1
            problems.append(f"{what}: the game found its store damaged (see {transcript})")
        if game.killed and reached and game.lines_after == 0 and delay > 0.5:
            problems.append(f"{what}: nothing happened after GameScene in {delay:.2f} s (see {transcript})")
        check(f"kill {sum(kills.values())} ({what})")

    # The last restart must find everything as the checks did.
    final = Game(args.program, data, ledger.path, rng.randrange(1 << 30), os.path.join(args.work, "run-final.log"))
    _, reached = final.run(kill_after_scene=0)
    if not reached:
        figures["restarts without GameScene"] += 1
        problems.append("the last restart did not reach GameScene")
    if final.damaged:
        figures["damaged stores"] += 1
        problems.append("the last restart found its store damaged")
    check("the last restart")

    print(f"kills: {', '.join(f'{v} {k}' for k, v in kills.items())}")
    print(", ".join(f"{v} {k}" for k, v in figures.items()) + f" in {time.monotonic() - started:.0f} s")
    print(f"watched keys committed: {', '.join(sorted(ledger.seen)) or 'none'}")
    for p in problems[:40]:
        print("  " + p)
    ok = not problems and sum(kills.values()) == args.kills
    print("crash test: " + ("passed" if ok else "FAILED") + f" (transcripts in {args.work})")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
