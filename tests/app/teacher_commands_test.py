"""The teacher's commands through the real binary, as plain processes:
`solve` writes the methods' result files into a folder, `check` reports on
it (golden outputs for a right folder and one with a simplex protocol edited
by hand), the exit codes, a missing file and a bad token.

Usage: teacher_commands_test.py PROGRAM GOLDEN_DIR
(MATGAME_UPDATE_GOLDEN=1 writes the golden outputs anew.)
"""

import csv
import io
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
        """Every method's result file, written by `solve -o` beside the
        game, as the menu's methods write them."""
        game = os.path.join(folder, "Dannie.txt")
        for name, method in (
                ("2x2.txt", ["analytic"]),
                ("iter.txt", ["iterative", "--iterations", "100"]),
                ("iter_toc.txt", ["iterative", "--accuracy", "0.05"]),
                ("simpl.txt", ["simplex"]), ("graf.txt", ["graphical"])):
            code, out, err = run("solve", game, "--method", *method, "-o",
                                 os.path.join(folder, name), cwd=self.dir)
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
                     # The menu's ranges: 1 to 999, above 0 and below 10.
                     ["solve", "Dannie.txt", "--method", "iterative",
                      "--iterations", "1000"],
                     ["solve", "Dannie.txt", "--method", "iterative",
                      "--accuracy", "0"],
                     ["solve", "Dannie.txt", "--method", "iterative",
                      "--accuracy=-0,01"],
                     ["solve", "Dannie.txt", "other.txt"],
                     ["solve", "Dannie.txt", "-o", "x.txt"],
                     ["solve", "Dannie.txt", "--method", "simplex", "--force"],
                     ["solve", "Dannie.txt", "--method", "simplex", "-o"],
                     ["check", "--all"], ["check", ".", "--csv", "-x"]):
            code, out, err = run(*args, cwd=folder)
            self.assertEqual((code, out), (2, ""), args)
            self.assertEqual(err.count("\n"), 1, (args, err))
        self.assertEqual(os.listdir(folder), ["Dannie.txt"])

    def test_a_group_at_once(self):
        right = self.folder("ivanov")
        self.solve_all(right)
        wrong = os.path.join(self.dir, "petrov")
        shutil.copytree(right, wrong)
        with open(os.path.join(wrong, "2x2.txt"), "rb") as f:
            text = f.read()
        with open(os.path.join(wrong, "2x2.txt"), "wb") as f:
            f.write(text.replace(b"V= 0.143", b"V= 0.500"))
        self.folder("sidorov")  # the game and no result
        self.folder("kuz", " 0  2  0  2 \r\n 3 -1\r\n -2 x1\r\n")
        with open(os.path.join(self.dir, "notes"), "wb") as f:
            f.write(b"x")
        before = {d: snapshot(os.path.join(self.dir, d))
                  for d in ("ivanov", "petrov", "sidorov", "kuz")}

        code, out, err = run("check", "ivanov", "petrov", "sidorov", "kuz",
                             "nosuch", "notes", cwd=self.dir,
                             lang="ru_RU.UTF-8")
        self.assertEqual((code, err), (1, ""))
        lines = out.splitlines()
        self.assertEqual(len(lines), 7, out)
        self.assertEqual(lines[0], "ivanov: верно")
        self.assertRegex(lines[1], r"^petrov: неверно: 2x2\.txt - неверно "
                                   r"\(.+\)$")
        self.assertNotIn("simpl.txt", lines[1])
        self.assertEqual(lines[2], "sidorov: нет файлов результатов")
        self.assertTrue(lines[3].startswith("kuz/Dannie.txt, строка 3"),
                        lines[3])
        self.assertEqual(lines[4], "nosuch: нет такой папки")
        self.assertEqual(lines[5], "notes - файл, а не папка")
        self.assertEqual(lines[6], "Итог: папок 6, верно 1, не в порядке 5.")
        for d, files in before.items():
            self.assertEqual(snapshot(os.path.join(self.dir, d)), files, d)

        # Every folder right: exit 0; the same as a table.
        code, out, err = run("check", "--csv", "ivanov", "petrov", "kuz",
                             cwd=self.dir)
        self.assertEqual((code, err), (1, ""))
        self.assertTrue(out.endswith("\r\n"))
        rows = list(csv.reader(io.StringIO(out, newline="")))
        self.assertEqual(rows[0], ["папка", "файл", "в файле", "точно",
                                   "вывод"])
        ivanov = [r for r in rows if r[0] == "ivanov"]
        self.assertEqual([r[1] for r in ivanov],
                         ["2x2.txt", "iter.txt", "iter_toc.txt", "simpl.txt",
                          "graf.txt"])
        self.assertIn(["ivanov", "2x2.txt", "0.143", "0.1428571429", "верно"],
                      ivanov)
        self.assertIn(["petrov", "2x2.txt", "0.5", "0.1428571429", "неверно"],
                      rows)
        self.assertTrue(all(len(r) == 5 for r in rows), rows)
        kuz = [r for r in rows if r[0] == "kuz"]
        self.assertEqual(len(kuz), 1)
        self.assertEqual(kuz[0][1:4], ["", "", ""])
        self.assertIn("kuz/Dannie.txt, строка 3", kuz[0][4])
        code, out, err = run("check", "ivanov", "ivanov", cwd=self.dir)
        self.assertEqual((code, err), (0, ""))
        self.assertTrue(out.endswith("Итог: папок 2, верно 2, "
                                     "не в порядке 0.\n"), out)

        # Results of another game are no wrong answer; a folder without
        # results or with a file that cannot be read is not right either.
        orlov = self.folder("orlov")
        other = os.path.join(self.dir, "other.txt")
        with open(other, "wb") as f:
            f.write(b" 0  2  0  2 \r\n 3 1\r\n 8 2\r\n")
        code, _, err = run("solve", other, "--method", "analytic", "-o",
                           os.path.join(orlov, "2x2.txt"), cwd=self.dir)
        self.assertEqual((code, err), (0, ""))
        code, out, err = run("check", "orlov", cwd=self.dir,
                             lang="ru_RU.UTF-8")
        self.assertEqual((code, err), (1, ""))
        self.assertIn(" Итог: относятся к другой игре (решите заново): "
                      "2x2.txt.\n", out)
        self.assertNotIn("неверн", out)
        with open(os.path.join(orlov, "graf.txt"), "wb") as f:
            f.write(b"\r\n")
        code, out, err = run("check", "orlov", "sidorov", cwd=self.dir,
                             lang="ru_RU.UTF-8")
        self.assertEqual((code, err), (1, ""))
        self.assertEqual(out.splitlines()[0],
                         "orlov: другая игра: 2x2.txt - относится к другой "
                         "игре; graf.txt - не проверено (в файле нет матрицы)")
        for folder in ("sidorov", "orlov"):
            code, out, err = run("check", folder, cwd=self.dir)
            self.assertEqual((code, err), (1, ""), folder)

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
            results.append(out)
        self.assertIn("Стратегия X1=", results[0])
        self.assertEqual(results[0], results[1])

    def test_games_the_methods_used_to_get_wrong(self):
        """Each game with the method that once answered it wrongly with a
        straight face: the answer now is the game's, or a refusal."""
        cases = (
            # Payoffs across six orders: the saddle point's value is -1.
            ("wide", " 0  2  0  2 \r\n 1 -1000000\r\n 0 -1\r\n",
             ["--method", "simplex", "-o", "simpl.txt"], 0,
             "Цена игры: v - сдвиг = 999999.0000 - 1000000.0000 = -1.0000"),
            ("wide too", " 0  2  0  2 \r\n 2 -1000000\r\n 1 -1\r\n",
             ["--method", "simplex", "-o", "simpl.txt"], 0,
             "= -1.0000"),
            # A saddle point: not X={1.500;-0.500}, V= 0.500.
            ("saddle", " 0  2  0  2 \r\n 3 1\r\n 8 2\r\n",
             ["--method", "analytic"], 0,
             "Седловая точка: строка 2, столбец 2 - решение в чистых "
             "стратегиях\n   Защитная стратегия 1-го игрока X={0.000;1.000}"),
            # Two rows of a 3 x 3 game: not solved as if the third were 0.
            ("short", " 0  3  0  3 \r\n 1 2 3\r\n 4 5 6\r\n",
             ["--method", "iterative", "--iterations", "10"], 2,
             "Dannie.txt, строка 3: не хватает чисел (нужно 13, в файле 10)"),
        )
        for name, game, args, want_code, wanted in cases:
            folder = self.folder(name.replace(" ", "_"), game)
            code, out, err = run("solve", "Dannie.txt", *args, cwd=folder)
            self.assertEqual(code, want_code, (name, err))
            self.assertIn(wanted, out if code == 0 else err, name)

    def test_solve_writes_into_no_folder_unless_told(self):
        folder = self.folder("student")
        own = "мой протокол\r\n".encode("cp866")
        with open(os.path.join(folder, "simpl.txt"), "wb") as f:
            f.write(own)
        before = snapshot(folder)
        # The method's file on standard output, in UTF-8 with LF.
        code, printed, err = run("solve", "student/Dannie.txt", "--method",
                                 "simplex", cwd=self.dir)
        self.assertEqual((code, err), (0, ""))
        self.assertTrue(printed.startswith(
            "                 РЕШЕНИЕ ЗАДАЧИ ЛИНЕЙНОГО ПРОГРАММИРОВАНИЯ ДВУХ \n"))
        self.assertIn("Цена игры v =  2.14285714285700E+0000\n", printed)
        self.assertEqual(snapshot(folder), before, "the student's file stays")
        # -o: the program's own bytes (CP866, CR LF) under that name.
        code, out, err = run("solve", "student/Dannie.txt", "--method",
                             "simplex", "-o", "simpl.txt", cwd=self.dir)
        self.assertEqual((code, err), (0, ""))
        self.assertIn("Цена игры: v - сдвиг = 2.1429 - 2.0000 = 0.1429", out)
        with open(os.path.join(self.dir, "simpl.txt"), "rb") as f:
            written = f.read()
        self.assertEqual(written.decode("cp866").replace("\r\n", "\n"),
                         printed)
        # An existing file is replaced only with --force.
        target = os.path.join(folder, "simpl.txt")
        for args in (["-o", target],
                     ["-o=" + os.path.join(folder, "SIMPL.TXT")]):
            code, out, err = run("solve", "student/Dannie.txt", "--method",
                                 "simplex", *args, cwd=self.dir)
            self.assertEqual((code, out), (2, ""), args)
            self.assertIn("is there already; --force replaces it", err)
        self.assertEqual(snapshot(folder), before)
        code, out, err = run("solve", "student/Dannie.txt", "--method",
                             "simplex", "-o", target, "--force", cwd=self.dir)
        self.assertEqual((code, err), (0, ""))
        with open(target, "rb") as f:
            self.assertEqual(f.read(), written)


class VariantsCommandTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="matgame-variants-")
        self.addCleanup(shutil.rmtree, self.dir, ignore_errors=True)

    def test_files_are_game_files_and_the_key_answers_them(self):
        code, out, err = run("variants", "3", "--dir", "set", "--seed", "7",
                             cwd=self.dir)
        self.assertEqual((code, err), (0, ""))
        self.assertIn("var01.txt", out)
        folder = os.path.join(self.dir, "set")
        self.assertEqual(sorted(os.listdir(folder)),
                         ["otvety.txt", "var01.txt", "var02.txt",
                          "var03.txt"])
        with open(os.path.join(folder, "otvety.txt"), "rb") as f:
            key = f.read()
        self.assertTrue(key.endswith(b"\r\n"))
        self.assertNotIn(b"\n", key.replace(b"\r\n", b""))
        key = key.decode("cp866").replace("\r\n", "\n")
        self.assertGolden("variants_key.txt", key)
        for k in (1, 2, 3):
            name = "var%02d.txt" % k
            with open(os.path.join(folder, name), "rb") as f:
                game = f.read()
            self.assertRegex(game, rb"^ 0  3  0  3 \r\n"
                                   rb"((  [ -][0-9]\.000 ){3}\r\n){3}$")
            # The value `solve` finds in the file is the key's.
            code, solved, err = run("solve", name, cwd=folder)
            self.assertEqual((code, err), (0, ""))
            value = re.search(r"Цена игры v = .*", solved).group(0)
            section = key.split(" Вариант %d\n" % k)[1]
            self.assertIn(value, section.split(" Вариант ")[0])
            self.assertIn(" Седловой точки нет\n", solved)

    def test_the_seed_decides_the_bytes(self):
        def files(folder, seed):
            code, _, err = run("variants", "4", "--size", "2x4", "--seed",
                               seed, "--dir", folder, cwd=self.dir)
            self.assertEqual((code, err), (0, ""))
            return snapshot_bytes(os.path.join(self.dir, folder))
        first, again = files("a", "11"), files("b", "11")
        other = files("c", "12")
        self.assertEqual(first, again)
        for name in first:
            if name != "otvety.txt":
                self.assertNotEqual(first[name], other[name], name)

    def test_an_earlier_set_is_kept_unless_forced(self):
        code, _, err = run("variants", "2", cwd=self.dir)
        self.assertEqual((code, err), (0, ""))
        with open(os.path.join(self.dir, "var02.txt"), "wb") as f:
            f.write(b"mine")
        before = snapshot_bytes(self.dir)
        code, out, err = run("variants", "2", "--seed", "5", cwd=self.dir,
                             lang="ru_RU.UTF-8")
        self.assertEqual((code, out), (2, ""))
        self.assertEqual(err, "matgame: var01.txt: уже есть; --force "
                              "заменяет файлы\n")
        self.assertEqual(snapshot_bytes(self.dir), before)
        code, _, err = run("variants", "2", "--seed", "5", "--force",
                           cwd=self.dir)
        self.assertEqual((code, err), (0, ""))
        after = snapshot_bytes(self.dir)
        self.assertEqual(sorted(after), sorted(before))
        self.assertNotEqual(after["var02.txt"], b"mine")

    def test_usage_errors_leave_nothing(self):
        with open(os.path.join(self.dir, "plain"), "wb") as f:
            f.write(b"x")
        cases = [
            ([], "no number of variants given; see matgame --help"),
            (["0"], "the number of variants must be 1 to 99 '0'"),
            (["100"], "the number of variants must be 1 to 99 '100'"),
            (["3", "4"], "one number of variants only, not also '4'"),
            (["3", "--size", "1x3"], "the size must be RxC"),
            (["3", "--size", "13x2"], "the size must be RxC"),
            (["3", "--size=3"], "the size must be RxC"),
            (["3", "--seed", "-1"], "the seed must be a whole number"),
            (["3", "--range", "5..5"], "the range must be A..B"),
            (["3", "--range", "-1000..0"], "the range must be A..B"),
            (["3", "--range", "1-9"], "the range must be A..B"),
            (["3", "--dir", "plain"], "plain is a file, not a folder"),
            (["3", "--dir", "no/such"], "no/such: cannot make the folder"),
            (["3", "--size", "2x2", "--range", "0..1"],
             "do not give so many different games"),
            (["3", "--bogus"], "unknown option '--bogus'"),
        ]
        for args, message in cases:
            code, out, err = run("variants", *args, cwd=self.dir)
            self.assertEqual((code, out), (2, ""), args)
            self.assertTrue(err.startswith("matgame: "), (args, err))
            self.assertEqual(err.count("\n"), 1, (args, err))
            self.assertIn(message, err, args)
        self.assertEqual(os.listdir(self.dir), ["plain"])

    assertGolden = TeacherCommandsTest.assertGolden


def snapshot_bytes(folder):
    out = {}
    for name in sorted(os.listdir(folder)):
        with open(os.path.join(folder, name), "rb") as f:
            out[name] = f.read()
    return out


if __name__ == "__main__":
    unittest.main()
