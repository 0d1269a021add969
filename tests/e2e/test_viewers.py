"""The viewers from the menu in the real terminal: a help text that comes
with the program, found beside the binary and scrolled; a result file in the
wide viewer."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import leave_program, main, wait_menu  # noqa: E402

def shipped_lines(s, name):
    """The lines of a text as the build put it beside the program."""
    path = os.path.join(os.path.dirname(s.program), "share", "matgame", name)
    with open(path, "rb") as f:
        data = f.read()
    return data.decode("cp866").split("\r\n")[:-1]


def open_help_item(s, down):
    wait_menu(s)
    s.keys("Right", "Right", "Right", "Right")
    s.wait_for(" Если необходимо,воспользуйтесь справочной информацией",
               x=1, y=24)
    s.keys("Enter")
    s.wait_for("По системе")
    s.keys(*(["Down"] * down), "Enter")


def wait_rows_show(s, lines, top):
    """Waits until window rows 1 to 18 (screen rows 5 to 22) show the lines
    from line `top` on, each cut to the window's 78 columns."""
    wanted = [(lines[i] if i < len(lines) else "")[:78].rstrip()
              for i in range(top - 1, top + 17)]

    def shown(rows):
        return [r[1:79].rstrip() for r in rows[4:22]] == wanted

    s.wait_until(shown, "lines %d to %d" % (top, top + 17))


def test_help_text_opens_from_the_menu_and_scrolls(s):
    lines = shipped_lines(s, "d4.txt")
    assert len(lines) > 30
    open_help_item(s, 0)
    s.wait_for("Ф А Й Л  :d4.txt", y=2)
    s.wait_for("Перемещение по экрану : вверх <↑>  вниз <↓>", x=2, y=25)
    wait_rows_show(s, lines, 1)
    # The cursor stands on row 18: each Down brings one line in.
    s.keys(*(["Down"] * 5))
    wait_rows_show(s, lines, 6)
    # Up to row 1, then two lines back.
    s.keys(*(["Up"] * 19))
    wait_rows_show(s, lines, 4)
    s.escape()
    # Back in the menu, the help submenu still pulled down.
    s.wait_for(" Справочная информация по системе", x=1, y=24)
    s.wait_gone("Ф А Й Л  :d4.txt")
    leave_program(s)


def test_wide_viewer_switches_bands(s):
    # The basis column, then three bands of 7 cells of 10 columns.
    bands = ["A" * 70, "B" * 70, "C" * 70]
    s.write_file("simpl.txt",
                 ("Базис " + "".join(bands) + "\r\nshort\r\n").encode("cp866"))
    wait_menu(s)
    s.keys("Right", "Right", "Right")
    s.wait_for(" Просмотр полученных результатов", x=1, y=24)
    s.keys("Enter")
    s.wait_for("Результат симплекс")
    s.keys("Down", "Down", "Enter")
    s.wait_for("Базис " + "A" * 70, x=2, y=5)
    s.wait_for("вправо <→>", y=25)
    s.wait_for("столбцы 1-76 из 216", y=4)
    # No title bar: the menu's bar stays on rows 1-3.
    assert "Результат" in s.row(3) and "Выход" in s.row(3), s.row(3)
    s.keys("Right")
    s.wait_for("Базис " + "B" * 70, x=2, y=5)
    s.keys("Right")
    s.wait_for("Базис " + "C" * 70, x=2, y=5)
    s.wait_for("столбцы 147-216 из 216", y=4)
    # A short line keeps its first columns in every band.
    assert s.text_at(2, 6, 6) == "short ", s.row(6)
    s.keys("Left", "Left")
    s.wait_for("Базис " + "A" * 70, x=2, y=5)
    s.escape()
    leave_program(s, " Результат вычисления симплекс методом")


if __name__ == "__main__":
    sys.exit(main(globals()))
