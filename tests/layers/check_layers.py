#!/usr/bin/env python3
"""Fails when a folder includes a layer it must not (arrows point down only)."""
import os
import re
import sys

ROOT = sys.argv[1] if len(sys.argv) > 1 else "."
GAME_DATA = ("data/game_matrix.h", "data/game_file.h", "data/read_game.h")
ACTION_BASE = ("rt/", "kit/", "ui/") + GAME_DATA
# What each folder may include from the project, by path prefix.
ALLOWED = {
    "rt": ("rt/",),
    "kit": ("rt/", "kit/"),
    "ui": ("rt/", "kit/", "ui/"),
    "formula": ("rt/", "formula/"),
    "data": ("rt/", "kit/", "ui/", "formula/", "data/"),
    "reduce": ACTION_BASE + ("reduce/",),
    "methods": ACTION_BASE + ("methods/",),
    "reports": ACTION_BASE + ("reports/",),
}
CURSES = re.compile(r'#\s*include\s*[<"](n?cursesw?/)?(n?curses|curses|term|ncursesw?/\w+)\.h[>"]')
CUPS = re.compile(r'#\s*include\s*[<"]cups/')
LOCAL = re.compile(r'#\s*include\s*"([^"]+)"')

errors = []
for folder in list(ALLOWED) + ["app"]:
    for dirpath, _, files in os.walk(os.path.join(ROOT, folder)):
        for name in files:
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(dirpath, name)
            rel = os.path.relpath(path, ROOT)
            in_terminal = rel.startswith("kit/terminal/")
            in_spooler = rel.startswith("kit/spooler/")
            with open(path, encoding="utf-8") as f:
                for number, line in enumerate(f, 1):
                    if CURSES.search(line) and not in_terminal:
                        errors.append(f"{rel}:{number}: ncurses outside kit/terminal/")
                    if CUPS.search(line):
                        errors.append(f"{rel}:{number}: the spooler back end loads CUPS itself; no CUPS header")
                    m = LOCAL.search(line)
                    if not m or folder == "app":
                        continue
                    target = m.group(1)
                    if target.startswith(("kit/terminal/", "kit/spooler/")) and not (in_terminal or in_spooler):
                        errors.append(f"{rel}:{number}: only app/ chooses a back end")
                    elif not target.startswith(ALLOWED[folder]):
                        errors.append(f"{rel}:{number}: {folder}/ must not include {target}")

for e in errors:
    print(e)
sys.exit(1 if errors else 0)
