"""Measures the bytes the program writes to the terminal per key.

    python3 tests/e2e/bytes_per_key.py build/matgame

Runs the program under tmux at 80x25, records everything it writes, and
prints the bytes sent for the first screens and for each key that moves a
highlight. A measurement, not a test: it reports figures and checks nothing.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import Session  # noqa: E402

BAR_HELP = [" Сокращение размерности данных", " Методы для расчета",
            " Просмотр полученных результатов",
            " Если необходимо,воспользуйтесь справочной информацией",
            " Здесь вы можете создать отчет", " Выход из системы",
            " Ввод данных для вычисления"]


def measure(program):
    s = Session(program, record=True)
    figures = []
    try:
        s.wait_for("КАФЕДРА ЛОРВЕНТА")
        splash = s.output_settled()
        figures.append(("splash screen", splash))
        s.wait_for("Ввод данных", x=3, y=3)
        menu = s.output_settled()
        figures.append(("menu after the splash",
                        menu - splash))
        last = menu
        for help_text in BAR_HELP:
            s.keys("Right")
            s.wait_for(help_text, x=1, y=24)
            now = s.output_settled()
            figures.append(("Right on the bar", now - last))
            last = now
        s.keys("Right", "Right")
        s.wait_for(" Методы для расчета", x=1, y=24)
        last = s.output_settled()
        s.keys("Down")
        s.wait_for("Аналитический")
        now = s.output_settled()
        figures.append(("Down: pull down a submenu", now - last))
        last = now
        for _ in range(3):
            s.keys("Down")
            # The help text stays; wait for the output to stop.
            now = s.output_settled(quiet=0.5)
            figures.append(("Down in a submenu", now - last))
            last = now
        # For comparison: a resize makes the program send the whole screen.
        s.resize(81, 25)
        now = s.output_settled(quiet=0.5)
        figures.append(("whole screen redrawn (after a resize)",
                        now - last))
        s.escape()
        s.keys("End", "Enter")
        s.wait_exit()
    finally:
        s.close()
    return figures


def main():
    if len(sys.argv) != 2:
        print("usage: %s PROGRAM" % sys.argv[0], file=sys.stderr)
        return 2
    figures = measure(sys.argv[1])
    for what, count in figures:
        print("%-40s %7d bytes" % (what, count))
    moves = [c for w, c in figures if w in ("Right on the bar",
                                            "Down in a submenu")]
    print("%-40s %7.0f bytes (min %d, max %d)" % (
        "per highlight move, mean", sum(moves) / len(moves), min(moves),
        max(moves)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
