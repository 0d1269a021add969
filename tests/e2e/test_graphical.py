"""The graphical method in the real terminal: a 2 x 3 game typed in, solved
graphically with its picture drawn, and graf.txt read in the viewer."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import (CLOSING, leave_program, main, type_game,  # noqa: E402
                     wait_menu)

def enter_two_by_three(s, values):
    wait_menu(s)
    s.type("в")
    s.wait_for("Матрицей", x=8, y=6)
    s.keys("Enter")
    type_game(s, 2, 3, values)
    s.wait_for("Матрицей", x=8, y=6)
    s.escape()
    s.wait_gone("Матрицей")


def test_solve_and_view(s):
    enter_two_by_three(s, ("1", "5", "3", "4", "0", "4"))
    # "Методы " and its new item by its letter.
    s.keys("Right", "Right", "Enter")
    s.wait_for(" Графический ", x=35, y=9)
    s.type("г")
    s.wait_for("Данные введены матрицей")
    s.keys("Enter")
    s.wait_for(CLOSING, x=14, y=22)
    assert s.text_at(3, 2, 69) == (
        " РЕШЕНИЕ ИГРЫ  Г Р А Ф И Ч Е С К И М  МЕТОДОМ.      ФАЙЛ : "
        "dannie.txt")
    # The top of the envelope at p = 0.5, v = 2.5, light red on cyan, and
    # its drop to the axis.
    assert s.text_at(26, 12, 1) == "■"
    assert s.attr_at(26, 12) == 0x3C
    assert s.text_at(26, 18, 1) == "░"
    assert s.text_at(7, 19, 4) == "└┬──"
    assert s.text_at(53, 9, 9) == "p = 0.500"
    assert s.text_at(53, 13, 21) == "Y={0.625;0.375;0.000}"
    assert s.text_at(53, 14, 8) == "V= 2.500"
    s.keys("Space")
    s.wait_for(" Выберите нужный метод", x=1, y=24)

    # "Результат" -> "Результат графического": the file in the viewer.
    s.escape()
    s.wait_gone("Аналитический")
    s.keys("Right", "Enter")
    s.wait_for("Результат графического", x=47, y=9)
    s.keys("Down", "Down", "Down", "Enter")
    s.wait_for("Ф А Й Л  :graf.txt", y=2)
    s.wait_for("РЕШЕНИЕ ИГРЫ ГРАФИЧЕСКИМ МЕТОДОМ", x=25, y=5)
    assert s.text_at(2, 15, 40) == "   Столбец 1:  v = 1.000*p + 4.000*(1-p)"
    # Down to the end of the file: the solution lines.
    s.keys(*(["Down"] * 22))
    s.wait_for("   Цена игры V= 2.500")
    s.escape()
    leave_program(s, " Результат решения графическим методом")
    data = s.read_file("graf.txt")
    assert data.endswith("   Цена игры V= 2.500\r\n".encode("cp866"))
    assert all(len(line) <= 78 for line in data.split(b"\r\n"))


if __name__ == "__main__":
    sys.exit(main(globals()))
