"""Measures the bytes the program writes to the terminal per key, against
the floor of what each key changed on the screen.

    python3 tests/e2e/bytes_per_key.py build/matgame

Runs the program under tmux at 80x25 once for each terminal type, records
everything it writes, and for every class of key (a highlight move, pulling
a submenu down, a line and a page in each viewer, a band in the wide viewer,
a digit in a field) prints the bytes sent, the floor and their ratio.

The floor of a key is computed from the cells it changed (before and after,
read back from tmux): for each run of changed cells of a row the shortest
cursor move to it (cup, hpa, vpa or cuf from where the cursor stood or the
last run ended, or rewriting the unchanged cells in between where that is
shorter and needs no colour change), the UTF-8 bytes of the cells, and the
shortest SGR each time the colours change from the cell written before (the
colours at the start taken as the first cell's); then the move to where the
cursor stands and a change of its visibility. A measurement, not a test: it checks nothing.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import Session  # noqa: E402

TERMS = ["tmux-256color", "xterm-256color"]
GOAL = 1.3

BAR_HELP = [" Сокращение размерности данных", " Методы для расчета",
            " Просмотр полученных результатов",
            " Если необходимо,воспользуйтесь справочной информацией",
            " Здесь вы можете создать отчет", " Выход из системы",
            " Ввод данных для вычисления"]
ROWS_PROMPT = "Введите количество строк       : "


def wide_result():
    """A simplex protocol's shape: 60 lines of numbers three bands wide."""
    lines = []
    for i in range(60):
        cells = ["%9.3f" % ((i * 37 + j * 11) % 1000 / 7.0) for j in range(25)]
        lines.append(("%3d" % (i + 1)) + "".join(cells))
    return ("\r\n".join(lines) + "\r\n").encode("cp866")


# -- the floor ---------------------------------------------------------------

def _color_params(style):
    params = []
    if style["bold"]:
        params.append("1")
    if style["reverse"]:
        params.append("7")
    for key, base, bright in (("fg", 30, 90), ("bg", 40, 100)):
        c = style[key]
        if c is None:
            params.append(str(base + 9))
        elif c < 8:
            params.append(str(base + c))
        elif c < 16:
            params.append(str(bright + c - 8))
        else:
            params.append("%d;5;%d" % (base + 8, c))
    return params


def _sgr_cost(now, want):
    """Bytes of the shortest SGR from style `now` to `want`."""
    if now == want:
        return 0
    params = []
    if now["bold"] != want["bold"]:
        params.append("1" if want["bold"] else "22")
    if now["reverse"] != want["reverse"]:
        params.append("7" if want["reverse"] else "27")
    full_now, full_want = _color_params(now), _color_params(want)
    params += [p for p in full_want[-2:] if p not in full_now[-2:]]
    return len("\x1b[%sm" % ";".join(params))


def _move_cost(at, to):
    """Bytes of the shortest move from `at` (None: unknown) to `to`, 0-based
    (row, column)."""
    if at == to:
        return 0
    row, col = to
    costs = [len("\x1b[%d;%dH" % (row + 1, col + 1))]
    if at is not None:
        if at[0] == row:
            costs.append(len("\x1b[%dG" % (col + 1)))
            if col > at[1]:
                costs.append(len("\x1b[%dC" % (col - at[1])))
            else:
                costs.append(len("\x1b[%dD" % (at[1] - col)))
        elif at[1] == col:
            costs.append(len("\x1b[%dd" % (row + 1)))
    return min(costs)


def floor_bytes(before, after, cursor_before, cursor_after):
    """The floor of the output that turns screen `before` into `after`
    (grids of (character, style); before None: every cell is to write),
    cursors (column, row, visible) 1-based."""
    if before is None:
        before = [[None] * len(row) for row in after]
    total = 0
    at = (cursor_before[1] - 1, cursor_before[0] - 1)
    style = None
    for y, (old_row, new_row) in enumerate(zip(before, after)):
        x = 0
        while x < len(new_row):
            if old_row[x] == new_row[x]:
                x += 1
                continue
            move = _move_cost(at, (y, x))
            if at is not None and at[0] == y and at[1] < x:
                # Or the unchanged cells between, where they need no SGR.
                gap = new_row[at[1]:x]
                if all(cell[1] == style for cell in gap):
                    move = min(move, sum(len(c.encode("utf-8"))
                                         for c, _ in gap))
            total += move
            while x < len(new_row) and old_row[x] != new_row[x]:
                ch, cell_style = new_row[x]
                # The colours the terminal is in at the start are not
                # known: the first cell's are taken as given.
                if style is not None:
                    total += _sgr_cost(style, cell_style)
                style = cell_style
                total += len(ch.encode("utf-8"))
                x += 1
            at = (y, x)
    visible = cursor_after[2]
    if visible:
        total += _move_cost(at, (cursor_after[1] - 1, cursor_after[0] - 1))
    if visible != cursor_before[2]:
        total += len("\x1b[?25h")
    return total


# -- the run -----------------------------------------------------------------

class Meter:
    def __init__(self, session):
        self.s = session
        self.figures = []  # (class, bytes, floor)
        self._mark()

    def _cursor(self):
        x, y, flag = self.s.tmux("display", "-p",
                                 "#{cursor_x} #{cursor_y} #{cursor_flag}"
                                 ).split()
        return int(x) + 1, int(y) + 1, flag == "1"

    def _mark(self):
        self.count = self.s.output_settled()
        self.cells = self.s.cells()
        self.cursor = self._cursor()

    def key(self, what, send, wait=None, whole=False):
        """Sends a key (a function of the session), waits for its screen,
        and records its bytes and floor under `what` (`whole`: the floor of
        writing every cell)."""
        send(self.s)
        if wait is not None:
            wait(self.s)
        before_cells, before_cursor, before_count = (self.cells, self.cursor,
                                                     self.count)
        self._mark()
        floor = floor_bytes(None if whole else before_cells, self.cells,
                            before_cursor,
                            self.cursor)
        self.figures.append((what, self.count - before_count, floor))


def keys(*names):
    return lambda s: s.keys(*names)


def typed(text):
    return lambda s: s.type(text)


def shows(text, x=None, y=None):
    return lambda s: s.wait_for(text, x=x, y=y)


def scroll_viewer(m, viewer):
    m.key("(settle)", lambda s: None)
    for _ in range(5):
        m.key(viewer + ": line", keys("Down"))
    for _ in range(2):
        m.key(viewer + ": page", keys("NPage"))


def measure(program, term):
    s = Session(program, term=term, record=True,
                files={"simpl.txt": wide_result()})
    try:
        s.wait_for("КАФЕДРА ЛОРВЕНТА")
        m = Meter(s)
        s.wait_for("Ввод данных", x=3, y=3)
        m.key("(the menu after the splash)", lambda s: None)
        # The bar.
        for help_text in BAR_HELP:
            m.key("highlight move", keys("Right"), shows(help_text, 1, 24))
        s.keys("Right", "Right")
        s.wait_for(" Методы для расчета", x=1, y=24)
        m.key("(settle)", lambda s: None)
        m.key("submenu pull-down", keys("Down"), shows("Аналитический"))
        for _ in range(3):
            m.key("highlight move", keys("Down"))
        s.escape()
        # The text viewer: a help text.
        s.keys("Right", "Right")
        s.wait_for(" Если необходимо,воспользуйтесь справочной информацией",
                   x=1, y=24)
        s.keys("Enter")
        s.wait_for("По системе")
        s.keys("Enter")
        s.wait_for("Ф А Й Л  :d4.txt", y=2)
        scroll_viewer(m, "text viewer")
        s.escape()
        s.escape()
        # The wide viewer: the simplex protocol.
        s.keys("Home")
        s.wait_for(" Ввод данных для вычисления", x=1, y=24)
        s.keys("Right", "Right", "Right")
        s.wait_for(" Просмотр полученных результатов", x=1, y=24)
        s.keys("Enter")
        s.wait_for("Результат симплекс")
        s.keys("Down", "Down", "Enter")
        s.wait_for("вправо <→>", y=25)
        scroll_viewer(m, "wide viewer")
        for name in ("Right", "Right", "Left"):
            m.key("wide viewer: band", keys(name))
        s.escape()
        s.escape()
        # A field: the matrix entry's number of rows.
        s.keys("Home")
        s.wait_for(" Ввод данных для вычисления", x=1, y=24)
        s.type("в")
        s.wait_for("Матрицей", x=8, y=6)
        s.keys("Enter")
        s.wait_for(ROWS_PROMPT, x=11, y=6)
        m.key("(settle)", lambda s: None)
        for digit in "12":
            m.key("digit in a field", typed(digit))
        m.key("(settle)", keys("BSpace", "BSpace"))
        # For comparison: a resize makes the program send the whole screen.
        s.resize(81, 25)
        m.key("(whole screen, after a resize)", lambda s: None, whole=True)
    finally:
        s.close()
    return [f for f in m.figures if f[0] != "(settle)"]


def report(term, figures):
    print("TERM=%s" % term)
    print("  %-34s %5s %8s %8s %6s" % ("key", "keys", "bytes", "floor",
                                      "ratio"))
    classes = []
    for what, _, _ in figures:
        if what not in classes:
            classes.append(what)
    worst = 0.0
    for what in classes:
        rows = [(b, f) for w, b, f in figures if w == what]
        sent = sum(b for b, _ in rows)
        floor = sum(f for _, f in rows)
        ratio = sent / floor if floor else float("inf")
        if not what.startswith("("):
            worst = max(worst, ratio)
        print("  %-34s %5d %8d %8d %6.2f" % (what, len(rows), sent, floor,
                                             ratio))
    print("  worst ratio of a key class: %.2f (goal %.1f: %s)" % (
        worst, GOAL, "met" if worst <= GOAL else "NOT met"))
    return worst


def main():
    if len(sys.argv) != 2:
        print("usage: %s PROGRAM" % sys.argv[0], file=sys.stderr)
        return 2
    for term in TERMS:
        report(term, measure(sys.argv[1], term))
    return 0


if __name__ == "__main__":
    sys.exit(main())
