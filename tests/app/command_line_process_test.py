"""The binary's command line as a plain process: no terminal, no TERM, so a
run that tried to start the screen would fail instead of printing.

Usage: command_line_process_test.py PROGRAM VERSION
"""

import os
import subprocess
import sys


def run(program, args, lang):
    env = {k: v for k, v in os.environ.items()
           if k not in ("TERM", "LC_ALL", "LC_MESSAGES", "LANG")}
    env.update(LANG=lang, ASAN_OPTIONS="detect_leaks=0")
    return subprocess.run([program] + args, env=env, stdin=subprocess.DEVNULL,
                          capture_output=True, timeout=30)


def main():
    program, version = sys.argv[1], sys.argv[2]
    # args, LANG, exit code, stdout starts with, stderr
    cases = [
        (["--help"], "en_US.UTF-8", 0, "Usage: matgame [OPTION]\n", ""),
        (["-h"], "ru_RU.UTF-8", 0, "Использование: matgame [КЛЮЧ]\n", ""),
        (["--version"], "ru_RU.UTF-8", 0, "matgame %s\n" % version, ""),
        (["solve", "--help"], "en_US.UTF-8", 0,
         "Usage: matgame solve FILE [--method ", ""),
        (["check", "Dannie.txt", "-h"], "ru_RU.UTF-8", 0,
         "Использование: matgame check ", ""),
        (["--bogus", "x"], "C.UTF-8", 2, "",
         "matgame: unknown option '--bogus'; see matgame --help\n"),
    ]
    failed = 0
    for args, lang, code, out_head, err in cases:
        r = run(program, args, lang)
        out = r.stdout.decode("utf-8")
        problems = []
        if r.returncode != code:
            problems.append("exit %d, wanted %d" % (r.returncode, code))
        if not out.startswith(out_head) or (not out_head and out):
            problems.append("stdout %r" % out[:200])
        if args == ["--version"] and out != out_head:
            problems.append("stdout %r" % out)
        if r.stderr.decode("utf-8") != err:
            problems.append("stderr %r" % r.stderr[:200])
        if b"\x1b" in r.stdout + r.stderr:
            problems.append("terminal control sequences in the output")
        print("%s %s LANG=%s%s" % ("FAIL" if problems else "PASS",
                                   " ".join(args), lang,
                                   ": " + "; ".join(problems) if problems else ""))
        failed += bool(problems)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
