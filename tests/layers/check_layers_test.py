#!/usr/bin/env python3
"""The layer check itself: each planted wrong include must fail it, and the
includes the layers may use must pass."""
import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_layers  # noqa: E402

# A small tree with a header in every layer the cases include.
HEADERS = [
    "rt/cp866.h", "kit/console.h", "kit/terminal/terminal_backend.h",
    "kit/headless/headless_backend.h", "kit/spooler/cups_printer.h",
    "kit/pdf/pdf_report.h",
    "ui/screen_layout.h",
    "formula/parser.h", "data/game_matrix.h", "data/game_file.h",
    "data/read_game.h", "data/enter_matrix.h", "methods/analytic.h",
    "methods/analytic_screen.h", "methods/simplex_screen.h",
    "reduce/dominance.h", "reports/viewers.h", "app/main_menu.h",
    "tests/support/console_fixture.h",
]

# (file, the line planted in it): each must fail the check.
WRONG = [
    ("reports/viewers.cpp", "#include <methods/simplex_screen.h>"),
    ("reports/viewers.cpp", '#include "methods/simplex_screen.h"'),
    ("reports/viewers.cpp", '#include "../methods/simplex_screen.h"'),
    ("reports/viewers.cpp", '#  include   "data/enter_matrix.h"'),
    ("methods/analytic.cpp", '#include "kit/console.h"'),
    ("methods/analytic.cpp", "#include <kit/console.h>"),
    ("methods/analytic.cpp", '#include "ui/screen_layout.h"'),
    ("methods/analytic.cpp", '#include "data/read_game.h"'),
    ("methods/analytic.cpp", '#include "analytic_screen.h"'),
    ("methods/analytic.h", '#include "methods/analytic_screen.h"'),
    # A new computation falls under the rule by its name alone.
    ("methods/graphical.cpp", '#include "kit/console.h"'),
    ("methods/exact_check.h", '#include "ui/screen_layout.h"'),
    ("reduce/dominance.cpp", '#include "kit/console.h"'),
    ("reduce/dominance.cpp", '#include "methods/analytic.h"'),
    ("formula/parser.cpp", '#include "kit/console.h"'),
    ("formula/parser.cpp", '#include "data/game_file.h"'),
    # data/ uses the formulas: the game below them would make a cycle.
    ("formula/parser.cpp", '#include "data/game_matrix.h"'),
    ("methods/analytic_screen.cpp", '#include "reduce/dominance.h"'),
    ("methods/analytic_screen.cpp", '#include "data/enter_matrix.h"'),
    ("rt/text_file.cpp", '#include "kit/console.h"'),
    ("kit/screen.cpp", '#include "ui/screen_layout.h"'),
    ("kit/screen.cpp", "#include <ncurses.h>"),
    ("kit/screen.cpp", '#include "kit/terminal/terminal_backend.h"'),
    ("kit/terminal/terminal_backend.cpp",
     '#include "kit/headless/headless_backend.h"'),
    ("ui/screen_layout.cpp", "#include <curses.h>"),
    ("ui/screen_layout.cpp", '#include "formula/parser.h"'),
    ("data/game_file.cpp", '#include "methods/analytic.h"'),
    ("app/actions.cpp", '#include "kit/terminal/terminal_backend.h"'),
    ("reports/printing.cpp", '#include "kit/spooler/cups_printer.h"'),
    ("kit/spooler/cups_printer.cpp", "#include <cups/cups.h>"),
    ("rt/printer.cpp", "#include <cups/cups.h>"),
    ("app/main.cpp", '#include "kit/headless/headless_backend.h"'),
    ("app/actions.cpp", '#include "tests/support/console_fixture.h"'),
    ("texts/text_to_cp866.cpp", '#include "kit/console.h"'),
    ("methods/analytic.cpp", "#include CHOSEN_HEADER"),
    ("methods/analytic.cpp", '#include \\\n  "kit/console.h"'),
    ("widgets/button.cpp", '#include "rt/cp866.h"'),
    # Through "../" an include reaches past the views, wherever it points.
    ("methods/analytic.cpp", '#include "../rt/cp866.h"'),
    ("app/actions.cpp", '#include "../kit/console.h"'),
    ("rt/cp866.cpp", '#include <rt/../rt/cp866.h>'),
    ("reports/printing.cpp", '#include "kit/pdf/pdf_report.h"'),
    ("kit/screen.cpp", '#include "kit/pdf/pdf_report.h"'),
    ("reports/printing.cpp", "#include <cairo.h>"),
    ("app/report_pdf.cpp", "#include <cairo-pdf.h>"),
    ("rt/printer.cpp", "#include <fontconfig/fontconfig.h>"),
]

# Includes the layers may use: none may fail the check.
RIGHT = [
    ("methods/analytic.cpp", '#include "methods/analytic.h"'),
    ("app/report_pdf.cpp", '#include "kit/pdf/pdf_report.h"'),
    ("kit/pdf/pdf_report.cpp", "#include <cairo-pdf.h>"),
    ("kit/pdf/pdf_report.cpp", "#include <fontconfig/fontconfig.h>"),
    ("methods/analytic.cpp", '#include "rt/cp866.h"'),
    ("methods/analytic.cpp", "#include <data/game_matrix.h>"),
    ("methods/analytic.cpp", "#include <vector>"),
    ("methods/analytic.cpp", "#include <gmpxx.h>"),
    ("methods/analytic.cpp", '// #include "kit/console.h"'),
    ("methods/analytic_screen.cpp", '#include "methods/analytic.h"'),
    ("methods/analytic_screen.cpp", '#include "data/read_game.h"'),
    ("methods/analytic_screen.cpp", '#include "ui/screen_layout.h"'),
    ("reduce/dominance.cpp", '#include "data/game_matrix.h"'),
    ("reports/viewers.cpp", '#include "data/game_matrix.h"'),
    ("data/enter_matrix.cpp", '#include "formula/parser.h"'),
    ("kit/terminal/terminal_backend.cpp", "#include <ncursesw/curses.h>"),
    ("kit/terminal/terminal_backend.cpp", '#include "kit/console.h"'),
    ("app/main.cpp", '#include "kit/terminal/terminal_backend.h"'),
    ("app/main.cpp", '#include "kit/spooler/cups_printer.h"'),
    ("kit/spooler/cups_printer.cpp", '#include "kit/spooler/cups_printer.h"'),
    ("app/actions.cpp", '#include "methods/analytic_screen.h"'),
    ("texts/text_to_cp866.cpp", '#include "rt/cp866.h"'),
    ("tests/kit/screen_test.cpp", '#include "kit/headless/headless_backend.h"'),
]


def make_tree(root, file, line):
    for header in HEADERS:
        path = os.path.join(root, header)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        open(path, "w").close()
    path = os.path.join(root, file)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "a") as f:
        f.write("#pragma once\n" + line + "\nint x;\n")


class CheckLayersTest(unittest.TestCase):
    def errors_for(self, file, line):
        with tempfile.TemporaryDirectory() as root:
            make_tree(root, file, line)
            return check_layers.check(root)

    def test_planted_wrong_includes_fail(self):
        for file, line in WRONG:
            with self.subTest(file=file, line=line):
                errors = self.errors_for(file, line)
                self.assertEqual(len(errors), 1, errors)
                self.assertTrue(errors[0].startswith(file + ":"), errors)

    def test_allowed_includes_pass(self):
        for file, line in RIGHT:
            with self.subTest(file=file, line=line):
                self.assertEqual(self.errors_for(file, line), [])

    def test_the_command_fails_on_a_wrong_tree_and_passes_on_the_real_one(self):
        script = check_layers.__file__
        with tempfile.TemporaryDirectory() as root:
            make_tree(root, "methods/analytic.cpp", '#include "kit/console.h"')
            run = subprocess.run([sys.executable, script, root],
                                 capture_output=True, text=True)
            self.assertEqual(run.returncode, 1)
            self.assertIn("methods/analytic.cpp:2:", run.stdout)
        tree = os.path.join(os.path.dirname(script), "..", "..")
        run = subprocess.run([sys.executable, script, tree],
                             capture_output=True, text=True)
        self.assertEqual((run.returncode, run.stdout), (0, ""))


if __name__ == "__main__":
    unittest.main()
