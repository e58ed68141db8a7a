"""Replays a fuzz target's corpus (the arguments: the target, then its
inputs) with a temporary folder of its own, and fails when the replay fails
or leaves anything there: each run of a target must take its scratch files
with it."""
import os
import subprocess
import sys
import tempfile


def main(command):
    with tempfile.TemporaryDirectory() as scratch:
        status = subprocess.run(command, env=dict(os.environ, TMPDIR=scratch)).returncode
        left = sorted(os.listdir(scratch))
        if left:
            print(f"the replay left {len(left)} entries in its temporary folder: {', '.join(left[:10])}")
        return status if status != 0 else int(bool(left))


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
