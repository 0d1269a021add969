"""What a student does at the keyboard, in the real terminal: paging a long
help text, reading the last columns of a 12 x 12 simplex protocol, answering
Y in the Russian layout, and the formula read back before it is kept."""

import os
import signal
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import CONFIRM, leave_program, main, session, wait_menu  # noqa: E402

def numbered_file(n):
    return "".join("Строка %d\r\n" % i for i in range(1, n + 1)).encode("cp866")


def wait_window_from(s, top, n):
    """Window rows 1 to 18 show "Строка top" on, blank past line n."""
    wanted = [("Строка %d" % i if i <= n else "") for i in range(top, top + 18)]

    def shown(rows):
        return [r[1:79].rstrip() for r in rows[4:22]] == wanted

    s.wait_until(shown, "lines %d on" % top)


def wait_position(s, text, y=3):
    """The position at the right end of a frame row (the title bar's lower
    frame, or the work area's upper one in the wide viewer)."""
    s.wait_until(lambda rows: rows[y - 1].endswith(text + "═" + rows[y - 1][-1]),
                 "%r at the end of row %d" % (text, y))


def open_submenu_item(s, rights, downs):
    wait_menu(s)
    s.keys(*(["Right"] * rights), "Enter")
    s.keys(*(["Down"] * downs), "Enter")


def leave(s):
    s.escape()
    s.wait_for("Выход", x=72, y=3)
    leave_program(s)


def test_help_text_pages(s):
    # d2.txt of the current folder comes before the shipped one.
    s.write_file("d2.txt", numbered_file(238))
    open_submenu_item(s, 4, 1)
    s.wait_for("Ф А Й Л  :d2.txt", y=2)
    wait_window_from(s, 1, 238)
    wait_position(s, " 1-18/238 ")
    s.keys("PageDown")
    wait_window_from(s, 18, 238)
    wait_position(s, " 18-35/238 ")
    s.keys("End")
    wait_window_from(s, 221, 238)
    wait_position(s, " 221-238/238 ")
    s.keys("PageUp")
    wait_window_from(s, 204, 238)
    s.keys("C-Home")
    wait_window_from(s, 1, 238)
    s.keys("C-End")
    wait_window_from(s, 221, 238)
    s.keys("Home")
    wait_window_from(s, 1, 238)
    # The status line is the Part's, whole.
    assert s.text_at(2, 25, 74) == (
        "Перемещение по экрану : вверх <↑>  вниз <↓>                    "
        "Выход Esc..")
    s.escape()
    leave_program(s, " Справочная информация по предметной области")


def twelve_by_twelve():
    text = " 0 12  0 12 \r\n"
    for i in range(1, 13):
        text += "".join(" %7.3f " % (((i * 7 + j * 5) % 11) - 5)
                        for j in range(1, 13)) + "\r\n"
    return text.encode()


def test_wide_viewer_reaches_the_last_band_of_a_12x12_protocol(s):
    s.write_file("dannie.txt", twelve_by_twelve())
    # "Методы " -> "Симплекс" on the matrix file.
    open_submenu_item(s, 2, 2)
    s.wait_for("Данные введены матрицей")
    s.keys("Enter")
    s.wait_for("Программа завершила работу.Нажмите любую клавишу...")
    s.wait_for("Протокол решения записан в файл simpl.txt", x=4, y=19)
    assert "Цена игры: v - сдвиг = " in s.row(12), s.row(12)
    s.keys("Space")
    # "Результат" -> "Результат симплекс".
    s.wait_for(" Выберите нужный метод", x=1, y=24)
    s.keys("Right", "Down", "Down", "Enter")
    s.wait_for("вправо <→>", y=25)
    s.wait_for("столбцы 1-76 из ", y=4)
    s.keys("Right", "Right", "Right")
    s.wait_for("столбцы 217-", y=4)
    # The header of a tableau names every column, X 1 to X 24: the last
    # band shows the end of the line with X24, beside the basis column.
    s.wait_until(lambda rows: any("X24" in r for r in rows[4:22]),
                 "X24 in the fourth band")
    assert any(r[1:7] == "Базис " for r in s.screen()[4:22]), s.screen()
    s.keys("C-Left")
    s.wait_for("столбцы 207-", y=4)
    s.keys("C-Right")
    s.wait_for("столбцы 217-", y=4)
    s.escape()
    leave_program(s, " Результат вычисления симплекс методом")


def test_russian_layout_y_keeps_each_step(s):
    open_submenu_item(s, 0, 0)
    s.wait_for("Введите количество строк", x=11, y=6)
    s.type("1")
    s.keys("Enter")
    s.type("2")
    s.keys("Enter")
    s.wait_for(CONFIRM, x=57, y=17)
    s.type("н")  # the Y key with the Russian layout on
    s.wait_for("Введите элементы матрицы", x=26, y=5)
    s.type("1,5")  # the decimal comma
    s.keys("Enter")
    s.type("-2")
    s.keys("Enter")
    s.wait_for(CONFIRM, x=57, y=17)
    s.type("Н")
    s.wait_for("Ввод данных завершен.Нажмите любую клавишу...", x=19, y=22)
    assert s.read_file("Dannie.txt") == b" 0  1  0  2 \r\n   1.500   -2.000 \r\n"
    s.keys("Space")
    leave_program(s, " Выберите нужный пункт меню")


def test_formula_is_read_back_before_it_is_kept(s):
    open_submenu_item(s, 0, 1)
    s.wait_for("Формула ==> F(x)=(X+Y)", x=10, y=7)
    s.type("F(x)=2*X*Y")
    s.keys("Enter")
    s.wait_for(CONFIRM, x=57, y=17)
    s.wait_for("Прочитано: (2*X)", x=10, y=9)
    s.wait_for("Не прочитано с позиции 9: *Y", x=10, y=10)
    # Y is refused: the formula comes back in its field with the reason.
    s.type("Y")
    s.wait_for("Формула прочитана не вся: исправьте ее (Esc - выход)",
               x=10, y=20)
    s.wait_for("Формула ==> F(x)=2*X*Y", x=10, y=7)
    # Mended, it is read whole; Esc at the confirmation leaves.
    s.keys("Home")
    for _ in range(5):
        s.keys("Right")
    s.type("(")
    s.keys("Right", "Right", "Right")
    s.type(")")
    s.keys("Enter")
    s.wait_for("Прочитано: ((2*X)*Y)", x=10, y=9)
    assert "Не прочитано" not in s.row(10), s.row(10)
    s.escape()
    s.wait_for(" Выберите нужный пункт меню", x=1, y=24)
    assert not os.path.exists(s.path("danform.txt"))
    s.escape()
    s.keys("End", "Enter")
    assert s.wait_exit() == 1


# A paste far longer than the title page's name field (the rest of its
# row): each letter past the field's end is refused with a beep.
PASTE = "x" * 10240


def paste_into_the_name_field(s):
    wait_menu(s)
    s.keys(*(["Right"] * 5), "Enter")
    s.wait_for("Титульный лист")
    s.keys("Enter")
    s.wait_for("Имя выходного файла (любое)==>", x=16, y=7)
    paste = os.path.join(s.root, "paste")
    with open(paste, "w") as f:
        f.write(PASTE)
    s.tmux("load-buffer", paste)
    s.tmux("paste-buffer")


@session(record=True)
def test_esc_behind_a_long_paste_acts_at_once_and_the_beeps_do_not_queue(s):
    paste_into_the_name_field(s)
    s.wait_for("x" * 20)
    s.escape()
    # The menu is back while the paste is still being refused letter by
    # letter when each beep takes its 20 ms (200 s for the paste).
    s.wait_for(" Формирование отчета", x=1, y=24, timeout=10)
    s.output_settled()
    with open(s.recording, "rb") as f:
        bells = f.read().count(b"\a")
    # One bell while letters wait, not one a letter.
    assert 1 <= bells <= 50, bells
    s.escape()
    s.wait_for("Выход", x=72, y=3)
    leave_program(s)


def test_ctrl_c_behind_a_long_paste_ends_the_program_at_once(s):
    paste_into_the_name_field(s)
    s.keys("C-c")
    assert s.wait_exit(timeout=10) == 128 + signal.SIGINT
    s.assert_terminal_restored()


def test_f1_opens_the_help_at_the_item_and_esc_comes_back(s):
    wait_menu(s)
    s.keys("Down", "Down")
    s.wait_for(" Формулой ", x=7, y=7)
    before = s.screen()
    s.keys("F1")
    s.wait_for(":d4.txt", y=2)
    s.wait_until(lambda rows: any(r.startswith("│   Формулой: ")
                                  for r in rows[4:22]),
                 "the formula's section")
    s.escape()
    s.wait_until(lambda rows: rows == before, "the menu as it was")
    leave_program(s, " Выберите нужный пункт меню")


def click(s, x, y):
    """A press of the left button at column x, row y, as the terminal
    reports it in xterm's SGR form."""
    s.type("\x1b[<0;%d;%dM" % (x, y))


def test_clicks_choose_methods_and_close_the_submenu(s):
    wait_menu(s)
    # "Методы " on the bar: its submenu comes down.
    click(s, 34, 3)
    s.wait_for("Аналитический", x=36, y=6)
    s.wait_for(" Выберите нужный метод", x=1, y=24)
    # Beside every window: the submenu closes.
    click(s, 60, 20)
    s.wait_gone("Аналитический")
    # "Методы " and then "Итеративный": the method asks for its data file.
    click(s, 34, 3)
    s.wait_for("Итеративный", x=36, y=7)
    click(s, 40, 7)
    s.wait_for("Данные введены матрицей")
    # A click on the chooser's "Выход" line leaves the method.
    s.wait_for(" Выход ", x=24, y=11)
    click(s, 30, 11)
    s.wait_gone("Данные введены матрицей")
    leave_program(s, " Выберите нужный метод")


def test_esc_behind_a_long_run_of_downs_in_a_viewer_acts_at_once(s):
    # Each line brought in by Down pauses 20 ms; keys typed ahead skip the
    # pause, so the Esc behind 3000 of them is not 60 s away.
    s.write_file("d2.txt", numbered_file(4000))
    open_submenu_item(s, 4, 1)
    s.wait_for("Ф А Й Л  :d2.txt", y=2)
    wait_position(s, " 1-18/4000 ")
    paste = os.path.join(s.root, "downs")
    with open(paste, "w") as f:
        f.write("\x1b[B" * 3000)
    s.tmux("load-buffer", paste)
    s.tmux("paste-buffer")
    wait_position(s, " 3001-3018/4000 ")  # the cursor starts on row 18
    s.escape()
    s.wait_gone("Ф А Й Л  :d2.txt", timeout=10)
    leave_program(s, " Справочная информация по предметной области")


if __name__ == "__main__":
    sys.exit(main(globals()))
