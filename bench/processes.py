#!/usr/bin/env python3
"""The teacher's commands as processes, each beside a reference run here in
the same way (fork, exec, wait) on the same 12 x 12 game in a folder on
tmpfs, interleaved, medians of many runs of the processor time each took:
  solve --method simplex (its protocol printed) against glpsol solving the
  same programme from a CPLEX LP file and writing its solution;
  check of the folder (the game, simpl.txt and iter.txt) against solve of
  the same game (its exact solution).

usage: processes.py PROGRAM [RUNS]"""

import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile


def game():
    rng = random.Random(12)
    return [[rng.randint(-10000, 10000) / 1000 for _ in range(12)]
            for _ in range(12)]


def game_file(a):
    lines = [" 0 12  0 12 "]
    for row in a:
        lines.append("".join("%9.3f" % v for v in row) + " ")
    return ("\r\n".join(lines) + "\r\n").encode("cp866")


def lp_file(a):
    """max t1 + ... + t12 subject to A' t <= 1, t >= 0, A' the game less its
    least element, as the simplex method's programme."""
    least = min(min(row) for row in a)
    out = ["Maximize", " v: " + " + ".join("t%d" % j for j in range(1, 13)),
           "Subject To"]
    for i, row in enumerate(a, 1):
        terms = " + ".join("%.3f t%d" % (v - least, j)
                           for j, v in enumerate(row, 1))
        out.append(" r%d: %s <= 1" % (i, terms))
    out.append("End")
    return "\n".join(out) + "\n"


def seconds(argv, cwd):
    """The processor time (user and system) of one run: on a shared machine
    it varies far less than the time on the clock."""
    child = subprocess.Popen(argv, cwd=cwd, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    code = os.waitstatus_to_exitcode(status)
    if code not in (0, 1):
        raise SystemExit("%s: exit status %d" % (" ".join(argv), code))
    return usage.ru_utime + usage.ru_stime


def side_by_side(first, second, cwd, runs):
    a, b = [], []
    for _ in range(runs):
        a.append(seconds(first, cwd))
        b.append(seconds(second, cwd))
    return statistics.median(a) * 1e3, statistics.median(b) * 1e3


def main():
    if len(sys.argv) < 2:
        raise SystemExit(__doc__)
    program = os.path.abspath(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 41
    glpsol = shutil.which("glpsol")
    parent = "/dev/shm" if os.path.isdir("/dev/shm") else None
    with tempfile.TemporaryDirectory(prefix="matgame-processes-",
                                     dir=parent) as cwd:
        a = game()
        with open(os.path.join(cwd, "Dannie.txt"), "wb") as f:
            f.write(game_file(a))
        with open(os.path.join(cwd, "game.lp"), "w") as f:
            f.write(lp_file(a))
        # The result files check judges: the program's own.
        for extra in (["--method", "simplex", "-o", "simpl.txt"],
                      ["--method", "iterative", "--iterations", "999",
                       "-o", "iter.txt"]):
            seconds([program, "solve", "Dannie.txt", "--force"] + extra, cwd)
        for name in ("simpl.txt", "iter.txt"):
            if not os.path.isfile(os.path.join(cwd, name)):
                raise SystemExit("solve did not write %s" % name)
        rows = []
        if glpsol:
            rows.append(("solve --method simplex vs glpsol",
                         side_by_side(
                             [program, "solve", "Dannie.txt", "--method",
                              "simplex"],
                             [glpsol, "--lp", "game.lp", "-o", "glpsol.txt"],
                             cwd, runs), 1.2))
        rows.append(("check vs solve, processes",
                     side_by_side([program, "check", "."],
                                  [program, "solve", "Dannie.txt"], cwd, runs),
                     1.3))
    print("%-36s %10s %10s %8s %s" % ("figure (processor time)", "matgame ms",
                                      "ref. ms", "ratio", "goal"))
    for name, (ours, reference), goal in rows:
        ratio = ours / reference
        print("%-36s %10.2f %10.2f %7.1fx <= %.1fx: %s (%.3f)" % (
            name, ours, reference, ratio, goal,
            "met" if ratio <= goal else "NOT met", ratio))
    if not glpsol:
        print("(glpsol not found: package glpk-utils)")
    print("(references: glpsol of GLPK on the same programme; solve of the "
          "same game; medians of %d runs each, interleaved, on tmpfs)" % runs)


if __name__ == "__main__":
    main()
