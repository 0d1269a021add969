#!/usr/bin/env python3
"""The program's start beside a minimal C++ ncursesw program drawing the same
splash screen, both measured here in one run on a terminal of 80 x 25:
exec to the splash drawn (every text of it arrived on the terminal), and the
peak resident memory (VmHWM) once idle (the program in its menu, the
reference on its splash). Medians of several runs.

usage: startup.py PROGRAM REFERENCE [RUNS]"""

import fcntl
import os
import pty
import select
import signal
import statistics
import struct
import sys
import tempfile
import termios
import time

SPLASH = ["КАФЕДРА".encode(), "ЛОРВЕНТА".encode(), "Лабораторная".encode(),
          "МОДЕЛИРОВАНИЕ".encode(), "1994".encode()]
MENU = ["Ввод".encode(), "Методы".encode()]


def start(program, cwd):
    env = {"TERM": "xterm-256color", "LANG": "C.UTF-8",
           "PATH": os.environ.get("PATH", "/usr/bin:/bin")}
    began = time.perf_counter()
    pid, fd = pty.fork()
    if pid == 0:
        os.chdir(cwd)
        fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        os.execve(program, [program], env)
    return pid, fd, began


def read_until(fd, seen, wanted, limit=15.0):
    """Reads the terminal's output into `seen` until every one of `wanted`
    is in it; the time it came, or None."""
    deadline = time.perf_counter() + limit
    while not all(w in seen for w in wanted):
        left = deadline - time.perf_counter()
        if left <= 0:
            return None
        ready, _, _ = select.select([fd], [], [], left)
        if ready:
            try:
                seen += os.read(fd, 65536)
            except OSError:
                return None
    return time.perf_counter()


def peak_rss_kib(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def stop(pid, fd):
    os.kill(pid, signal.SIGTERM)
    seen = bytearray()
    # Drain the output so the program can restore the terminal and end.
    for _ in range(100):
        done, _ = os.waitpid(pid, os.WNOHANG)
        if done:
            break
        read_until(fd, seen, [b"\0never"], limit=0.02)
    else:
        os.kill(pid, signal.SIGKILL)
        os.waitpid(pid, 0)
    os.close(fd)


def measure(program, idle_marks, cwd):
    pid, fd, began = start(program, cwd)
    seen = bytearray()
    drawn = read_until(fd, seen, SPLASH)
    if drawn is None:
        stop(pid, fd)
        raise SystemExit("%s: the splash did not come" % program)
    if idle_marks:
        read_until(fd, seen, idle_marks)
    time.sleep(0.2)  # idle
    rss = peak_rss_kib(pid)
    stop(pid, fd)
    return (drawn - began) * 1e3, rss


def main():
    if len(sys.argv) < 3:
        raise SystemExit(__doc__)
    program, reference = (os.path.abspath(p) for p in sys.argv[1:3])
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 7
    with tempfile.TemporaryDirectory(prefix="matgame-start-") as cwd:
        ours = [measure(program, MENU, cwd) for _ in range(runs)]
        floor = [measure(reference, None, cwd) for _ in range(runs)]
    rows = [
        ("exec to splash drawn, ms", 0, 1.5),
        ("peak RSS idle, MiB", 1, 1.5),
    ]
    print("%-28s %12s %12s %8s %s" % ("figure", "matgame", "reference",
                                      "ratio", "goal"))
    for name, index, goal in rows:
        scale = 1.0 if index == 0 else 1 / 1024
        a = statistics.median(r[index] for r in ours) * scale
        b = statistics.median(r[index] for r in floor) * scale
        print("%-28s %12.2f %12.2f %7.2fx <= %.1fx" % (name, a, b, a / b, goal))
    print("(reference: a minimal C++ ncursesw program drawing the same splash; "
          "medians of %d runs)" % runs)


if __name__ == "__main__":
    main()
