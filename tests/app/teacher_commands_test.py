"""The teacher's commands through the real binary, as plain processes:
`solve` writes the methods' result files into a folder, `check` reports on
it (golden outputs for a right folder and one with a simplex protocol edited
by hand), the exit codes, a missing file and a bad token.

Usage: teacher_commands_test.py PROGRAM GOLDEN_DIR
(MATGAME_UPDATE_GOLDEN=1 writes the golden outputs anew.)
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

PROGRAM, GOLDEN = sys.argv[1:3]
del sys.argv[1:3]

GAME = " 0  2  0  2 \r\n   3.000   -1.000 \r\n  -2.000    1.000 \r\n"


def run(*args, cwd, lang="C.UTF-8"):
    env = {k: v for k, v in os.environ.items()
           if k not in ("TERM", "LC_ALL", "LC_MESSAGES", "LANG")}
    env.update(LANG=lang, ASAN_OPTIONS="detect_leaks=0")
    r = subprocess.run([PROGRAM] + list(args), cwd=cwd, env=env,
                       stdin=subprocess.DEVNULL, capture_output=True,
                       timeout=60)
    return r.returncode, r.stdout.decode("utf-8"), r.stderr.decode("utf-8")


def snapshot(folder):
    """Every file of the folder with its bytes and its time of change."""
    out = {}
    for name in sorted(os.listdir(folder)):
        path = os.path.join(folder, name)
        with open(path, "rb") as f:
            out[name] = (f.read(), os.stat(path).st_mtime_ns)
    return out


class TeacherCommandsTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="matgame-cli-")
        self.addCleanup(shutil.rmtree, self.dir, ignore_errors=True)

    def folder(self, name, game=GAME):
        path = os.path.join(self.dir, name)
        os.mkdir(path)
        with open(os.path.join(path, "Dannie.txt"), "wb") as f:
            f.write(game.encode("ascii"))
        return path

    def solve_all(self, folder):
        """Every method's result file, written by `solve` beside the game."""
        game = os.path.join(folder, "Dannie.txt")
        for method in (["analytic"], ["iterative", "--iterations", "100"],
                       ["iterative", "--accuracy", "0.05"], ["simplex"],
                       ["graphical"]):
            code, out, err = run("solve", game, "--method", *method,
                                 cwd=self.dir)
            self.assertEqual((code, err), (0, ""), method)
            self.assertTrue(out, method)

    def assertGolden(self, name, text):
        path = os.path.join(GOLDEN, name)
        if os.environ.get("MATGAME_UPDATE_GOLDEN"):
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
        with open(path, encoding="utf-8") as f:
            self.assertEqual(text, f.read(), name)

    def test_right_and_wrong_folders(self):
        right = self.folder("right")
        self.solve_all(right)
        self.assertEqual(sorted(os.listdir(right)),
                         ["2x2.txt", "Dannie.txt", "graf.txt", "iter.txt",
                          "iter_toc.txt", "simpl.txt"])
        with open(os.path.join(right, "2x2.txt"), "rb") as f:
            analytic = f.read().decode("cp866").split("\r\n")
        self.assertTrue(analytic[10].endswith("X={0.429;0.571}"))
        self.assertTrue(analytic[14].endswith("V= 0.143"))

        before = snapshot(right)
        code, out, err = run("check", right, cwd=self.dir)
        self.assertEqual((code, err), (0, ""))
        self.assertGolden("check_right.txt", out)
        self.assertEqual(snapshot(right), before, "check changes nothing")

        # The same folder with the protocol's value edited by hand; the
        # default folder is the current one.
        wrong = os.path.join(self.dir, "wrong")
        shutil.copytree(right, wrong)
        simpl = os.path.join(wrong, "simpl.txt")
        with open(simpl, "rb") as f:
            text = f.read()
        edited = re.sub(rb"v =  [0-9.E+-]+", b"v =  2.50000000000000E+0000",
                        text)
        self.assertNotEqual(edited, text)
        with open(simpl, "wb") as f:
            f.write(edited)
        code, out, err = run("check", cwd=wrong)
        self.assertEqual((code, err), (1, ""))
        self.assertGolden("check_wrong.txt", out)

    def test_solve_prints_the_exact_solution(self):
        folder = self.folder("game")
        code, out, err = run("solve", "Dannie.txt", cwd=folder)
        self.assertEqual((code, err), (0, ""))
        self.assertIn(" Цена игры v = 1/7 = 0.1428571429\n", out)
        self.assertIn("   X1 = 3/7 = 0.4285714286\n", out)
        self.assertIn("   Y2 = 5/7 = 0.7142857143\n", out)
        self.assertEqual(os.listdir(folder), ["Dannie.txt"])

    def test_reading_errors_name_the_file_and_the_line(self):
        folder = self.folder("bad", " 0  2  0  2 \r\n 3 -1\r\n -2 x1\r\n")
        cases = [
            (["solve", "bad/Dannie.txt"], "bad/Dannie.txt, строка 3"),
            (["solve", "bad/nosuch.txt"], "bad/nosuch.txt"),
            (["check", "bad"], "bad/Dannie.txt, строка 3"),
            (["check", "nosuch"], "nosuch"),
            (["check", "."], "."),  # no game file
        ]
        for args, named in cases:
            code, out, err = run(*args, cwd=self.dir)
            self.assertEqual((code, out), (2, ""), args)
            self.assertEqual(err.count("\n"), 1, (args, err))
            self.assertTrue(err.startswith("matgame: "), (args, err))
            self.assertIn(named, err, args)
        self.assertEqual(os.listdir(folder), ["Dannie.txt"])

    def test_usage_errors(self):
        folder = self.folder("usage")
        for args in (["solve"], ["solve", "Dannie.txt", "--method", "magic"],
                     ["solve", "Dannie.txt", "--iterations", "5"],
                     ["solve", "Dannie.txt", "--method", "iterative"],
                     ["solve", "Dannie.txt", "--method", "iterative",
                      "--iterations", "0"],
                     ["solve", "Dannie.txt", "--method=iterative",
                      "--accuracy=10"],
                     ["solve", "Dannie.txt", "other.txt"],
                     ["check", "a", "b"], ["check", "--all"]):
            code, out, err = run(*args, cwd=folder)
            self.assertEqual((code, out), (2, ""), args)
            self.assertEqual(err.count("\n"), 1, (args, err))
        self.assertEqual(os.listdir(folder), ["Dannie.txt"])

    def test_errors_name_the_real_cause(self):
        self.folder("game")
        cases = [
            (["solve", "game"], "ru_RU.UTF-8",
             "matgame: game - папка, а не файл\n"),
            (["solve", "game"], "C.UTF-8",
             "matgame: game is a folder, not a file\n"),
            (["check", "game/Dannie.txt"], "ru_RU.UTF-8",
             "matgame: game/Dannie.txt - файл, а не папка\n"),
            (["check", "game/Dannie.txt"], "C.UTF-8",
             "matgame: game/Dannie.txt is a file, not a folder\n"),
            (["solve", "game/Dannie.txt", "--method", "iterative"], "C.UTF-8",
             "matgame: --method iterative needs either --iterations N or "
             "--accuracy E, not both; see matgame --help\n"),
            (["solve", "game/Dannie.txt", "--method", "simplex",
              "--iterations", "5"], "ru_RU.UTF-8",
             "matgame: ключи --iterations и --accuracy - только для --method "
             "iterative; справка: matgame --help\n"),
        ]
        for args, lang, message in cases:
            code, out, err = run(*args, cwd=self.dir, lang=lang)
            self.assertEqual((code, out, err), (2, "", message), args)

    def test_accuracy_takes_the_decimal_comma(self):
        results = []
        for accuracy in ("0.05", "0,05"):
            folder = self.folder("acc" + accuracy[1])
            code, out, err = run("solve", "Dannie.txt", "--method",
                                 "iterative", "--accuracy", accuracy,
                                 cwd=folder)
            self.assertEqual((code, err), (0, ""), accuracy)
            with open(os.path.join(folder, "iter_toc.txt"), "rb") as f:
                results.append((out, f.read()))
        self.assertEqual(results[0], results[1])


if __name__ == "__main__":
    unittest.main()
