"""End-to-end harness: the real program in a private tmux server.

Each test is a function `test_<name>(s)` in a test_*.py file of this folder;
`s` is a Session already started in its own empty temporary folder, 80x25,
TERM=tmux-256color. tests/e2e/CMakeLists.txt registers every `def test_...`
of the files it lists with ctest, one test each. A test:

    def test_enter_matrix(s):
        s.wait_for("Ввод данных", x=3, y=3)  # polls the screen; fails on timeout
        s.keys("Enter", "Down")              # tmux key names (Up, End, F1, BSpace..)
        s.type("р")                          # literal text, Cyrillic too
        s.escape()                           # Esc, then outwaits the Esc delay
        s.write_file("tit.txt", b"...")      # files in the program's folder
        assert s.wait_exit() == 1            # the program's exit code
        assert s.read_file("Dannie.txt") == b"2 2\r\n..."

Shared steps: wait_menu(s), leave_program(s, help_line), type_game(s,
rows, columns, values), and the texts CONFIRM and CLOSING.

Other inspectors: s.text_at(x, y, n), s.row(y), s.screen(), s.attr_at(x, y)
(the DOS attribute of a cell, read back from the terminal's colours),
s.style_at(x, y) (bold, reverse: for terminals without colour). A test that
needs other settings decorates itself:

    @session(term="vt100", env={"LANG": "C"}, size=(60, 20), files={...})

Session(record=True) records every byte the program writes: output_bytes()
and output_settled() (the count once the output has stopped).

Session(tmpfs={"size": "64k"}) runs the program in a folder of its own
tmpfs mount (needs root); "readonly": True remounts it read-only once the
files are written. A test that cannot run here raises Skip("reason"): it is
reported as skipped (exit code 77) with the reason.

Run by hand: python3 tests/e2e/test_shell.py build/matgame [test names].
A failed test prints the last screen it saw.
"""

import functools
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile
import time
import traceback

WIDTH, HEIGHT = 80, 25
# The program's Esc delay is 25 ms; a key sent sooner could be read as the
# rest of an escape sequence.
ESC_SETTLE = 0.15
DEFAULT_TIMEOUT = 15.0

# ANSI colour numbers back to DOS ones (blue/red and cyan/brown swap).
_DOS_OF_ANSI = [0, 4, 2, 6, 1, 5, 3, 7]


class E2EFailure(AssertionError):
    pass


class Skip(Exception):
    """The test cannot run on this machine; the message says why."""


SKIP_CODE = 77


# Texts the program shows in many places: the box of an entry step's
# confirmation and the closing box of a finished computation.
CONFIRM = "Нажмите клавишу..."
CLOSING = "Программа завершила работу.Нажмите любую клавишу..."


def wait_menu(s):
    """Waits for the main menu's bar."""
    s.wait_for("Ввод данных", x=3, y=3)


def run_command(s, *args):
    """The program run in the test's folder without the terminal (a
    teacher's command): its CompletedProcess, the output as bytes."""
    env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0")
    return subprocess.run([s.program, *args], cwd=s.cwd, env=env,
                          capture_output=True, timeout=60)


def open_method(s, down):
    """From the main menu to the method `down` items below "Аналитический",
    on the game entered as a matrix."""
    wait_menu(s)
    s.keys("Right", "Right")
    s.wait_for(" Методы для расчета", x=1, y=24)
    s.keys("Enter")
    s.wait_for("Аналитический")
    s.keys(*(["Down"] * down), "Enter")
    s.wait_for("Данные введены матрицей")
    s.keys("Enter")


def open_check(s):
    """From the main menu to the check's report of the game entered as a
    matrix, shown in the viewer."""
    wait_menu(s)
    s.keys("Right", "Right", "Enter")
    s.wait_for(" Проверка решения ", x=35, y=10)
    s.type("п")
    s.wait_for("Данные введены матрицей")
    s.keys("Enter")
    s.wait_for("ПРОВЕРКА РЕШЕНИЯ", y=5)


def type_game(s, rows, columns, values):
    """From the matrix entry's first question to the box that ends it:
    types the counts and the values, keeps each step with "y", and closes
    the box with Space."""
    s.wait_for("Введите количество строк       : ", x=11, y=6)
    for count in (rows, columns):
        s.type(str(count))
        s.keys("Enter")
    s.wait_for(CONFIRM, x=57, y=17)
    s.type("y")
    s.wait_for("Введите элементы матрицы    : ", x=26, y=5)
    for value in values:
        s.type(value)
        s.keys("Enter")
    s.wait_for(CONFIRM, x=57, y=17)
    s.type("y")
    s.wait_for("Ввод данных завершен.Нажмите любую клавишу...", x=19, y=22)
    s.keys("Space")


def leave_program(s, help_line=None):
    """From the main menu to "Выход": when `help_line` is given, first waits
    for it on row 24 (the submenu pulled down) and for it to go after Esc;
    Esc closes a submenu (on the bar it runs nothing), End and Enter choose
    "Выход", and the program must end with code 1."""
    if help_line:
        s.wait_for(help_line, x=1, y=24)
    s.escape()
    if help_line:
        s.wait_gone(help_line)
    s.keys("End", "Enter")
    assert s.wait_exit() == 1


def session(**options):
    """Settings for one test's Session (see Session's arguments)."""

    def mark(fn):
        fn.session_options = options
        return fn

    return mark


class Session:
    def __init__(self, program, term="tmux-256color", env=None,
                 size=(WIDTH, HEIGHT), files=None, args=(), record=False,
                 tmpfs=None):
        self.program = os.path.abspath(program)
        self.root = tempfile.mkdtemp(prefix="matgame-e2e-")
        self.cwd = os.path.join(self.root, "work")
        os.mkdir(self.cwd)
        self._mounted = False
        self.server = None
        if tmpfs:
            self._mount(tmpfs.get("size", "1m"))
        for name, data in (files or {}).items():
            self.write_file(name, data)
        if tmpfs and tmpfs.get("readonly"):
            self._remount_read_only()
        self.server = "matgame-e2e-%d-%d" % (os.getpid(), id(self) % 100000)
        self._exit_file = os.path.join(self.root, "exitcode")
        self.stty_file = os.path.join(self.root, "stty-after")
        self._last_screen = []
        self.size = tuple(size)

        variables = {"TERM": term, "LANG": "C.UTF-8", "LC_ALL": None,
                     "LC_CTYPE": None, "LC_MESSAGES": None}
        sanitizer = "log_path=" + os.path.join(self.root, "sanitizer")
        asan = os.environ.get("ASAN_OPTIONS", "")
        if "detect_leaks" not in asan:
            asan += ":detect_leaks=0"  # ncurses keeps memory to the end
        variables["ASAN_OPTIONS"] = ":".join(
            filter(None, asan.split(":") + [sanitizer]))
        variables["UBSAN_OPTIONS"] = ":".join(
            filter(None, [os.environ.get("UBSAN_OPTIONS"),
                          "print_stacktrace=1", sanitizer]))
        variables.update(env or {})
        q = shlex.quote
        self.recording = os.path.join(self.root, "output")
        go = os.path.join(self.root, "go")
        lines = []
        if record:
            # The program starts once every byte it writes is recorded.
            lines.append("while [ ! -e %s ]; do sleep 0.02; done" % q(go))
        # Ctrl+C is for the program; the shell only outlives it (a trap, not
        # an ignore, which the program would inherit).
        lines.append("trap : INT QUIT")
        lines.append("cd " + q(self.cwd))
        for name, value in variables.items():
            if value is None:
                lines.append("unset " + name)
            else:
                lines.append("export %s=%s" % (name, shlex.quote(value)))
        lines += [
            " ".join([q(self.program)] + [q(a) for a in args]),
            "echo $? > %s.tmp && mv %s.tmp %s" % (
                q(self._exit_file), q(self._exit_file), q(self._exit_file)),
            "stty -a > %s 2>&1" % q(self.stty_file),
            # A shell stays in the pane, to show the terminal answers.
            "export PS1='$ '",
            "exec sh -i",
        ]
        script = os.path.join(self.root, "run.sh")
        with open(script, "w") as f:
            f.write("\n".join(lines) + "\n")

        self.tmux("new-session", "-d", "-x", str(size[0]), "-y", str(size[1]),
                  "sh " + q(script), ";", "set", "-g", "status", "off", ";",
                  "set", "-g", "default-terminal", "tmux-256color")
        if record:
            self.tmux("pipe-pane", "-O", "cat >> " + q(self.recording))
            while not os.path.exists(self.recording):
                time.sleep(0.02)
            open(go, "w").close()

    # -- tmux ---------------------------------------------------------------
    def tmux(self, *args, check=True):
        cmd = ["tmux", "-u", "-L", self.server, "-f", "/dev/null"] + list(args)
        env = dict(os.environ, LC_ALL="C.UTF-8")
        r = subprocess.run(cmd, capture_output=True, env=env)
        if check and r.returncode != 0:
            raise E2EFailure("tmux %s failed: %s" % (
                " ".join(args), r.stderr.decode(errors="replace")))
        return r.stdout.decode("utf-8", errors="replace")

    def _mount(self, size):
        if os.geteuid() != 0:
            self.close()
            raise Skip("a tmpfs mount needs root")
        r = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=" + size,
                            "matgame-e2e", self.cwd], capture_output=True)
        if r.returncode != 0:
            self.close()
            raise Skip("tmpfs mount refused: " +
                       r.stderr.decode(errors="replace").strip())
        self._mounted = True

    def _remount_read_only(self):
        r = subprocess.run(["mount", "-o", "remount,ro", self.cwd],
                           capture_output=True)
        if r.returncode != 0:
            self.close()
            raise Skip("read-only remount refused: " +
                       r.stderr.decode(errors="replace").strip())

    def close(self):
        if self.server:
            self.tmux("kill-server", check=False)
        if self._mounted:
            # The program may still be going away with the server.
            for _ in range(50):
                if subprocess.run(["umount", self.cwd],
                                  capture_output=True).returncode == 0:
                    break
                time.sleep(0.1)
            self._mounted = False
        shutil.rmtree(self.root, ignore_errors=True)

    # -- the screen ---------------------------------------------------------
    def screen(self):
        """The pane as rows of text, each padded to the pane's width."""
        out = self.tmux("capture-pane", "-p")
        rows = out.split("\n")[:self._height()]
        rows += [""] * (self._height() - len(rows))
        self._last_screen = [r.ljust(self._width()) for r in rows]
        return self._last_screen

    def row(self, y):
        return self.screen()[y - 1]

    def text_at(self, x, y, n):
        """n characters from column x of row y (1-based)."""
        return self.row(y)[x - 1:x - 1 + n]

    def _width(self):
        return self.size[0]

    def _height(self):
        return self.size[1]

    def wait_until(self, predicate, what, timeout=DEFAULT_TIMEOUT):
        """The screen once `predicate` holds for it. The program's end fails
        the wait only when it was running as the wait began (a screen left
        behind by a program that has ended is waited for like any other),
        and only after one more look: its last output may come just before
        the end is seen."""
        deadline = time.monotonic() + timeout
        was_running = not self._program_died()
        while True:
            rows = self.screen()
            if predicate(rows):
                return rows
            if was_running and self._program_died():
                rows = self.screen()
                if predicate(rows):
                    return rows
                raise E2EFailure("the program ended while waiting for " + what)
            if time.monotonic() > deadline:
                raise E2EFailure("timed out waiting for " + what)
            time.sleep(0.05)

    def wait_for(self, text, x=None, y=None, timeout=DEFAULT_TIMEOUT):
        """Waits until `text` shows: anywhere, on row y, or at (x, y)."""

        def shown(rows):
            if y is None:
                return any(text in r for r in rows)
            if x is None:
                return text in rows[y - 1]
            return rows[y - 1][x - 1:x - 1 + len(text)] == text

        where = "" if y is None else " at (%s, %s)" % (x, y)
        return self.wait_until(shown, repr(text) + where, timeout)

    def wait_gone(self, text, timeout=DEFAULT_TIMEOUT):
        return self.wait_until(lambda rows: not any(text in r for r in rows),
                               repr(text) + " to go", timeout)

    # -- colours ------------------------------------------------------------
    def cells(self):
        """Each cell's (character, style); style has fg, bg (ANSI numbers or
        None), bold, reverse."""
        out = self.tmux("capture-pane", "-p", "-e")
        grid = []
        # tmux states only what changes from the cell before, across lines.
        style = {"fg": None, "bg": None, "bold": False, "reverse": False}
        for line in out.split("\n")[:self._height()]:
            grid.append(_parse_sgr_line(line, self._width(), style))
        return grid

    def style_at(self, x, y):
        return self.cells()[y - 1][x - 1][1]

    def attr_at(self, x, y):
        """The DOS attribute (bg*16 + fg) a cell shows in a 16-colour
        terminal."""
        style = self.style_at(x, y)
        fg = 7 if style["fg"] is None else style["fg"]
        bg = 0 if style["bg"] is None else style["bg"]
        dos_fg = _DOS_OF_ANSI[fg & 7] + (8 if fg >= 8 else 0)
        return _DOS_OF_ANSI[bg & 7] * 16 + dos_fg

    # -- keys ---------------------------------------------------------------
    def keys(self, *names):
        """tmux key names, each sent as one key."""
        for name in names:
            self.tmux("send-keys", name)
            if name in ("Escape", "Esc"):
                time.sleep(ESC_SETTLE)

    def type(self, text):
        """Literal text (UTF-8, Cyrillic too)."""
        # "--": text such as "-2.5" is not an option.
        self.tmux("send-keys", "-l", "--", text)

    def escape(self):
        self.keys("Escape")

    def resize(self, width, height):
        self.tmux("resize-window", "-x", str(width), "-y", str(height))
        self.size = (width, height)

    # -- files and the end --------------------------------------------------
    def path(self, name):
        return os.path.join(self.cwd, name)

    def write_file(self, name, data):
        with open(self.path(name), "wb") as f:
            f.write(data)

    def read_file(self, name):
        with open(self.path(name), "rb") as f:
            return f.read()

    def output_bytes(self):
        """Bytes the program has written so far (Session(record=True))."""
        try:
            return os.path.getsize(self.recording)
        except FileNotFoundError:
            return 0

    def output_settled(self, quiet=0.3, timeout=DEFAULT_TIMEOUT):
        """output_bytes() once nothing more has come for `quiet` seconds."""
        deadline = time.monotonic() + timeout
        size = self.output_bytes()
        still_since = time.monotonic()
        while time.monotonic() - still_since < quiet:
            if time.monotonic() > deadline:
                raise E2EFailure("the program keeps writing")
            time.sleep(0.05)
            now = self.output_bytes()
            if now != size:
                size, still_since = now, time.monotonic()
        return size

    def program_pid(self):
        """The process id of the program (the one child of the pane's
        shell)."""
        shell = int(self.tmux("display", "-p", "#{pane_pid}").strip())
        with open("/proc/%d/task/%d/children" % (shell, shell)) as f:
            children = f.read().split()
        assert len(children) == 1, children
        return int(children[0])

    def _program_died(self):
        return os.path.exists(self._exit_file)

    def wait_exit(self, timeout=DEFAULT_TIMEOUT):
        """The program's exit code, once it has ended."""
        deadline = time.monotonic() + timeout
        while not os.path.exists(self._exit_file):
            if time.monotonic() > deadline:
                self.screen()
                raise E2EFailure("timed out waiting for the program to end")
            time.sleep(0.05)
        with open(self._exit_file) as f:
            return int(f.read().strip())

    def terminal_modes_after(self):
        """`stty -a` as the shell saw it after the program ended."""
        self.wait_exit()
        deadline = time.monotonic() + DEFAULT_TIMEOUT
        while True:
            if os.path.exists(self.stty_file):
                with open(self.stty_file) as f:
                    text = f.read()
                if text.strip():
                    return text.split()
            if time.monotonic() > deadline:
                raise E2EFailure("no stty output after the program ended")
            time.sleep(0.05)

    def assert_terminal_restored(self):
        """After the program ended, the terminal is back in its cooked modes."""
        modes = self.terminal_modes_after()
        for mode in ("echo", "icanon", "isig", "icrnl", "opost"):
            assert mode in modes and "-" + mode not in modes, mode

    def sanitizer_reports(self):
        reports = []
        for name in sorted(os.listdir(self.root)):
            if name.startswith("sanitizer"):
                with open(os.path.join(self.root, name)) as f:
                    reports.append(f.read())
        return reports


_SGR = re.compile(r"\x1b\[([0-9;]*)m")


def _apply_sgr(style, params):
    codes = [int(p) if p else 0 for p in params.split(";")] if params else [0]
    i = 0
    while i < len(codes):
        c = codes[i]
        if c == 0:
            style.update(fg=None, bg=None, bold=False, reverse=False)
        elif c == 1:
            style["bold"] = True
        elif c == 22:
            style["bold"] = False
        elif c == 7:
            style["reverse"] = True
        elif c == 27:
            style["reverse"] = False
        elif 30 <= c <= 37:
            style["fg"] = c - 30
        elif 90 <= c <= 97:
            style["fg"] = c - 90 + 8
        elif c == 39:
            style["fg"] = None
        elif 40 <= c <= 47:
            style["bg"] = c - 40
        elif 100 <= c <= 107:
            style["bg"] = c - 100 + 8
        elif c == 49:
            style["bg"] = None
        elif c in (38, 48) and i + 2 < len(codes) and codes[i + 1] == 5:
            style["fg" if c == 38 else "bg"] = codes[i + 2]
            i += 2
        i += 1


def _parse_sgr_line(line, width, style):
    cells = []
    pos = 0
    for m in _SGR.finditer(line):
        for ch in line[pos:m.start()]:
            cells.append((ch, dict(style)))
        _apply_sgr(style, m.group(1))
        pos = m.end()
    for ch in line[pos:]:
        cells.append((ch, dict(style)))
    # tmux leaves trailing blanks out: they carry the style last set.
    while len(cells) < width:
        cells.append((" ", dict(style)))
    return cells


def main(namespace):
    """Runs the test functions of a test file: argv[1] is the program,
    further arguments name tests (without "test_"); none runs them all."""
    if len(sys.argv) < 2:
        print("usage: %s PROGRAM [TEST...]" % sys.argv[0], file=sys.stderr)
        return 2
    program = sys.argv[1]
    wanted = sys.argv[2:]
    tests = [(n[5:], f) for n, f in namespace.items()
             if n.startswith("test_") and callable(f)]
    if wanted:
        known = dict(tests)
        missing = [w for w in wanted if w not in known]
        if missing:
            print("no such test: " + ", ".join(missing), file=sys.stderr)
            return 2
        tests = [(w, known[w]) for w in wanted]
    failed = skipped = 0
    for name, fn in tests:
        try:
            s = Session(program, **getattr(fn, "session_options", {}))
        except Skip as why:
            skipped += 1
            print("SKIP", name, "-", why)
            continue
        try:
            fn(s)
            reports = s.sanitizer_reports()
            if reports:
                raise E2EFailure("sanitizer report:\n" + "\n".join(reports))
            print("PASS", name)
        except Skip as why:
            skipped += 1
            print("SKIP", name, "-", why)
        except Exception:
            failed += 1
            print("FAIL", name)
            traceback.print_exc()
            if s._last_screen:
                print("last screen:")
                for r in s._last_screen:
                    print("|" + r.rstrip())
        finally:
            s.close()
    if failed:
        return 1
    return SKIP_CODE if skipped else 0
