"""The analytic and the iterative method from the menu in the real terminal:
the game of "dannie.txt" solved, the result files checked byte for byte."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import CLOSING, leave_program, main, open_method  # noqa: E402

GAME = b" 0  2  0  2 \r\n   3.000   -1.000 \r\n  -2.000    1.000 \r\n"


def lines(*texts):
    return b"".join(t.encode("cp866") + b"\r\n" for t in texts)


# The menu comes back with "Методы " pulled down.
METHOD_HELP = " Выберите нужный метод"


def test_analytic(s):
    s.write_file("dannie.txt", GAME)
    open_method(s, 0)
    s.wait_for(CLOSING, x=14, y=22)
    assert s.text_at(2, 13, 28) == "          Цена игры V= 0.143"
    s.keys("Space")
    leave_program(s, METHOD_HELP)
    assert s.read_file("2x2.txt") == lines(
        "                     РЕШЕНИЕ ЗАДАЧИ АНАЛИТИЧЕСКИМ МЕТОДОМ",
        "",
        "",
        "      ПЕРВОНАЧАЛЬНАЯ МАТРИЦА : ",
        "",
        "        3.000            -1.000     ",
        "       -2.000             1.000     ",
        "",
        "   ПОЛУЧЕННЫЕ СТРАТЕГИИ ИГРОКОВ : ",
        "",
        "   Защитная стратегия 1-го игрока X={0.429;0.571}",
        "",
        "   Защитная стратегия 2-го игрока Y={0.286;0.714}",
        "",
        "   Цена игры V= 0.143")


def test_iterative_by_count(s):
    s.write_file("dannie.txt", GAME)
    open_method(s, 1)
    s.wait_for("Известна ли вам точность расчета ?(Y/N)", x=20, y=7)
    s.type("n")
    s.wait_for("Введите количество итераций       : ", x=11, y=6)
    s.type("3")
    s.keys("Enter")
    s.wait_for("Нажмите клавишу...", x=57, y=17)
    s.type("y")
    s.wait_for(CLOSING, x=14, y=22)
    assert s.text_at(2, 8, 35) == "               Всего итераций :   3"
    s.keys("Space")
    leave_program(s, METHOD_HELP)
    assert s.read_file("iter.txt") == lines(
        "                      РЕШЕНИЕ ЗАДАЧИ МЕТОДОМ ИТЕРАЦИИ  ",
        "",
        "      ПЕРВОНАЧАЛЬНАЯ МАТРИЦА :    ",
        "",
        "    3.00   -1.00",
        "   -2.00    1.00",
        "   Итерация 3",
        "   строка                      минимум                      номер",
        "      -1.000                     -1.000                      1",
        "       1.000                     -1.000                      1",
        "   столбец                     максимум                     номер",
        "       1.000                      1.000                      1",
        "       0.000                      1.000                      1",
        "   Мин.граница  -0.333   Макс.граница   0.333   Среднее V=  0.000",
        "",
        "     Стратегия X1=0.333",
        "     Стратегия X2=0.667",
        "",
        "     Стратегия Y1=0.333",
        "     Стратегия Y2=0.667",
        "",
        "     Всего итераций :   3")
    assert not os.path.exists(s.path("iter_toc.txt"))


if __name__ == "__main__":
    sys.exit(main(globals()))
