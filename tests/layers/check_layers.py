#!/usr/bin/env python3
"""Fails when a file includes a layer it must not (arrows point down only).

Every include is checked, in either form ("..." or <...>), by the file it
resolves to: "x" beside the including file first, then from the top of the
tree, as the compiler looks. The rules are the README's (Development).
"""
import os
import re
import sys

GAME = ("data/game_matrix.h",)
GAME_DATA = GAME + ("data/game_file.h", "data/read_game.h")
ACTION_BASE = ("rt/", "kit/", "ui/") + GAME_DATA
# A pure computation sees the run-time layer and the game, nothing else.
COMPUTATION_BASE = ("rt/",) + GAME
# In these folders a file named *_screen is a screen and every other file a
# pure computation; formula/ is a pure computation throughout.
SPLIT_FOLDERS = ("methods", "reduce")
PURE_FOLDERS = ("formula",)
# What each folder may include from the tree, by path prefix.
ALLOWED = {
    "rt": ("rt/",),
    "kit": ("rt/", "kit/"),
    "ui": ("rt/", "kit/", "ui/"),
    "formula": ("rt/", "formula/"),
    "data": ("rt/", "kit/", "ui/", "formula/", "data/"),
    "reduce": ACTION_BASE + ("reduce/",),
    "methods": ACTION_BASE + ("methods/",),
    "reports": ACTION_BASE + ("reports/",),
    "texts": ("rt/",),
    "app": ("rt/", "kit/", "ui/", "formula/", "data/", "reduce/", "methods/",
            "reports/", "app/"),
}
# The devices' back ends; app/main.cpp chooses the real ones, and app/
# the report's back end for paper.
BACK_ENDS = ("kit/terminal/", "kit/spooler/", "kit/headless/", "kit/pdf/")
CHOSEN_BY_MAIN = ("kit/terminal/", "kit/spooler/")
CHOSEN_BY_APP = ("kit/pdf/",)
# Folders of the tree that are not layers of the program.
NOT_LAYERS = ("tests", "bench", "tools", "run")
SOURCE_EXTENSIONS = (".h", ".hh", ".hpp", ".hxx", ".inc", ".ipp",
                     ".c", ".cc", ".cpp", ".cxx")
# The spooler back end loads libcups itself, by name: no CUPS header.
CUPS = re.compile(r"^cups/")
# Only the report's back end draws with cairo and finds fonts.
DRAWING = re.compile(r"^(cairo[-./]|fontconfig/|ft2build\.h|freetype)")
CURSES = re.compile(r"^(n?cursesw?/)?(n?cursesw?|curses|term|panel|menu|form)\.h$")
DIRECTIVE = re.compile(r"^\s*#\s*include\b\s*(.*)$")
TARGET = re.compile(r'^"([^"]+)"|^<([^>]+)>')


def directives(path):
    """(line number, text after #include) of each include directive."""
    with open(path, encoding="utf-8", errors="replace") as f:
        lines = f.read().split("\n")
    number = 0
    while number < len(lines):
        start = number
        line = lines[number]
        while line.endswith("\\") and number + 1 < len(lines):
            number += 1
            line = line[:-1] + lines[number]
        number += 1
        m = DIRECTIVE.match(line)
        if m:
            yield start + 1, m.group(1).strip()


def resolve(root, rel, quoted, name):
    """The path inside the tree an include reaches, or None (a system one)."""
    candidates = []
    if quoted:
        candidates.append(os.path.join(os.path.dirname(rel), name))
    candidates.append(name)
    for candidate in candidates:
        norm = os.path.normpath(candidate)
        if norm.startswith("..") or os.path.isabs(norm):
            continue
        if os.path.exists(os.path.join(root, norm)):
            return norm.replace(os.sep, "/")
    # A header of the tree that does not exist (yet) still names its layer.
    norm = os.path.normpath(name).replace(os.sep, "/")
    if norm.split("/")[0] in ALLOWED or norm.split("/")[0] in NOT_LAYERS:
        return norm
    return None


def is_screen(rel):
    return os.path.splitext(os.path.basename(rel))[0].endswith("_screen")


def is_computation(rel):
    folder = rel.split("/")[0]
    if folder in PURE_FOLDERS:
        return True
    return folder in SPLIT_FOLDERS and not is_screen(rel)


def computation_base(folder):
    """What a computation of `folder` sees below its own folder: formula/
    lies below data/, which uses it, so not even the game (no cycle)."""
    return ("rt/",) if folder in PURE_FOLDERS else COMPUTATION_BASE


def check_include(rel, target):
    """The reason `rel` must not include `target`, or None."""
    folder = rel.split("/")[0]
    for back_end in BACK_ENDS:
        if target.startswith(back_end) and not rel.startswith(back_end):
            if back_end in CHOSEN_BY_MAIN and rel == "app/main.cpp":
                return None
            if back_end in CHOSEN_BY_APP and rel.startswith("app/"):
                return None
            if back_end in CHOSEN_BY_APP:
                return "only app/ chooses the report's back end"
            return "only app/main.cpp chooses a back end"
    if is_computation(rel):
        own = folder + "/"
        base = computation_base(folder)
        if target.startswith(base):
            return None
        if target.startswith(own) and is_computation(target):
            return None
        return (f"a pure computation of {own} sees only {', '.join(base)} "
                f"and the computations of {own}, not {target}")
    if not target.startswith(ALLOWED[folder]):
        return f"{folder}/ must not include {target}"
    return None


def check(root):
    errors = []
    for top in sorted(os.listdir(root)):
        if top.startswith((".", "build")) or top in NOT_LAYERS:
            continue
        if not os.path.isdir(os.path.join(root, top)):
            continue
        for dirpath, dirnames, files in os.walk(os.path.join(root, top)):
            dirnames.sort()
            for name in sorted(files):
                if not name.endswith(SOURCE_EXTENSIONS):
                    continue
                rel = os.path.relpath(os.path.join(dirpath, name), root)
                rel = rel.replace(os.sep, "/")
                if top not in ALLOWED:
                    errors.append(f"{rel}: {top}/ is not a layer the check knows")
                    continue
                errors.extend(check_file(root, rel))
    return errors


def check_file(root, rel):
    errors = []
    for number, text in directives(os.path.join(root, rel)):
        m = TARGET.match(text)
        if not m:
            errors.append(f"{rel}:{number}: an include must name its file")
            continue
        quoted = m.group(1) is not None
        name = m.group(1) or m.group(2)
        if CURSES.match(name) and not rel.startswith("kit/terminal/"):
            errors.append(f"{rel}:{number}: ncurses outside kit/terminal/")
            continue
        if CUPS.match(name):
            errors.append(f"{rel}:{number}: the spooler back end loads CUPS "
                          "itself; no CUPS header")
            continue
        if DRAWING.match(name) and not rel.startswith("kit/pdf/"):
            errors.append(f"{rel}:{number}: cairo and fonts outside kit/pdf/")
            continue
        if ".." in name.replace("\\", "/").split("/"):
            errors.append(f"{rel}:{number}: an include through \"../\" "
                          "passes by the layers' views: name the file from "
                          "the top of the tree")
            continue
        target = resolve(root, rel, quoted, name)
        if target is None:
            continue
        reason = check_include(rel, target)
        if reason:
            errors.append(f"{rel}:{number}: {reason}")
    return errors


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "."
    errors = check(root)
    for e in errors:
        print(e)
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
