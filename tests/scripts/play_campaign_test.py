"""The whole-campaign check plays every frame rate's seeds (a rate's own
count after its colon) and names the seed, the frame rate and the kind or
level of each failing run; a run that passes is only listed."""
import os
import stat
import subprocess
import tempfile
import textwrap
import unittest

SCRIPT = os.path.join(os.path.dirname(__file__), "..", "..", "scripts", "play-campaign")

# Stands in for the game: its report by seed and frame rate. Seed 2 at
# 240 fps leaves a kind unexercised, seed 1 at 10 fps stalls on level 2,
# seed 3 at 30 fps never falls; seed 3 at 60 fps fails a level outside a boss
# fight and a boss fight, and is left alone to fall; at 20 fps seed 1 fails
# two checks and seed 2 warns of a tap twice; at 45 fps seed 1 pays coins
# untold in a scene change, seed 2 tells a try's gems that its "left" line
# does not sum, and seed 3 tells every change; every other run passes.
FAKE_GAME = textwrap.dedent("""\
    #!/usr/bin/env bash
    while [ $# -gt 0 ]; do
      case $1 in --seed) seed=$2; shift 2 ;; --fps) fps=$2; shift 2 ;; *) shift ;; esac
    done
    echo "$seed $fps" >> "$(dirname "$0")/played"
    case "$seed@$fps" in
      1@10) echo "level 2 did not end within 600 s of game time" >&2; echo "  not exercised: none"; exit 4 ;;
      2@240) echo "[ 1.00s] the hero fell: revive"; echo "  not exercised: sniper, Bomb" ;;
      3@30) echo "  not exercised: none" ;;
      3@60) printf '%s\n' "[ 1.00s] level 3: map Maps/Level01, coins 0, gems 0" "[ 2.00s] the hero fell: no thanks" \
              "[ 3.00s] level 3 left: failed, 1 spawned" "[ 4.00s] level 6: map Maps/Level07 (boss fight), coins 0" \
              "[ 5.00s] level 6 left: failed, 1 spawned" "[ 6.00s] level 6: map Maps/Level07 (boss fight), coins 0" \
              "[ 7.00s] the hero, left alone, fell: revive" "[ 8.00s] level 6 left: won, 1 spawned" \
              "  not exercised: none" ;;
      1@20) printf '%s\n' "[ 1.00s] the hero fell: revive" "  not exercised: none" "summary:" \
              "  levels played: 24 of 24" "  checks failed: 2" "    level 3: the result paid 1 coins but showed 2" \
              "    exception in Invoke of 'TalentPage': std::bad_alloc (3 times)" "  data: /tmp/data"; exit 6 ;;
      2@20) echo "[ 1.00s] the hero fell: revive"; echo "  not exercised: none"
            for i in 1 2; do echo "warning: scripted player: a tap on the home screen went unanswered" >&2; done ;;
      1@45|2@45|3@45)
            gems=$([ "$seed" = 2 ] && echo "+5" || echo "+0")
            start=$([ "$seed" = 1 ] && echo 1255 || echo 1120)
            printf '%s\n' "[ 1.00s] level 6: map Maps/Level07 (boss fight), coins 868, gems 20" \
              "[ 2.00s] coins +12 = 880" "[ 3.00s] gems -5 = 15" "[ 4.00s] coins +240 = 1120" "[ 5.00s] gems +5 = 20" \
              "[ 6.00s] the hero fell: revive" \
              "[ 7.00s] level 6 left: won, 1 spawned, 1 killed, 1 revives, coins +252, gems $gems, 6.00 s of game time" \
              "[ 8.00s] level 7: map Maps/Level04, coins $start, gems 20" "  not exercised: none" ;;
      *) echo "[ 1.00s] the hero fell: revive"; echo "  not exercised: none" ;;
    esac
    """)


class PlayCampaign(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.game = os.path.join(self.folder.name, "game")
        with open(self.game, "w", encoding="utf-8") as f:
            f.write(FAKE_GAME)
        os.chmod(self.game, stat.S_IRWXU)

    def tearDown(self):
        self.folder.cleanup()

    def play(self, rates, *more):
        return subprocess.run([SCRIPT, self.game, "--seeds", "3", "--fps", rates, "--jobs", "3", *more],
                              capture_output=True, text=True, check=False)

    def played(self):
        with open(os.path.join(self.folder.name, "played"), encoding="utf-8") as f:
            return sorted(tuple(int(n) for n in line.split()) for line in f)

    def test_each_rate_plays_its_own_count_of_seeds(self):
        self.play("240:2 30 10:1")
        self.assertEqual(self.played(), [(1, 10), (1, 30), (1, 240), (2, 30), (2, 240), (3, 30)])

    def test_each_failure_names_its_seed_rate_and_kind_or_level(self):
        result = self.play("240:2 30 10:1")
        self.assertEqual(result.returncode, 1)
        failures = sorted(line.strip() for line in result.stdout.splitlines() if "FAILED" in line)
        self.assertEqual(failures, [
            "FAILED seed 1 at 10 fps: exit 4: level 2 did not end within 600 s of game time",
            "FAILED seed 1 at 10 fps: the hero never fell",
            "FAILED seed 2 at 240 fps: not exercised: sniper, Bomb",
            "FAILED seed 3 at 30 fps: the hero never fell",
        ])

    def test_a_failed_check_or_a_warning_of_the_scripted_player_fails_its_run(self):
        result = self.play("20:3")
        self.assertEqual(result.returncode, 1, result.stdout)
        failures = [line.strip() for line in result.stdout.splitlines() if "FAILED" in line]
        self.assertEqual(failures, [
            "FAILED seed 1 at 20 fps: exit 6",
            "FAILED seed 1 at 20 fps: check failed: level 3: the result paid 1 coins but showed 2",
            "FAILED seed 1 at 20 fps: check failed: exception in Invoke of 'TalentPage': std::bad_alloc (3 times)",
            "FAILED seed 2 at 20 fps: warning: scripted player: a tap on the home screen went unanswered",
        ])

    def test_a_run_whose_balance_lines_break_their_chain_fails(self):
        result = self.play("45:3")
        self.assertEqual(result.returncode, 1, result.stdout)
        failures = [line.strip() for line in result.stdout.splitlines() if "FAILED" in line]
        self.assertEqual(failures, [
            "FAILED seed 1 at 45 fps: an untold change of the balances: "
            "level 7: starts with coins 1255 but the last told was 1120",
            "FAILED seed 2 at 45 fps: an untold change of the balances: "
            "level 6 left with gems +5, but its lines add up to +0",
        ])

    def test_each_row_shows_falls_levels_failed_outside_boss_fights_and_the_left_alone_rule(self):
        result = self.play("60:3")
        self.assertEqual(result.returncode, 0, result.stdout)
        rows = {tuple(line.split()[:2]): line.split()[2:6] for line in result.stdout.splitlines()[1:]}
        self.assertEqual(rows[("3", "60")], ["0", "1", "3", "yes"])
        self.assertEqual(rows[("1", "60")], ["0", "1", "-", "no"])

    def test_runs_that_all_pass_pass(self):
        result = self.play("60:3 120:1")
        self.assertEqual(result.returncode, 0, result.stdout)
        self.assertEqual(len([line for line in result.stdout.splitlines() if line.endswith(" none")]), 4)


if __name__ == "__main__":
    unittest.main()
