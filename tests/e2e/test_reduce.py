"""The reduction end to end: a matrix typed in, reduced, then solved by the
analytic method from the menu, which sees the reduced game."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import (CLOSING, leave_program, main, type_game,  # noqa: E402
                     wait_menu)


def enter_matrix(s, rows):
    s.keys("Enter")  # pulls down "Ввод данных"
    s.wait_for("Матрицей", x=8, y=6)
    s.keys("Enter")
    type_game(s, len(rows), len(rows[0]),
              [str(value) for row in rows for value in row])


def test_enter_reduce_solve(s):
    wait_menu(s)
    enter_matrix(s, [[3, 1, 4], [1, 5, 9], [2, 6, 5]])
    wait_menu(s)
    assert s.read_file("Dannie.txt").startswith(b" 0  3  0  3 \r\n")

    s.escape()  # back to the bar
    s.type("Р")  # "Размерность"
    s.wait_for("Данные введены матрицей")
    s.keys("Enter")
    s.wait_for("Попробуем сократить введенные вами данные ...", x=16, y=7)
    s.keys("Space")
    s.wait_for("М А Т Р И Ц А   П О С Л Е   С О К Р А Щ Е Н И Я :", x=15, y=5)
    s.wait_for(CLOSING, x=14, y=22)
    assert s.text_at(4, 7, 16) == "  3.000   1.000 "
    assert s.text_at(4, 9, 16) == "  2.000   6.000 "
    assert s.text_at(3, 2, 75).endswith("Ф А Й Л  : dannie.txt")
    assert s.read_file("Dannie.txt") == (
        b" 0  2  0  2 \r\n   3.000    1.000 \r\n   2.000    6.000 \r\n")
    s.keys("Space")

    wait_menu(s)
    s.keys("Right", "Down")  # "Методы ", pulled down
    s.wait_for("Аналитический")
    s.keys("Enter")
    s.wait_for("Данные введены матрицей")
    s.keys("Enter")
    s.wait_for("Цена игры V=")
    s.wait_for(CLOSING, x=14, y=22)
    assert not any("Для данного метода" in r for r in s.screen())
    s.keys("Space")

    lines = s.read_file("2x2.txt").split(b"\r\n")
    assert lines[5] == b" " * 8 + b"3.000" + b" " * 13 + b"1.000" + b" " * 5
    assert lines[6] == b" " * 8 + b"2.000" + b" " * 13 + b"6.000" + b" " * 5
    assert lines[10].endswith(b"{0.667;0.333}")
    assert lines[14].endswith(b"2.667")

    wait_menu(s)
    leave_program(s)


if __name__ == "__main__":
    sys.exit(main(globals()))
