"""tools/skip-reasons.py on a small JUnit report as ctest writes it.

Usage: skip_reasons_test.py SOURCE_DIR
"""

import os
import subprocess
import sys
import tempfile
import unittest

SOURCE = sys.argv.pop(1) if len(sys.argv) > 1 else "."

REPORT = """<?xml version="1.0" encoding="UTF-8"?>
<testsuite name="(empty)" tests="4" failures="0" skipped="3">
  <testcase name="Printer.PrivateDaemon" status="notrun">
    <skipped message="SKIP_REGULAR_EXPRESSION_MATCHED"/>
    <system-out>[ RUN      ] Printer.PrivateDaemon
tests/x.cpp:290: Skipped
cupsd's PDF backend
runs only as root
[  SKIPPED ] Printer.PrivateDaemon (0 ms)
[  SKIPPED ] 1 test, listed below:
</system-out>
  </testcase>
  <testcase name="script.plain" status="notrun">
    <skipped message="SKIP_RETURN_CODE=77"/>
    <system-out>starting
SKIP: tmux is missing

</system-out>
  </testcase>
  <testcase name="script.silent" status="notrun">
    <skipped message="SKIP_RETURN_CODE=77"/>
  </testcase>
  <testcase name="Passes.Always" status="run">
    <system-out>[       OK ] Passes.Always</system-out>
  </testcase>
</testsuite>
"""


class SkipReasonsTest(unittest.TestCase):
    def run_tool(self, *reports):
        return subprocess.run(
            [sys.executable, os.path.join(SOURCE, "tools", "skip-reasons.py")]
            + list(reports), capture_output=True, text=True, timeout=60)

    def test_each_skipped_test_with_its_reason(self):
        with tempfile.NamedTemporaryFile("w", suffix=".xml") as f:
            f.write(REPORT)
            f.flush()
            r = self.run_tool(f.name)
        self.assertEqual(r.returncode, 0)
        self.assertEqual(r.stdout.splitlines(), [
            "3 tests were skipped:",
            "  Printer.PrivateDaemon: cupsd's PDF backend runs only as root",
            "  script.plain: SKIP: tmux is missing",
            "  script.silent: (no reason given)",
        ])

    def test_a_missing_report_is_said_and_the_rest_still_read(self):
        with tempfile.NamedTemporaryFile("w", suffix=".xml") as f:
            f.write(REPORT.replace("<skipped", "<ignored"))
            f.flush()
            r = self.run_tool("/nonexistent/unit.xml", f.name)
        self.assertEqual(r.returncode, 0)
        self.assertEqual(r.stdout, "No test was skipped.\n")
        self.assertIn("/nonexistent/unit.xml", r.stderr)


if __name__ == "__main__":
    unittest.main()
