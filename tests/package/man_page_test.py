"""The manual page: rendered without a warning, and naming what the program
has: every option and command of --help, every file the program leaves in
the working folder, every environment variable it reads.

Usage: man_page_test.py PROGRAM PAGE SOURCE_DIR
"""

import glob
import os
import re
import shutil
import subprocess
import sys
import unittest

PROGRAM, PAGE, SOURCE = sys.argv[1:4]
del sys.argv[1:4]


def page_text():
    with open(PAGE, encoding="utf-8") as f:
        return f.read().replace("\\-", "-")


class ManPageTest(unittest.TestCase):
    def test_renders_without_warnings(self):
        r = subprocess.run(["groff", "-k", "-man", "-Tutf8", "-ww", "-z", PAGE],
                           capture_output=True, text=True, timeout=60)
        self.assertEqual((r.returncode, r.stderr), (0, ""))
        if shutil.which("man"):
            r = subprocess.run(["man", "--warnings=w", "-l", PAGE],
                               capture_output=True, text=True, timeout=60,
                               env=dict(os.environ, MANWIDTH="80",
                                        MANPAGER="cat", PAGER="cat"))
            self.assertEqual((r.returncode, r.stderr), (0, ""))
            self.assertIn("ENGLISH", r.stdout)
            self.assertIn("ОПИСАНИЕ", r.stdout)

    def test_names_every_option_and_command_of_help(self):
        r = subprocess.run([PROGRAM, "--help"], capture_output=True, text=True,
                           env=dict(os.environ, LANG="C.UTF-8", LC_ALL="",
                                    ASAN_OPTIONS="detect_leaks=0"),
                           stdin=subprocess.DEVNULL, timeout=30)
        self.assertEqual(r.returncode, 0)
        options = set(re.findall(r"(?<![\w-])(--?[a-z][\w-]*)", r.stdout))
        commands = set(re.findall(r"^\s+or: matgame (\w+)", r.stdout, re.M))
        self.assertLessEqual({"-h", "--help", "--version"}, options)
        text = page_text()
        for word in sorted(options | commands):
            self.assertTrue(
                re.search(r"(?<![\w-])%s(?![\w-])" % re.escape(word), text),
                word + " of --help is missing from the manual page")

    def test_names_every_file_of_the_working_folder(self):
        with open(os.path.join(SOURCE, "data", "game_matrix.h")) as f:
            files = re.findall(r'k\w+File = "([^"]+)"', f.read())
        self.assertIn("simpl.txt", files)
        text = page_text()
        for name in files:
            self.assertTrue(name in text,
                            name + " is missing from the manual page")

    def test_names_every_environment_variable_read(self):
        read = set()
        for path in glob.glob(os.path.join(SOURCE, "*", "**", "*.cpp"),
                              recursive=True):
            if os.sep + "tests" + os.sep in path or "/build" in path:
                continue
            with open(path, encoding="utf-8") as f:
                read |= set(re.findall(r'getenv\("(\w+)"\)', f.read()))
        self.assertIn("TERM", read)
        text = page_text()
        section = text[text.index('.SH "ПЕРЕМЕННЫЕ СРЕДЫ"'):]
        section = section[:section.index(".SH", 3)]
        for name in sorted(read | {"CUPS_SERVER", "ESCDELAY"}):
            self.assertTrue(re.search(r"\b%s\b" % name, section),
                            name + " is missing from the environment section")


if __name__ == "__main__":
    unittest.main(verbosity=2)
