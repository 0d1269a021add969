"""Formula entry end to end: a formula typed in the real terminal, then the
game it wrote solved from the menu."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import CONFIRM, main, wait_menu  # noqa: E402

def enter_values(s, what, values):
    s.wait_for("Введите количество элементов " + what, x=10, y=8)
    s.type(str(len(values)))
    s.keys("Enter")
    s.wait_for("Введите массив " + what, x=11, y=10)
    for value in values:
        s.type(value)
        s.keys("Enter")
    s.wait_for(CONFIRM, x=57, y=17)
    s.type("Y")


def enter_formula(s, formula, answer="Y"):
    """From the menu: "Ввод данных" -> "Формулой", the formula typed and
    kept with `answer`."""
    wait_menu(s)
    s.wait_for(" Ввод данных для вычисления", x=1, y=24)
    s.keys("Enter")
    s.wait_for("Формулой", x=8, y=7)
    s.keys("Down", "Enter")
    s.wait_for("Формула ==> F(x)=(X+Y)", x=10, y=7)
    s.type(formula)
    s.keys("Enter")
    s.wait_for(CONFIRM, x=57, y=17)
    s.type(answer)


def test_typed_formula_is_solved_by_the_simplex_method(s):
    # "y" is upper-cased by the confirmation.
    enter_formula(s, "F(x)=ABS (X-Y)+LN  (X)", answer="y")
    enter_values(s, "X", ["1", "2"])
    enter_values(s, "Y", ["1", "2"])

    s.wait_for("Ввод данных завершен.Нажмите любую клавишу...", x=19, y=22)
    assert s.text_at(33, 8, 22) == "F(x)=ABS (X-Y)+LN  (X)"
    assert s.text_at(2, 9, 18) == "    0.000    1.000"
    assert s.text_at(2, 10, 18) == "    1.693    0.693"
    assert s.read_file("danform.txt") == (
        b" 0  2  0  2 \r\n"
        b"    0.000     1.000 \r\n"
        b"    1.693     0.693 \r\n")
    s.keys("Space")

    # Back in the menu: "Методы " -> "Симплекс", the formula's file.
    s.wait_for(" Выберите нужный пункт меню", x=1, y=24)
    s.keys("Right", "Right")
    s.wait_for(" Методы для расчета", x=1, y=24)
    s.keys("Enter")
    s.wait_for("Симплекс")
    s.keys("Down", "Down", "Enter")
    s.wait_for("Данные вычислены по формуле")
    s.keys("Down", "Enter")
    s.wait_for("ФАЙЛ :danform.txt")
    s.wait_for("Программа завершила работу.Нажмите любую клавишу...")
    # No saddle point: the value is (0 * 0.693 - 1 * 1.693) / (0 + 0.693 -
    # 1 - 1.693) = 0.8465, from the three decimals of the file.
    last = s.read_file("simpl.txt").split(b"\r\n")[-2].decode("cp866")
    assert last.startswith("Цена игры v = "), last
    assert abs(float(last.split("=")[1]) - 0.8465) < 1e-9, last
    s.keys("Space")
    s.wait_for(" Выберите нужный метод", x=1, y=24)


def test_an_element_without_a_value_keeps_the_earlier_file(s):
    old = b" 0  1  0  1 \r\n    9.000 \r\n"
    with open(s.path("danform.txt"), "wb") as f:
        f.write(old)
    enter_formula(s, "F(x)=x/y")
    enter_values(s, "X", ["1", "2"])
    enter_values(s, "Y", ["1", "0"])
    s.wait_for("Элемент (1, 2) при X = 1, Y = 0 не вычисляется:", x=9, y=17)
    s.wait_for("***** Деление на нуль *****", x=11, y=18)
    s.wait_for("danform.txt не записан, прежний сохранен.", x=9, y=19)
    s.keys("Space")
    s.wait_for(" Выберите нужный пункт меню", x=1, y=24)
    assert s.read_file("danform.txt") == old
    assert sorted(os.listdir(s.path("."))) == ["danform.txt"]


if __name__ == "__main__":
    sys.exit(main(globals()))
