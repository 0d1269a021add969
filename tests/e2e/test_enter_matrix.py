"""Matrix entry in the real terminal: typed values end up in Dannie.txt."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import CONFIRM, leave_program, main, wait_menu  # noqa: E402

ROWS_PROMPT = "Введите количество строк       : "
ELEMENTS = "Введите элементы матрицы    : "
DONE = "Ввод данных завершен.Нажмите любую клавишу..."


def open_matrix_entry(s):
    wait_menu(s)
    s.type("в")
    s.wait_for("Матрицей", x=8, y=6)
    s.keys("Enter")
    s.wait_for(ROWS_PROMPT, x=11, y=6)


# The menu comes back with "Ввод данных" pulled down.
ENTRY_HELP = " Выберите нужный пункт меню"


def test_two_by_three_written(s):
    s.write_file("DANNIE.TXT", b"earlier")
    open_matrix_entry(s)
    s.type("2")
    s.keys("Enter")
    s.type("3")
    s.keys("Enter")
    s.wait_for(CONFIRM, x=57, y=17)
    s.type("y")
    s.wait_for(ELEMENTS, x=26, y=5)
    s.type("1")
    s.keys("Enter")
    # Home inserts at the front: tmux would take "-2.5" for an option.
    s.type("2.5")
    s.keys("Home")
    s.type("-")
    s.keys("Enter")
    for value in ("3", "4", "5.125"):
        s.type(value)
        s.keys("Enter")
    # The last element: type over it, fix it with the editing keys.
    s.type("170")
    s.keys("Home", "Delete", "End", "BSpace")
    s.type("9")
    s.wait_for("79   ", x=23, y=9)
    s.keys("Enter")
    s.wait_for(CONFIRM, x=57, y=17)
    assert s.text_at(10, 7, 18) == " 1     -2.5  3    "
    s.type("Y")
    s.wait_for(DONE, x=19, y=22)
    s.keys("Space")
    leave_program(s, ENTRY_HELP)
    # The earlier file replaced, whatever its letter case: one file.
    names = os.listdir(s.cwd)
    assert len(names) == 1 and names[0].lower() == "dannie.txt", names
    assert s.read_file(names[0]) == (
        b" 0  2  0  3 \r\n"
        b"   1.000   -2.500    3.000 \r\n"
        b"   4.000    5.125   79.000 \r\n")


def test_esc_keeps_the_earlier_file(s):
    s.write_file("Dannie.txt", b"earlier")
    open_matrix_entry(s)
    s.type("1")
    s.keys("Enter")
    s.type("1")
    s.keys("Enter")
    s.wait_for(CONFIRM, x=57, y=17)
    s.type("Y")
    s.wait_for(ELEMENTS, x=26, y=5)
    s.escape()
    leave_program(s, ENTRY_HELP)
    assert s.read_file("Dannie.txt") == b"earlier"


def test_count_above_twelve_asked_again(s):
    open_matrix_entry(s)
    s.type("13")
    s.keys("Enter")
    s.wait_for(" Введите целое число от 0 до 12...", x=21, y=12)
    s.keys("Space")
    s.wait_gone("целое число")
    s.type("1")
    s.keys("Enter")
    s.type("x")
    s.keys("Enter")
    s.wait_for("Неверное число. Нажмите любую клавишу...", x=11, y=8)
    s.keys("Space")
    s.wait_for("Введите количество столбцов    : x", x=11, y=8)
    # The refused text is replaced by the first key typed.
    s.type("1")
    s.keys("Enter")
    s.wait_for(CONFIRM, x=57, y=17)
    s.type("Y")
    s.wait_for(ELEMENTS, x=26, y=5)
    s.type("8")
    s.keys("Enter")
    s.wait_for(CONFIRM, x=57, y=17)
    s.type("Y")
    s.wait_for(DONE, x=19, y=22)
    s.keys("Enter")
    leave_program(s, ENTRY_HELP)
    assert s.read_file("Dannie.txt") == b" 0  1  0  1 \r\n   8.000 \r\n"


if __name__ == "__main__":
    sys.exit(main(globals()))
