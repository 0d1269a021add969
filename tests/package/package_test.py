"""The Debian package made from the build's CPack settings: its control
fields and files, lintian's verdict, and the unpacked program run from an
empty folder under tmux, showing the help text of the package's own share
folder.

Usage: package_test.py BUILD_DIR SOURCE_DIR VERSION
"""

import gzip
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

BUILD, SOURCE, VERSION = sys.argv[1:4]
del sys.argv[1:4]
sys.path.insert(0, os.path.join(SOURCE, "tests", "e2e"))
from harness import Session  # noqa: E402
from test_viewers import open_help_item, wait_rows_show  # noqa: E402

TEXTS = ["d1.txt", "d2.txt", "d3.txt", "d4.txt", "tit.txt"]


def run(*command, **kwargs):
    r = subprocess.run(list(command), capture_output=True, timeout=240,
                       **kwargs)
    if r.returncode != 0:
        raise AssertionError("%s failed (%d): %s" % (
            " ".join(command), r.returncode,
            (r.stdout + r.stderr).decode(errors="replace")[-2000:]))
    return r.stdout.decode()


def names(field):
    """The package names of a Depends-like field."""
    return {re.split(r"[\s(:]", p.strip())[0]
            for p in re.split(r"[,|]", field) if p.strip()}


class PackageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.mkdtemp(prefix="matgame-package-")
        try:
            cls.make_package()
        except BaseException:
            # tearDownClass does not run when setUpClass fails.
            shutil.rmtree(cls.dir, ignore_errors=True)
            raise

    @classmethod
    def make_package(cls):
        out = os.path.join(cls.dir, "out")
        run("cpack", "-G", "DEB", "-B", out, "--config",
            os.path.join(BUILD, "CPackConfig.cmake"), cwd=BUILD)
        debs = [n for n in os.listdir(out) if n.endswith(".deb")]
        arch = run("dpkg", "--print-architecture").strip()
        assert debs == ["matgame_%s_%s.deb" % (VERSION, arch)], debs
        cls.deb = os.path.join(out, debs[0])
        cls.arch = arch
        cls.root = os.path.join(cls.dir, "root")
        run("dpkg-deb", "-x", cls.deb, cls.root)
        cls.program = os.path.join(cls.root, "usr", "bin", "matgame")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.dir, ignore_errors=True)

    def test_control_fields(self):
        info = run("dpkg-deb", "-I", self.deb)
        fields = dict(re.findall(r"^ ([A-Z][\w-]*): (.*)$", info, re.M))
        self.assertEqual(fields["Package"], "matgame")
        self.assertEqual(fields["Version"], VERSION)
        self.assertEqual(fields["Architecture"], self.arch)
        self.assertEqual(fields["Section"], "education")
        self.assertTrue(fields.get("Maintainer"))
        # Found by dpkg-shlibdeps in the binary, not written by hand.
        self.assertLessEqual({"libc6", "libtinfo6", "libstdc++6"},
                             names(fields["Depends"]), fields["Depends"])
        # The PDF report's drawing library and its font.
        self.assertLessEqual({"libcairo2", "libfontconfig1",
                              "fonts-dejavu-core"},
                             names(fields["Depends"]), fields["Depends"])
        self.assertIn("libcups2", names(fields.get("Depends", "")) |
                      names(fields.get("Recommends", "")))
        description = info[info.index(" Description: "):]
        self.assertRegex(description, r"matrix games")
        self.assertRegex(description, r"[а-яА-Я]{5}")

    def test_files(self):
        listing = run("dpkg-deb", "-c", self.deb)
        files = {line.split()[-1][len("./"):] for line in listing.splitlines()
                 if line.startswith("-")}
        shipped = sorted(os.listdir(os.path.join(BUILD, "share", "matgame")))
        self.assertLessEqual(set(TEXTS), set(shipped))
        self.assertEqual(files, {"usr/bin/matgame",
                                 "usr/share/man/man1/matgame.1.gz",
                                 "usr/share/man/ru/man1/matgame.1.gz",
                                 "usr/share/doc/matgame/copyright",
                                 "usr/share/doc/matgame/changelog.gz"} |
                         {"usr/share/matgame/" + n for n in shipped})
        self.assertIn(", stripped", run("file", "-b", self.program))
        self.assertRegex(listing, r"-rwxr-xr-x root/root .* ./usr/bin/matgame")

    def test_unpacked_program_answers_version_and_help(self):
        env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0")
        env.pop("TERM", None)
        self.assertEqual(run(self.program, "--version", env=env,
                             stdin=subprocess.DEVNULL),
                         "matgame %s\n" % VERSION)
        for page in ("man1", "ru/man1"):
            with gzip.open(os.path.join(self.root, "usr/share/man", page,
                                        "matgame.1.gz"), "rt") as f:
                self.assertIn('"matgame %s"' % VERSION, f.read(), page)
        with gzip.open(os.path.join(self.root, "usr/share/doc/matgame",
                                    "changelog.gz"), "rt") as f:
            self.assertTrue(f.readline().startswith(
                "matgame (%s) " % VERSION))

    def test_lintian_finds_no_error_or_warning(self):
        r = subprocess.run(["lintian", "--fail-on", "error,warning",
                            "--no-tag-display-limit", self.deb],
                           capture_output=True, timeout=240)
        out = r.stdout.decode(errors="replace")
        self.assertEqual(r.returncode, 0, out + r.stderr.decode(
            errors="replace"))
        self.assertNotRegex(out, r"(?m)^[EW]: ", out)

    def test_unpacked_program_shows_its_help_text(self):
        with open(os.path.join(self.root, "usr/share/matgame/d4.txt"),
                  "rb") as f:
            lines = f.read().decode("cp866").split("\r\n")[:-1]
        s = Session(self.program)
        try:
            s.wait_for("КАФЕДРА ЛОРВЕНТА")
            open_help_item(s, 0)
            s.wait_for("Ф А Й Л  :d4.txt", y=2)
            wait_rows_show(s, lines, 1)
            s.escape()
            s.escape()
            s.keys("End", "Enter")
            self.assertEqual(s.wait_exit(), 1)
            self.assertEqual(os.listdir(s.cwd), [])
            self.assertEqual(s.sanitizer_reports(), [])
        except Exception:
            print("last screen:\n" + "\n".join(
                "|" + r.rstrip() for r in s._last_screen))
            raise
        finally:
            s.close()


if __name__ == "__main__":
    unittest.main(verbosity=2)
