"""The crash campaign behind scripts/crash-test.

Plays the data set with the scripted player and stops the game, restarting it
each time from the same data folder. Each run is stopped one of these ways,
each once in every round of them in an order drawn by a seeded generator
(the seed is printed): SIGKILL at a random
moment after it reached "GameScene" or of its start-up; by itself just
before a random write to its preferences store, drawn over every write a
run makes (start-up, play and the quit path that a SIGTERM at a random
moment after "GameScene" starts), so inside a commit; SIGTERM and then
SIGKILL at a random moment of the quit path; SIGTERM alone, after which the
run must end through its quit path with status 143 and its store whole; and
SIGKILL or a write kill in the very first start-up, on an empty folder of
its own (restarted once afterwards); and a run of one level under a limit on
the size of any file it writes (SIGXFSZ left at its default, as a shell
leaves it), drawn so that its store's writes may fail, which must end by
itself with status 5 if it left anything unwritten (a commit, its store, a
line of its commit log, an event it sent) and 0 if not; and SIGKILL while a
run given --pictures writes a picture (from a random moment after
"GameScene"; with none written by then, a SIGTERM's quit path writes the
page), then a restart killed inside its sweep of the dead run's temporaries
(some planted for it), the runs after it given the folder until one has
swept it. Each stop is judged by the way it was timed.

After every stop it checks a copy of the store (the database with its
journals and shared memory, copied as the stop left them, so that the folder
stays for the restarted game to recover): that it passes SQLite's integrity
check, that every key holds the last value the game committed before the
stop, as the game reads it (its type with its value), that the analytics
stream holds only whole lines, and that every analytics event telling of a
stored change (coins and gems got or spent, a weapon got or upgraded, a
talent got or upgraded) tells of the value the store held when the event was
written, and its level played (play_lev) the level the store held; a price
paid must be committed with what it bought; a run that ended by itself or
through its quit path wrote each event it sent, once; no summary says a
check failed; every picture and the page at the pictures folder's top is
whole, and a run that reached GameScene left no earlier run's temporary
there. A part line a stop left at the stream's end, or the commit log's, is
no line: the next run ends it and it is set aside (its commit stays under
way). The game
logs each commit to a file: a line per key before the write and one once it
is committed, with the commit's number and the count of analytics lines
written so far, so the keys of a batch under way at the stop must hold
either all their new values or all their old ones, each event is placed
among the commits, and the stream must hold every line counted. A log with
lines missing makes the store's rows the truth for what came after them,
but a watched value a logged commit or an earlier run had replaced is still
a loss, and the events written before the last commit known in order are
judged as ever. A run
that ends through its quit path after SIGTERM must leave no commit
unwritten. Each restart must not find its store damaged, must play from the
values its store holds (never from a new player's, as a store it could not
use would give: its first level is the stored one, with the stored
balances), and one that is not stopped early must reach "GameScene" and play
on.
"""
import argparse
import collections
import json
import math
import os
import random
import re
import resource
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
INT32 = range(-(1 << 31), 1 << 31)
FLOAT_MAX = 3.4028234663852886e38
STORE = "prefs.sqlite"
JOURNALS = (STORE + "-wal", STORE + "-journal")
STORE_FILES = (STORE, *JOURNALS, STORE + "-shm")
ANALYTICS = "analytics.jsonl"
PLAY, STARTUP, WRITE, QUIT, TERM, FIRST, LIMIT, PICTURES = (
    "after GameScene", "during start-up", "at a store write", "in the quit path", "by SIGTERM alone",
    "in the very first start-up", "under a file size limit", "inside a picture's write")
# A writer's temporary file, ".NAME.tmp-PID-N", and the end of a whole picture and of a whole page.
TEMPORARY = re.compile(r"\..+\.tmp-(\d+)-\d+")
PNG_START, PNG_END = b"\x89PNG\r\n\x1a\n", b"\x00\x00\x00\x00IEND\xaeB`\x82"
PAGE, PAGE_END = "index.html", b"</html>\n"
# Temporaries of a dead run planted for a restart's sweep, so that a stop can land inside it.
DECOYS = 2000
# What the game says when it cannot use its store: it then plays from a new
# player's values; and when it cannot save to it; and when its commit log was cut.
FRESH = "values are kept in memory"
UNSAVED = "will not be saved"
UNLOGGED = "a commit was not logged"
# What a purchase gives for its price: a weapon or its level, a talent or its level.
GRANTED = re.compile(r"(Primary|Secondary|Skill)Weapon\d+(level)?|TalentData_\w+")
# An event the game sent, as its transcript tells it (written to the file or not).
SENT = "analytics: "
# The scripted player's first line of a level: the level played and the balances it starts with.
LEVEL = re.compile(r"\] level (\d+): map .*, coins (-?\d+), gems (-?\d+)$")
# The summary's count of the checks of the game that failed in the run.
CHECKS_FAILED = re.compile(r"  checks failed: (\d+)$")
# The status of a run that ended by itself having lost data it could not write.
DATA_NOT_SAVED = 5
# Ended by SIGTERM through the quit path: the status a shell gives a process the signal ended.
TERM_STATUS = 128 + signal.SIGTERM


def kill_at_write(n):
    """How a run is told to kill itself just before its nth store write: the
    arguments added to its command line and the variables to its environment."""
    return ["--set", f"desktop.killAtWrite={n}"], {}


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
        self.start = {}  # the values when the last run read began
        # Each commit of the last run read, in order: its changes (every value
        # it tried, when writes that failed were folded into it) and the count
        # of analytics lines written before it was done.
        self.commits = []
        self.entries = []  # the lines of the last run read
        self.cut = False  # lines of the last run read are missing from it
        self.torn = b""  # part of a line a stop left at the end, which the next run ends
        self.faults = []  # what of the last run read is no log the game writes
        self.known = 0  # how many of its commits come before any line missing
        self.history = {}  # each watched key's values as committed, oldest first

    def read_run(self):
        """Takes in the commits of the run since the last call; returns the
        changes of the commit under way at its end (or None). A part line a
        stop left at the end is no line: the commit it was written for stays
        under way, and once the next run ends it, it is set aside."""
        self.commits, self.entries, self.cut, self.faults = [], [], False, []
        self.start = dict(self.values)
        if not os.path.exists(self.path):
            return None
        with open(self.path, "rb") as f:
            f.seek(self.offset)
            data = f.read()
        whole = data[:data.rfind(b"\n") + 1]
        self.offset += len(whole)
        lines = whole.split(b"\n")[:-1]
        if self.torn and lines and lines[0] == self.torn:
            lines = lines[1:]
        self.torn = data[len(whole):]
        changes, order, done, finished = {}, [], set(), {}
        for line in lines:
            try:
                entry = json.loads(line)
                n, stage, key, value = entry["commit"], entry["stage"], entry["key"], entry["value"]
                entry["events"]
            except (ValueError, TypeError, KeyError):
                self.faults.append(f"its commit log holds a line that is none: {line[:80]!r}")
                continue
            self.entries.append(entry)
            if stage == "begin":
                if n in done:
                    self.faults.append(f"commit {n} begins again after it was committed")
                    continue
                if n not in changes:
                    # A run numbers its commits on from 1: a number passed over lost its lines.
                    self.cut |= n != (order[-1] if order else 0) + 1
                    changes[n] = []
                    order.append(n)
                changes[n].append((key, value))
            else:
                finished.setdefault(n, set()).add(key)
                if n not in done:
                    done.add(n)
                    self.values = applied(self.values, changes.get(n, []))
                    self.commits.append((changes.get(n, []), entry["events"]))
                    self.note_history(changes.get(n, []))
        # Each key of a commit is logged begun and, once committed, done; the
        # done lines of the last may be cut short by the stop.
        last = order[-1] if order else None
        self.cut |= any({key for key, _ in changes.get(n, [])} != keys
                        and not (self.torn and n == last and keys <= {key for key, _ in changes[n]})
                        for n, keys in finished.items())
        self.seen.update(k for k in self.values if WATCHED.fullmatch(k))
        # The commits before the first one whose lines are missing: all that is known in order.
        self.known = 0
        while (self.known < len(order) and order[self.known] == self.known + 1 and order[self.known] in done
               and finished[order[self.known]] == {key for key, _ in changes[order[self.known]]}):
            self.known += 1
        under_way = [n for n in order if n not in done]
        if len(under_way) > 1:
            self.faults.append(f"commits {under_way} were all under way at once")
            return None
        return changes[under_way[0]] if under_way else None

    def note_history(self, changes):
        for key, value in changes:
            if WATCHED.fullmatch(key):
                history = self.history.setdefault(key, [])
                if not history or not same(history[-1], value):
                    history.append(value)


class Unreadable:
    """A row the game cannot read as its kind says: it reads the key's default."""

    def __init__(self, kind, value):
        self.kind, self.value = kind, value

    def __repr__(self):
        return f"{self.value!r} under kind {self.kind}, which the game reads as the key's default"


def as_read(kind, value):
    """The value the game reads from a row of the store (PrefsDatabase::Read)."""
    if kind == KIND_INT and type(value) is int and value in INT32:
        return value
    if kind == KIND_FLOAT:
        if value is None:
            return float("nan")  # SQLite keeps NaN as NULL
        if type(value) in (int, float) and not (math.isfinite(value) and abs(value) > FLOAT_MAX):
            return float(value)
    if kind == KIND_STRING and type(value) is str:
        return value
    return Unreadable(kind, value)


def same(stored, logged):
    if logged is None or stored is None:
        return stored is logged
    if type(stored) is not type(logged):
        return False
    return stored == logged or isinstance(stored, float) and math.isnan(stored) and math.isnan(logged)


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
    """The rows of a copy of the store, as the game reads them, and its
    integrity check's verdict."""
    shutil.rmtree(scratch, ignore_errors=True)
    os.makedirs(scratch)
    for name in STORE_FILES:
        if os.path.exists(os.path.join(data, name)):
            shutil.copy2(os.path.join(data, name), os.path.join(scratch, name))
    copy = os.path.join(scratch, STORE)
    if not os.path.exists(copy):
        return "ok", {}
    db = sqlite3.connect(copy)
    try:
        verdict = db.execute("PRAGMA integrity_check").fetchone()[0]
        # A store killed before its table was made holds nothing yet.
        if not db.execute("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'prefs'").fetchone():
            return verdict, {}
        rows = {key: as_read(kind, value) for key, kind, value in db.execute("SELECT key, kind, value FROM prefs")}
        return verdict, rows
    except sqlite3.DatabaseError as error:
        return str(error), {}
    finally:
        db.close()


def told(event):
    """The stored key and value an analytics event tells of, as text (or None)."""
    name, params = event.get("event"), event.get("params")
    if not isinstance(params, dict):
        return None
    if name in ("gt_get_coins", "gt_cost_coins"):
        key = {"coin": "coin", "diamond": "gem"}.get(params.get("coin_type"))
        return (key, params.get("coin_left")) if key else None
    weapon = f"{params.get('equ_position')}{params.get('equ_id')}"
    if name == "gt_get_equ":
        return weapon, "1"
    if name == "gt_equ_growup":
        return weapon + "level", params.get("equ_lev")
    talent = f"TalentData_{params.get('talent_id')}"
    if name == "gt_talent":
        return (talent, "1") if params.get("type") == "lottery" else (talent + "level", params.get("talent_lev"))
    return None


def stored_level(event):
    """The level an analytics event says was played (play_lev), as text, or None."""
    params = event.get("params")
    level = params.get("play_lev") if isinstance(params, dict) else None
    return None if level is None else str(level)


def unfounded(events, start, commits, under_way=None):
    """The events that tell of what the store did not hold when they were
    written: each event's stored change, and its level played (the level
    index plus one), must be what the commits done before it left, or a value
    the last of them tried (one that folded in writes that failed). A price
    paid must be committed with what it bought: a commit that holds only the
    balance, followed by one that grants, split a purchase a stop between
    them leaves paid for and not given."""
    problems, values, done = [], dict(start), 0
    for index, event in enumerate(events):
        while done < len(commits) and commits[done][1] <= index:
            values = applied(values, commits[done][0])
            done += 1
        tried = commits[done - 1][0] if done else []

        def held(key):
            return {str(v) for v in [values.get(key)] + [v for k, v in tried if k == key] if type(v) is int}

        if event is None:
            continue
        claim = told(event)
        if claim is not None and str(claim[1]) not in held(claim[0]):
            problems.append(f"analytics tell of {claim[0]} = {claim[1]} ({event.get('event')}), which the store "
                            f"did not hold when the event was written (it held {values.get(claim[0])!r})")
        # A price committed alone, the next commit granting: the purchase was split.
        alone = claim is not None and {(k, str(v)) for k, v in tried} == {(claim[0], str(claim[1]))}
        if alone and event.get("event") == "gt_cost_coins":
            following = commits[done][0] if done < len(commits) else under_way or []
            bought = sorted({k for k, _ in following if GRANTED.fullmatch(k)})
            if bought:
                problems.append(f"analytics tell of a price paid ({claim[0]} = {claim[1]}) committed apart from what "
                                f"it bought ({', '.join(bought)}, in the next commit)")
        level = stored_level(event)
        if level is not None and level not in {str(int(v) + 1) for v in held("levelIndex") or {"0"}}:
            problems.append(f"analytics tell of level {level} played ({event.get('event')}), while the store "
                            f"held levelIndex {values.get('levelIndex', 0)!r}")
    return problems


def replaced(rows, start, entries, sent, history):
    """With lines of its commit log missing, what a run committed after them
    is known from the store alone; yet a watched key that holds a value a
    logged commit had replaced, or none, lost that commit, unless an event
    sent later tells of the value again (a later change back). A watched key
    the run did not log keeps what earlier runs committed: none, or a value
    one of them had replaced, with no event telling of it, lost that."""
    lost = []
    logged = {e["key"] for e in entries}
    if "" not in logged:
        for key in sorted(k for k in start if WATCHED.fullmatch(k) and k not in logged):
            committed, stored = start[key], rows.get(key)
            if same(stored, committed) or any(told(e) in ((key, stored), (key, str(stored))) for e in sent):
                continue
            if stored is None or any(same(stored, v) for v in history.get(key, [])):
                lost.append(f"{key}: stored {stored!r}, committed {committed!r} by an earlier run (the commit log "
                            "was cut afterwards)")
    for key in sorted(k for k in logged if WATCHED.fullmatch(k)):
        at = [i for i, e in enumerate(entries) if e["key"] == key and e["stage"] == "done"]
        if not at:
            continue
        committed = entries[at[-1]]["value"]
        tried = [e["value"] for e in entries[at[-1] + 1:] if e["key"] == key]
        older = [start.get(key)] + [entries[i]["value"] for i in at[:-1]]
        stored = rows.get(key)
        if any(same(stored, v) for v in [committed] + tried):
            continue
        if stored is None or any(same(stored, v) for v in older) and not retold(sent, key, stored, committed):
            lost.append(f"{key}: stored {stored!r}, committed {committed!r} (the commit log was cut afterwards)")
    return lost


def retold(sent, key, value, after):
    """Whether an event sent tells of the key holding the value after the last one telling of it holding `after`."""
    def last(v):
        return max((i for i, e in enumerate(sent) if told(e) in ((key, v), (key, str(v)))), default=-1)
    return last(value) > last(after) >= 0


def not_from_store(level, start, entries, logged):
    """What of the first level a run played (its number, and, when every
    change was logged, its balances) came from no value its store held at
    the start nor from one the run stored before it."""
    if level is None:
        return []
    number, balances = level[0], dict(zip(("coin", "gem"), level[1:]))
    wrong = []
    held = start.get("levelIndex", 0)
    if type(held) is int and number != held + 1:
        wrong.append(f"level {number}, while the store held levelIndex {held}")
    for key, shown in balances.items() if logged else ():
        if type(start.get(key)) is int and shown not in {start[key]} | {e["value"] for e in entries if e["key"] == key}:
            wrong.append(f"{key} {shown}, while the store held {start[key]}")
    return wrong


def temporaries(folder):
    """The writers' temporaries at the top of a pictures folder, by name, each with its writer's process id."""
    names = os.listdir(folder) if os.path.isdir(folder) else []
    return {name: int(m.group(1)) for name in names for m in [TEMPORARY.fullmatch(name)] if m}


def broken_pictures(folder):
    """The pictures and the page at the top of a pictures folder that are not whole."""
    broken = []
    for name in sorted(os.listdir(folder) if os.path.isdir(folder) else []):
        path = os.path.join(folder, name)
        if name.startswith(".") or not os.path.isfile(path):
            continue
        with open(path, "rb") as f:
            data = f.read()
        if name.endswith(".png") and not (data.startswith(PNG_START) and data.endswith(PNG_END)) \
                or name == PAGE and not data.endswith(PAGE_END):
            broken.append(f"{name} ({len(data)} bytes)")
    return broken


def unmatched(sent, events):
    """How many of the events a run sent the file lacks, and how many it
    holds that the run did not send (or more often than it sent them); an
    event the transcript cut is matched by count alone."""
    def counted(some):
        return collections.Counter(json.dumps(e, sort_keys=True) for e in some if e)
    sent_, written = counted(sent), counted(events)
    return sum((sent_ - written).values()), max(0, sum((written - sent_).values()) - sum(not e for e in sent))


class Stream:
    """The analytics stream of a data folder, read one run at a time."""

    def __init__(self, path):
        self.path = path
        self.offset = 0
        self.torn = b""  # part of a line at the end, which the next line written ends

    def read_run(self):
        """The events the run since the last call wrote, one per whole line
        (None for a line that is not one), and how many of its lines are
        broken. A part line left at the end (a write cut short by a stop) is
        no event: the game ends it before its next line, which it sets aside
        from the events that follow."""
        if not os.path.exists(self.path):
            return [], 0
        with open(self.path, "rb") as f:
            f.seek(self.offset)
            data = f.read()
        whole = data[:data.rfind(b"\n") + 1]
        self.offset += len(whole)
        lines = whole.split(b"\n")[:-1]
        if self.torn and lines and lines[0] == self.torn:
            lines = lines[1:]
        events, broken = [], 0
        for line in lines:
            try:
                events.append(json.loads(line))
            except ValueError:
                events.append(None)
                broken += 1
        self.torn = data[len(whole):]
        return events, broken


class Folder:
    """A data folder of the campaign, with its commit log and what was judged of it."""

    def __init__(self, path):
        shutil.rmtree(path, ignore_errors=True)
        os.makedirs(path)
        self.data = path
        self.ledger = Ledger(path + "-commits.jsonl")
        if os.path.exists(self.ledger.path):
            os.remove(self.ledger.path)
        self.stream = Stream(os.path.join(path, ANALYTICS))
        self.scratch = path + "-check"

    def check(self, after, figures, problems, game, ended=None):
        """Judges what the last run left; a run that ended by itself (ended
        gives the status) must end with status 5 if it left anything
        unwritten and 0 if not, and one that ended through its quit path must
        leave nothing under way."""
        quit_path = ended == TERM_STATUS
        if any(os.path.exists(p) and os.path.getsize(p) > 0 for p in (os.path.join(self.data, j) for j in JOURNALS)):
            figures["stops that left a journal to recover"] += 1
        verdict, rows = stored_values(self.data, self.scratch)
        if verdict != "ok":
            figures["damaged stores"] += 1
            problems.append(f"{after}: integrity check says {verdict}")
        under_way = self.ledger.read_run()
        problems.extend(f"{after}: {fault}" for fault in self.ledger.faults)
        cut = game.unlogged or self.ledger.cut
        lost_before_cut = []
        if cut and game.limit is None:
            problems.append(f"{after}: lines of its commit log are missing, with no limit on its files")
        if cut:
            # What it committed is not all known: the store's rows are the truth from here.
            figures["runs whose commit log a limit cut"] += 1
            lost_before_cut = replaced(rows, self.ledger.start, self.ledger.entries, game.sent, self.ledger.history)
            self.ledger.values, under_way = dict(rows), None
            self.ledger.note_history(sorted(rows.items()))
        events, broken = self.stream.read_run()
        # A run that ended by itself or through its quit path printed every event it wrote.
        missing, extra = unmatched(game.sent, events) if ended in (0, DATA_NOT_SAVED, TERM_STATUS) else (0, 0)
        if extra:
            problems.append(f"{after}: the analytics file holds {extra} events of the run it did not send, or "
                            f"more often than it sent them (see {game.out.name})")
        if quit_path and missing:
            problems.append(f"{after}: ended with status {ended}, yet {missing} of the {len(game.sent)} analytics "
                            f"events it sent are not in the analytics file (see {game.out.name})")
        if game.checks_failed:
            problems.append(f"{after}: its summary says {game.checks_failed} checks failed (see {game.out.name})")
        if ended in (0, DATA_NOT_SAVED):
            unwritten = ([f"a commit was never written: {under_way!r}"] * (under_way is not None)
                         + ["its store could not be written"] * (game.limit is not None
                                                                  and (game.unsaved or game.fresh))
                         + ["lines of its commit log were not written"] * cut
                         + [f"{missing} of the {len(game.sent)} analytics events it sent are not "
                            "in the analytics file"] * (missing > 0))
            if ended == 0 and unwritten:
                problems.append(f"{after}: ended with status 0, yet {'; '.join(unwritten)} (see {game.out.name})")
            elif ended == DATA_NOT_SAVED and not unwritten:
                problems.append(f"{after}: ended with status {ended}, yet it wrote all it was asked to "
                                f"(see {game.out.name})")
        elif quit_path and under_way is not None:
            problems.append(f"{after}: ended with status {ended}, yet a commit was never written: {under_way!r}")
        if quit_path and any(os.path.exists(os.path.join(self.data, j)) for j in JOURNALS):
            problems.append(f"{after}: the quit path left the store's journal, so it was not closed")
        logged = game.limit is None and not game.unsaved
        elsewhere = not_from_store(game.first_level, self.ledger.start, self.ledger.entries, logged)
        if game.fresh and self.ledger.start:
            problems.append(f"{after}: could not use its store and played from a new player's values "
                            f"(see {game.out.name})")
        elif elsewhere and self.ledger.start:
            problems.append(f"{after}: played from a new player's values, not its store's: its first level showed "
                            f"{'; '.join(elsewhere)} (see {game.out.name})")
        elif game.unsaved and game.limit is None:
            problems.append(f"{after}: could not save to its store (see {game.out.name})")
        self.ledger.values, landed, lost = judge(rows, self.ledger.values, under_way)
        lost += lost_before_cut
        if under_way is not None:
            figures["stops inside a commit"] += 1
            figures["of which landed whole"] += landed
        figures["committed values lost"] += len(lost)
        problems.extend(f"{after}: lost {entry}" for entry in lost)
        figures["broken lines"] += broken
        if broken:
            problems.append(f"{after}: {broken} broken analytics lines")
        counted = max((e["events"] for e in self.ledger.entries), default=0)
        if counted > len(events):
            problems.append(f"{after}: its commit log counts {counted} analytics lines written, yet the analytics "
                            f"file holds {len(events)} of the run")
        if cut:
            # Only the events written before the last commit known in order can be placed among the commits.
            known = self.ledger.commits[:self.ledger.known]
            false = unfounded(events[:known[-1][1] if known else 0], self.ledger.start, known)
        else:
            false = unfounded(events, self.ledger.start, self.ledger.commits, under_way)
        figures["analytics events told of stored changes"] += sum(e is not None and told(e) is not None for e in events)
        figures["false analytics events"] += len(false)
        problems.extend(f"{after}: {entry}" for entry in false)


class Game:
    """One run of the game; its transcript is read as it comes."""

    def __init__(self, program, folder, seed, transcript, kill_at=None, limit=None, pictures=None):
        self.started = time.monotonic()
        self.reached_at = None
        self.reached = threading.Event()
        self.termed_at = None
        self.lines_after = 0
        self.damaged = False
        self.quit_path = False
        self.killed = False
        self.gave_up = False
        self.fresh = self.unsaved = self.unlogged = False
        self.sent = []  # the analytics events it sent, as its transcript tells them
        self.first_level = None  # the number and balances (coins, gems) of the first level it played
        self.checks_failed = 0  # as its summary says
        self.limit = limit
        self.out = open(transcript, "w", encoding="utf-8")
        # A limited run logs to a file of its own, begun empty, so the limit
        # leaves room for its log; it joins the folder's log afterwards.
        self.log = folder.ledger.path + ("-limited" if limit else "")
        if limit and os.path.exists(self.log):
            os.remove(self.log)
        command = [program, "--play", "--data", folder.data, "--seed", str(seed),
                   "--set", f"desktop.commitLog={self.log}"]
        if limit:
            command += ["--levels", "1"]
        self.pictures = pictures
        if pictures:
            command += ["--pictures", pictures]
        environment = dict(os.environ)
        if kill_at:
            arguments, variables = kill_at_write(kill_at)
            command += arguments
            environment.update(variables)

        # SIGXFSZ stays at its default (subprocess restores it), as a shell
        # leaves it, so the game's own handling of a write past the limit is tried.
        def limited():
            resource.setrlimit(resource.RLIMIT_FSIZE, (limit, resource.getrlimit(resource.RLIMIT_FSIZE)[1]))

        self.process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                                        errors="replace", env=environment, preexec_fn=limited if limit else None)
        self.folder = folder
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        for line in self.process.stdout:
            self.out.write(line)
            if "is damaged" in line:
                self.damaged = True
            self.fresh |= FRESH in line
            self.unsaved |= UNSAVED in line
            self.unlogged |= UNLOGGED in line
            if line.startswith(SENT + "{"):
                try:
                    event = json.loads(line[len(SENT):])
                except ValueError:
                    event = None
                self.sent.append(event if isinstance(event, dict) else {})
            level = self.first_level is None and LEVEL.search(line.rstrip("\n"))
            if level:
                self.first_level = tuple(map(int, level.groups()))
            failed = CHECKS_FAILED.match(line)
            if failed:
                self.checks_failed = int(failed.group(1))
            if "stopped by SIGTERM" in line:
                self.quit_path = True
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
        if self.log != self.folder.ledger.path and os.path.exists(self.log):
            with open(self.log, "rb") as own, open(self.folder.ledger.path, "ab") as joined:
                data = own.read()
                # As the game's own append does, a part line a stop left is ended first.
                if joined.tell() > 0:
                    with open(self.folder.ledger.path, "rb") as tail:
                        tail.seek(-1, os.SEEK_END)
                        if tail.read(1) != b"\n":
                            joined.write(b"\n")
                joined.write(data[:data.rfind(b"\n") + 1])  # a line the limit cut is not one
            os.remove(self.log)
        return status

    def run(self, kill_after_start=None, kill_after_scene=None, term_after_scene=None, kill_after_term=None,
            give_up=120, kill_when=None):
        """Waits for the game to end, stopping it at the moments given
        (seconds after its start, after it reached GameScene, after the
        SIGTERM) or once kill_when() holds; returns its status and whether it
        reached GameScene."""
        while self.process.poll() is None:
            now = time.monotonic()
            reached_at = self.reached_at
            if kill_when is not None and kill_when():
                self.kill()
                break
            if term_after_scene is not None and self.termed_at is None and reached_at \
                    and now >= reached_at + term_after_scene:
                self.termed_at = now
                self.process.send_signal(signal.SIGTERM)
            if (kill_after_start is not None and now >= self.started + kill_after_start
                    or kill_after_scene is not None and reached_at and now >= reached_at + kill_after_scene
                    or kill_after_term is not None and self.termed_at and now >= self.termed_at + kill_after_term):
                self.kill()
                break
            if now >= self.started + give_up:
                self.gave_up = True
                self.kill()
                break
            time.sleep(0.002)
        status = self.finish()
        return status, self.reached_at is not None


class Writes:
    """The range a run's store writes are drawn from, learnt from the runs:
    half as much again as the furthest write a run died at, and brought down
    by a draw that no run reached, so draws come to cover every write a run
    makes, up to its quit path."""

    def __init__(self, first):
        self.reach = first
        self.furthest = 0

    def draw(self, rng):
        return rng.randint(1, self.reach)

    def died_at(self, n):
        self.furthest = max(self.furthest, n)
        self.reach = max(self.reach, n + n // 2)

    def missed(self, n):
        self.reach = max(self.furthest + self.furthest // 2, n // 2, 2)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("kills", nargs="?", type=int, default=200)
    parser.add_argument("--seed", type=int, default=None)
    parser.add_argument("--program", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--most-delay", type=float, default=2.5,
                        help="longest time after reaching GameScene before a stop, in seconds")
    parser.add_argument("--first-writes", type=int, default=400,
                        help="the store writes drawn from at first (the range widens as runs reach further)")
    parser.add_argument("--limits", type=int, nargs=2, default=(16 << 10, 256 << 10), metavar=("LEAST", "MOST"),
                        help="the range the file size limit of a limited run is drawn from, in bytes")
    args = parser.parse_args()
    seed = args.seed if args.seed is not None else random.SystemRandom().randrange(1 << 31)
    rng = random.Random(seed)
    print(f"crash test: {args.kills} kills, seed {seed} (scripts/crash-test {args.kills} --seed {seed} repeats it)")

    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(args.work)
    folder = Folder(os.path.join(args.work, "data"))
    kills = {way: 0 for way in (PLAY, STARTUP, WRITE, QUIT, TERM, FIRST, LIMIT, PICTURES)}
    figures = {"damaged stores": 0, "committed values lost": 0, "broken lines": 0,
               "analytics events told of stored changes": 0, "false analytics events": 0,
               "stops that left a journal to recover": 0, "stops inside a commit": 0, "of which landed whole": 0,
               "write kills in the quit path": 0, "restarts without GameScene": 0,
               "runs that ended by themselves": 0, "limited runs that lost writes (status 5)": 0,
               "runs whose commit log a limit cut": 0, "stops inside a picture's write": 0,
               "stops inside the sweep of temporaries": 0}
    problems = []
    started = time.monotonic()
    writes, first_writes = Writes(args.first_writes), Writes(args.first_writes)
    startup = first_startup = None  # how long the last start-up, and the very first, took to reach GameScene
    quit_time = 1.0  # how long the quit path takes after SIGTERM, measured on the runs it ended
    # The pictures folder of the runs that write pictures; while a stop has
    # left temporaries there, the next run is given it too, to sweep them.
    pictures = os.path.join(args.work, "pictures")
    pictures_due = False

    def judge_pictures(what, game, reached):
        """Every picture and the page whole, whatever the stop; once the run
        reached GameScene, no temporary of an earlier run left."""
        problems.extend(f"{what}: a picture or the page is not whole: {name}" for name in broken_pictures(pictures))
        left = [name for name, pid in temporaries(pictures).items() if pid != game.process.pid]
        if reached and left:
            problems.append(f"{what}: {len(left)} temporaries of earlier runs are left in {pictures}, "
                            f"{', '.join(sorted(left)[:3])} among them (see {game.out.name})")

    def sweep_stop(run, what, dead):
        """A restart stopped inside its sweep of a dead run's temporaries, some
        planted so that there is one to stop in."""
        os.makedirs(pictures, exist_ok=True)
        for i in range(DECOYS):
            open(os.path.join(pictures, f".decoy{i:04}.png.tmp-{dead}-{i}"), "wb").close()
        planted = len(temporaries(pictures))
        restart = Game(args.program, folder, rng.randrange(1 << 30), os.path.join(args.work, f"run-{run:03}-sweep.log"),
                       pictures=pictures)
        _, reached = restart.run(kill_after_scene=0, kill_when=lambda: len(temporaries(pictures)) < planted)
        figures["stops inside the sweep of temporaries"] += 0 < len(temporaries(pictures)) < planted
        if reached and len(temporaries(pictures)) == planted:
            problems.append(f"{what}: the restart reached GameScene with none of {planted} dead temporaries swept "
                            f"(see {restart.out.name})")
        if restart.damaged:
            figures["damaged stores"] += 1
            problems.append(f"{what}: the restart found its store damaged (see {restart.out.name})")
        folder.check(f"the restart stopped in its sweep after {what}", figures, problems, restart)
        judge_pictures(f"the restart stopped in its sweep after {what}", restart, False)

    def first_start_up(run):
        """A stop in the very first start-up on an empty folder of its own, then a restart from what it left."""
        side = Folder(os.path.join(args.work, "first"))
        by_write = rng.random() < 0.5
        at_write = first_writes.draw(rng) if by_write else None
        what = f"run {run}, {FIRST}" + (f" at write {at_write}" if by_write else "")
        game = Game(args.program, side, rng.randrange(1 << 30), os.path.join(args.work, f"run-{run:03}-first.log"),
                    at_write)
        if by_write:
            status, reached = game.run(kill_after_scene=0)  # a draw past its start-up ends with it
            if status == -signal.SIGKILL and not game.killed:
                first_writes.died_at(at_write)
            elif reached:
                first_writes.missed(at_write)
        else:
            status, reached = game.run(kill_after_start=rng.uniform(0, first_startup), kill_after_scene=0)
        if status not in (-signal.SIGKILL,):
            problems.append(f"{what}: ended with status {status} (see {game.out.name})")
        if game.gave_up:
            problems.append(f"{what}: did not reach GameScene (see {game.out.name})")
        side.check(f"kill {sum(kills.values()) + 1} ({what})", figures, problems, game)
        restart = Game(args.program, side, rng.randrange(1 << 30),
                       os.path.join(args.work, f"run-{run:03}-first-restart.log"))
        _, reached = restart.run(kill_after_scene=0)
        if not reached or restart.damaged:
            figures["restarts without GameScene"] += not reached
            figures["damaged stores"] += restart.damaged
            problems.append(f"{what}: the restart " + ("found its store damaged" if restart.damaged else
                                                       "did not reach GameScene") + f" (see {restart.out.name})")
        side.check(f"the restart after {what}", figures, problems, restart)

    run, deck = 0, []
    while sum(kills.values()) < args.kills:
        run += 1
        if run > 4 * args.kills + 10:
            problems.append(f"{run - 1} runs made only {sum(kills.values())} stops: most ended by themselves")
            break
        # The first run measures the start-ups that later ones are stopped in;
        # then each way once in every round of them, in a random order.
        if startup is None:
            way = PLAY
        else:
            if not deck:
                deck = rng.sample(list(kills), len(kills))
            way = deck.pop()
        if way == FIRST:
            first_start_up(run)
            kills[FIRST] += 1
            continue
        transcript = os.path.join(args.work, f"run-{run:03}.log")
        at_write = writes.draw(rng) if way == WRITE else None
        # Drawn evenly over the sizes' scale, so that both a store that
        # cannot open for writing and a journal that fills up later are tried.
        limit = round(math.exp(rng.uniform(*map(math.log, args.limits)))) if way == LIMIT else None
        # Not to a limited run: its pictures would be lost to the limit too.
        given = pictures if way == PICTURES or pictures_due and way != LIMIT else None
        game = Game(args.program, folder, rng.randrange(1 << 30), transcript, at_write, limit, given)
        delay = rng.uniform(0, args.most_delay)
        if way == STARTUP:
            status, reached = game.run(kill_after_start=rng.uniform(0, startup))
        elif way == WRITE:
            # Every run as long, so that the range learnt is one run's; a draw
            # past its play's writes falls in the quit path a SIGTERM starts,
            # and the kill after it only ends a quit path that hangs.
            status, reached = game.run(term_after_scene=args.most_delay, kill_after_term=max(10 * quit_time, 30))
        elif way == QUIT:
            status, reached = game.run(term_after_scene=delay, kill_after_term=rng.uniform(0, quit_time))
        elif way == TERM:
            status, reached = game.run(term_after_scene=delay)
        elif way == LIMIT:
            status, reached = game.run()
        elif way == PICTURES:
            # Killed while it writes a picture, from a random moment on; with
            # none written by then, a SIGTERM's quit path writes the page.
            def writing(game=game, delay=delay):
                return game.reached_at is not None and time.monotonic() >= game.reached_at + delay \
                    and game.process.pid in temporaries(pictures).values()
            status, reached = game.run(term_after_scene=delay + args.most_delay,
                                       kill_after_term=max(10 * quit_time, 30), kill_when=writing)
        else:
            status, reached = game.run(kill_after_scene=delay)
        if reached and way != LIMIT:
            startup = game.reached_at - game.started
            first_startup = first_startup or startup
        if game.termed_at and status == TERM_STATUS:
            quit_time = time.monotonic() - game.termed_at
        what = f"run {run}, {way}" + (f" {at_write}" if at_write else "") + (f" of {limit} bytes" if limit else "")
        if game.gave_up or game.killed and not reached and way != STARTUP:
            figures["restarts without GameScene"] += 1
            problems.append(f"{what}: did not reach GameScene (see {transcript})")
            break
        ended_by = None
        if game.killed:
            ended_by = PICTURES if way == PICTURES else QUIT if game.termed_at else PLAY if reached else STARTUP
        elif status == -signal.SIGKILL and way == WRITE:
            ended_by = WRITE
            writes.died_at(at_write)
            figures["write kills in the quit path"] += game.termed_at is not None
        elif game.termed_at:
            ended_by = TERM
            if way == WRITE:
                writes.missed(at_write)
            if status != TERM_STATUS or not game.quit_path:
                problems.append(f"{what}: SIGTERM ended it with status {status}"
                                + ("" if game.quit_path else ", not through its quit path") + f" (see {transcript})")
        elif way == LIMIT:
            ended_by = LIMIT
            figures["limited runs that lost writes (status 5)"] += status == DATA_NOT_SAVED
            if status not in (0, DATA_NOT_SAVED):
                problems.append(f"{what}: ended with status {status}, neither 0 nor {DATA_NOT_SAVED} "
                                f"(see {transcript})")
        else:
            figures["runs that ended by themselves"] += 1
            if status != 0:
                problems.append(f"{what}: ended with status {status} (see {transcript})")
        if ended_by:
            kills[ended_by] += 1
        if game.damaged:
            figures["damaged stores"] += 1
            problems.append(f"{what}: the game found its store damaged (see {transcript})")
        # Only a stop timed from GameScene waited the delay: a start-up kill
        # that lands after a quick start-up's GameScene waited none of it.
        if reached and game.lines_after == 0 and delay > 0.5 and way in (PLAY, QUIT, TERM) and ended_by:
            problems.append(f"{what}: nothing happened after GameScene in {delay:.2f} s (see {transcript})")
        folder.check(f"kill {sum(kills.values())} ({what})", figures, problems, game,
                     ended=status if ended_by in (None, TERM, LIMIT) else None)
        if given:
            judge_pictures(f"kill {sum(kills.values())} ({what})", game, reached)
            pictures_due = bool(temporaries(pictures))
        if ended_by == PICTURES:
            figures["stops inside a picture's write"] += game.process.pid in temporaries(pictures).values()
            sweep_stop(run, what, game.process.pid)
            pictures_due = bool(temporaries(pictures))

    # The last restart must find everything as the checks did.
    final = Game(args.program, folder, rng.randrange(1 << 30), os.path.join(args.work, "run-final.log"),
                 pictures=pictures if pictures_due else None)
    _, reached = final.run(kill_after_scene=0)
    if pictures_due:
        judge_pictures("the last restart", final, reached)
    if not reached:
        figures["restarts without GameScene"] += 1
        problems.append("the last restart did not reach GameScene")
    if final.damaged:
        figures["damaged stores"] += 1
        problems.append("the last restart found its store damaged")
    folder.check("the last restart", figures, problems, final)

    print(f"kills: {', '.join(f'{v} {k}' for k, v in kills.items())}")
    print(f"store writes drawn from: 1 to {writes.reach} in a run, 1 to {first_writes.reach} in the very first; "
          f"furthest write killed at: {max(writes.furthest, first_writes.furthest)}")
    print(", ".join(f"{v} {k}" for k, v in figures.items()) + f" in {time.monotonic() - started:.0f} s")
    print(f"watched keys committed: {', '.join(sorted(folder.ledger.seen)) or 'none'}")
    for p in problems[:40]:
        print("  " + p)
    ok = not problems and sum(kills.values()) == args.kills
    print("crash test: " + ("passed" if ok else "FAILED") + f" (transcripts in {args.work})")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
