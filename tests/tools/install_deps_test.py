"""tools/install-deps.sh on package lists of its own: what it finds missing,
the command it runs as root (-n prints it) and the one it prints otherwise.

Usage: install_deps_test.py SOURCE_DIR
"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

SOURCE = sys.argv.pop(1) if len(sys.argv) > 1 else "."
ABSENT = ["matgame-absent-one", "matgame-absent-two"]
AS_NOBODY = ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"]


class InstallDepsTest(unittest.TestCase):
    def setUp(self):
        # A copy readable by anyone: the script reads the lists beside itself.
        self.dir = tempfile.mkdtemp(prefix="matgame-deps-")
        os.chmod(self.dir, 0o755)
        self.script = os.path.join(self.dir, "install-deps.sh")
        shutil.copy(os.path.join(SOURCE, "tools", "install-deps.sh"),
                    self.script)
        os.chmod(self.script, 0o755)
        self.write("present", "# installed on every Debian\ndpkg\n\ncoreutils  # core\n")
        self.write("mixed", "dpkg\n%s\n  %s\ncoreutils\n" % tuple(ABSENT))
        self.write("again", "%s\ndpkg\n" % ABSENT[0])

    def tearDown(self):
        shutil.rmtree(self.dir)

    def write(self, name, text):
        with open(os.path.join(self.dir, "packages-%s.txt" % name), "w") as f:
            f.write(text)

    def run_script(self, *args, nobody=False):
        command = (AS_NOBODY if nobody else []) + [self.script] + list(args)
        return subprocess.run(command, capture_output=True, text=True,
                              stdin=subprocess.DEVNULL, timeout=60)

    def test_nothing_missing_does_nothing(self):
        r = self.run_script("-n", "present")
        self.assertEqual((r.returncode, r.stdout, r.stderr), (0, "", ""))

    @unittest.skipUnless(os.geteuid() == 0, "needs root")
    def test_root_installs_the_missing_once_each(self):
        r = self.run_script("-n", "mixed", "again", "present")
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(r.stdout.splitlines(), [
            "Installing: " + " ".join(ABSENT),
            "apt-get update -q",
            "apt-get install -y -q --no-install-recommends " + " ".join(ABSENT),
        ])

    def test_user_is_told_the_exact_command(self):
        if os.geteuid() == 0 and shutil.which("setpriv") is None:
            self.skipTest("setpriv is missing")
        r = self.run_script("mixed", nobody=os.geteuid() == 0)
        self.assertEqual(r.returncode, 1)
        self.assertEqual(r.stdout, "")
        self.assertEqual(r.stderr.splitlines(), [
            "These Debian packages are missing: " + " ".join(ABSENT),
            "Install them as root with:",
            "  sudo apt-get update && sudo apt-get install -y -q "
            "--no-install-recommends " + " ".join(ABSENT),
        ])

    def test_unknown_list_or_none_is_a_usage_error(self):
        for args in (["-n", "present", "nosuchlist"], ["-n"], []):
            r = self.run_script(*args)
            self.assertEqual(r.returncode, 2, args)
            self.assertEqual(r.stdout, "", args)
            self.assertNotIn("apt-get install", r.stderr, args)

    def test_the_projects_lists_exist_and_name_packages(self):
        for name in ("build", "test", "package"):
            path = os.path.join(SOURCE, "tools", "packages-%s.txt" % name)
            with open(path) as f:
                names = [l.split("#")[0].strip() for l in f]
            names = [n for n in names if n]
            self.assertTrue(names, name)
            for n in names:
                self.assertRegex(n, r"^[a-z0-9][a-z0-9+.-]+$", name)


if __name__ == "__main__":
    unittest.main()
