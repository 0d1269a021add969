#!/usr/bin/env python3
"""Prints each skipped test of ctest's JUnit reports with the reason it gave.

ctest counts a skipped test but shows its output only on failure; the reason
is GoogleTest's message after "Skipped", else the test's last output line.

Usage: skip-reasons.py REPORT.xml...
"""

import sys
import xml.etree.ElementTree as ET


def reason(output):
    lines = [line.strip() for line in (output or "").splitlines()]
    for i, line in enumerate(lines):
        if line.endswith(": Skipped"):
            said = []
            for text in lines[i + 1:]:
                if text.startswith("[  SKIPPED ]"):
                    break
                if text:
                    said.append(text)
            if said:
                return " ".join(said)
    said = [line for line in lines if line]
    return said[-1] if said else "(no reason given)"


def skipped(report):
    for case in ET.parse(report).getroot().iter("testcase"):
        if case.find("skipped") is not None:
            yield case.get("name"), reason(case.findtext("system-out"))


def main(reports):
    found = []
    for report in reports:
        try:
            found += skipped(report)
        except (OSError, ET.ParseError) as error:
            print("skip-reasons: %s: %s" % (report, error), file=sys.stderr)
    if not found:
        print("No test was skipped.")
        return 0
    print("%d tests were skipped:" % len(found))
    for name, why in found:
        print("  %s: %s" % (name, why))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
