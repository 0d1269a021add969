"""Failures inside an action through the real binary: each is a red box with
the error, its plain reason and the assurance that earlier files are
unchanged; a key brings the menu back as it was left, and no earlier file
changed and no temporary file was left behind."""

import os
import signal
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import (CLOSING, CONFIRM, leave_program, main,  # noqa: E402
                     open_method, run_command, session, type_game,
                     wait_menu)

GAME = b" 0  2  0  2 \r\n   3.000   -1.000 \r\n  -2.000    1.000 \r\n"
EARLIER = "прежний результат\r\n".encode("cp866")
KEEPS = "Прежние файлы не изменены."
PRESS = "НАЖМИТЕ ЛЮБУЮ КЛАВИШУ..."


def open_item(s, rights, down, help_text):
    """The item `down` places below the top of the submenu `rights` places
    right of "Ввод данных"."""
    wait_menu(s)
    s.keys(*(["Right"] * rights))
    s.wait_for(help_text, x=1, y=24)
    s.keys("Enter", *(["Down"] * down), "Enter")


def box_text(rows, head):
    """The lines of the box from its head to the assurance, joined by
    blanks (a long reason is broken over lines)."""
    top = next(i for i, r in enumerate(rows) if head in r)
    bottom = next(i for i, r in enumerate(rows) if KEEPS in r)
    at = rows[top].index(head)
    left, right = rows[top].rindex("│", 0, at), rows[top].index("│", at)
    return " ".join(r[left + 1:right].strip() for r in rows[top:bottom + 1])


def expect_box(s, head, reason):
    """The box with its lines in the red box's colours; then a key closes
    it and the box is gone."""
    s.wait_for(head)
    s.wait_for(PRESS)
    rows = s.screen()
    assert box_text(rows, head) == " ".join([head, reason, KEEPS]), rows
    y = next(i + 1 for i, r in enumerate(rows) if head in r)
    assert s.attr_at(rows[y - 1].index(head) + 1, y) == 0x4E  # yellow on red
    s.keys("Enter")
    s.wait_gone(head)


def back_to_bar(s):
    """From a submenu pulled down: its first item, then the bar's first."""
    s.keys("Home")
    s.escape()
    s.keys("Home")


def leave_restored(s):
    leave_program(s)
    s.assert_terminal_restored()


def names(s):
    return sorted(os.listdir(s.cwd))


@session(tmpfs={"size": "256k", "readonly": True},
         files={"Dannie.txt": GAME, "danform.txt": GAME})
def test_read_only_folder_is_said_before_anything_is_typed(s):
    items = [
        (0, 0, " Ввод данных для вычисления", "Dannie.txt"),
        (0, 1, " Ввод данных для вычисления", "danform.txt"),
        (5, 0, " Здесь вы можете создать отчет", "рабочая папка"),
    ]
    for rights, down, bar_help, name in items:
        open_item(s, rights, down, bar_help)
        expect_box(s, "Ошибка выполнения 5 (TextWriter)",
                   "Нет доступа на запись: %s (диск только для чтения)" % name)
        # Back in the menu with the same item highlighted.
        s.wait_for(" Выберите нужный пункт меню" if rights == 0
                   else " Формирование отчета", x=1, y=24)
        back_to_bar(s)
    leave_restored(s)
    assert names(s) == ["Dannie.txt", "danform.txt"]
    assert s.read_file("Dannie.txt") == GAME


def test_working_folder_removed_is_said_to_be_gone(s):
    wait_menu(s)
    os.rmdir(s.cwd)
    open_item(s, 0, 0, " Ввод данных для вычисления")
    expect_box(s, "Ошибка выполнения 3 (TextWriter)",
               "Рабочая папка удалена: Dannie.txt не записан")
    s.wait_for(" Выберите нужный пункт меню", x=1, y=24)
    leave_restored(s)
    os.mkdir(s.cwd)


@session(tmpfs={"size": "64k"}, files={"dannie.txt": GAME, "2x2.txt": EARLIER})
def test_full_disk_keeps_the_earlier_result(s):
    fd = os.open(s.path("filler"), os.O_WRONLY | os.O_CREAT, 0o644)
    try:
        while True:
            os.write(fd, b"\0" * 4096)
    except OSError:
        pass
    os.close(fd)
    open_method(s, 0)
    expect_box(s, "Ошибка выполнения 101 (TextWriter::Commit)",
               "Диск заполнен: 2x2.txt не записан, прежний файл сохранен")
    s.wait_for(" Выберите нужный метод", x=1, y=24)
    assert s.attr_at(35, 6) == 0x7E  # "Аналитический" still highlighted
    leave_restored(s)
    assert names(s) == ["2x2.txt", "dannie.txt", "filler"]
    assert s.read_file("2x2.txt") == EARLIER


def test_fifo_and_device_are_refused_without_waiting(s):
    os.mkfifo(s.path("dannie.txt"))
    os.symlink("/dev/zero", s.path("2x2.txt"))
    open_method(s, 0)
    expect_box(s, "Ошибка выполнения 5 (ReadFile)",
               "dannie.txt - не обычный файл")
    s.wait_for(" Выберите нужный метод", x=1, y=24)
    back_to_bar(s)
    # The viewer of "2x2.txt", a link to /dev/zero.
    open_item(s, 3, 0, " Просмотр полученных результатов")
    expect_box(s, "Ошибка выполнения 5 (ReadFile)", "2x2.txt - не обычный файл")
    s.wait_for(" Результат вычисления аналитическим методом", x=1, y=24)
    leave_restored(s)
    assert names(s) == ["2x2.txt", "dannie.txt"]


def enter_two_by_two(s, values):
    open_item(s, 0, 0, " Ввод данных для вычисления")
    type_game(s, 2, 2, values)
    s.wait_for(" Выберите нужный пункт меню", x=1, y=24)
    back_to_bar(s)


OTHER = b" 0  2  0  2 \r\n   1.000    1.000 \r\n   1.000    1.000 \r\n"


@session(files={"Dannie.txt": OTHER, "dannie.txt": OTHER})
def test_with_both_case_variants_the_game_entered_is_the_game_solved(s):
    enter_two_by_two(s, ["3", "1", "2", "4"])
    open_method(s, 0)
    s.wait_for(CLOSING, x=14, y=22)
    assert s.text_at(2, 13, 28) == "          Цена игры V= 2.500"
    s.keys("Space")
    s.wait_for(" Выберите нужный метод", x=1, y=24)
    leave_restored(s)
    assert s.read_file("Dannie.txt").startswith(b" 0  2  0  2 \r\n   3.000 ")
    assert s.read_file("dannie.txt") == OTHER
    assert names(s) == ["2x2.txt", "Dannie.txt", "dannie.txt"]


def check_signal_at_count_question(s, sig):
    s.write_file("dannie.txt", GAME)
    s.write_file("iter.txt", EARLIER)
    open_method(s, 1)
    s.wait_for("Известна ли вам точность расчета ?(Y/N)", x=20, y=7)
    s.type("n")
    s.wait_for("Введите количество итераций       : ", x=11, y=6)
    os.kill(s.program_pid(), sig)
    assert s.wait_exit() == 128 + sig
    assert names(s) == ["dannie.txt", "iter.txt"]
    assert s.read_file("iter.txt") == EARLIER


def test_sigterm_at_the_count_question_leaves_no_temporary(s):
    check_signal_at_count_question(s, signal.SIGTERM)
    s.assert_terminal_restored()


def test_sigkill_at_the_count_question_leaves_no_temporary(s):
    check_signal_at_count_question(s, signal.SIGKILL)


@session(files={"dannie.txt": GAME, "iter.txt": EARLIER})
def test_esc_in_the_iterative_entry_keeps_iter_txt(s):
    open_method(s, 1)
    s.wait_for("Известна ли вам точность расчета ?(Y/N)", x=20, y=7)
    s.type("n")
    s.wait_for("Введите количество итераций       : ", x=11, y=6)
    s.escape()
    s.wait_for(CLOSING, x=14, y=22)
    s.keys("Space")
    s.wait_for(" Выберите нужный метод", x=1, y=24)
    leave_restored(s)
    assert s.read_file("iter.txt") == EARLIER
    assert names(s) == ["dannie.txt", "iter.txt"]


def solve_by_accuracy(s, retry):
    open_method(s, 1)
    s.wait_for("Известна ли вам точность расчета ?(Y/N)", x=20, y=7)
    s.type("y")
    s.wait_for("Введите точность расчета       : ", x=11, y=6)
    # Five characters, shown with four decimals as 0.0325, cut to "0.032":
    # 154 iterations, where 0.032 would take 156.
    s.type(".0325")
    s.keys("Enter")
    s.wait_for(CONFIRM, x=57, y=17)
    if retry:
        # N, then Enter on the value shown cut as "0.032".
        s.type("n")
        s.wait_for("Введите точность расчета       : 0.032", x=11, y=6)
        s.keys("Enter")
        s.wait_for(CONFIRM, x=57, y=17)
    s.type("y")
    s.wait_for(CLOSING, x=14, y=22)
    s.keys("Space")
    s.wait_for(" Выберите нужный метод", x=1, y=24)
    back_to_bar(s)
    return s.read_file("iter_toc.txt")


@session(files={"dannie.txt": GAME})
def test_accuracy_accepted_again_unedited_is_the_accuracy_typed(s):
    typed = solve_by_accuracy(s, retry=False)
    retried = solve_by_accuracy(s, retry=True)
    assert retried == typed
    leave_restored(s)


@session(files={"dannie.txt": GAME.replace(b"3.000", b"1e5000")})
def test_numbers_beyond_the_range_are_the_overflow_error(s):
    cases = [
        (b"1e5000", "Ошибка выполнения 205 (ToReal48)",
         "Переполнение: число вне допустимого диапазона"),
        (b"1e400", "Ошибка выполнения 205 (ToReal48)",
         "Переполнение: число вне допустимого диапазона"),
    ]
    for big, head, reason in cases:
        s.write_file("dannie.txt", GAME.replace(b"3.000", big))
        open_method(s, 0)
        expect_box(s, head, reason)
        s.wait_for(" Выберите нужный метод", x=1, y=24)
        back_to_bar(s)
    leave_restored(s)
    assert names(s) == ["dannie.txt"]


# The header says 3 x 3, the rows are two: every reader refuses it, naming
# the file and its last line; the menu's session goes on.
SHORT = (b" 0  3  0  3 \r\n   1.000    2.000    3.000 \r\n"
         b"   4.000    5.000    6.000 \r\n")
SHORT_REASON = "dannie.txt, строка 3: не хватает чисел (нужно 13, в файле 10)"


@session(files={"dannie.txt": SHORT})
def test_short_game_file_is_refused_everywhere(s):
    for down in (1, 2):  # the iterative and the simplex method
        open_method(s, down)
        expect_box(s, "Ошибка выполнения 100 (ReadReal)", SHORT_REASON)
        s.wait_for(" Выберите нужный метод", x=1, y=24)
        back_to_bar(s)
    s.type("р")  # the reduction
    s.wait_for("Данные введены матрицей")
    s.keys("Enter")
    expect_box(s, "Ошибка выполнения 100 (ReadReal)", SHORT_REASON)
    leave_restored(s)
    assert names(s) == ["dannie.txt"]
    for args in (["solve", "dannie.txt"], ["solve", "dannie.txt", "--method",
                                          "simplex"], ["check", "."]):
        done = run_command(s, *args)
        assert (done.returncode, done.stdout) == (2, b""), args
        assert "не хватает чисел (нужно 13, в файле 10)" in \
            done.stderr.decode(), done.stderr
    # A number beyond the 48-bit reals: refused by the exact reader too.
    s.write_file("dannie.txt", b" 0  1  0  2 \r\n    1.000 1e400 \r\n")
    for args in (["solve", "dannie.txt"], ["check", "."]):
        done = run_command(s, *args)
        assert (done.returncode, done.stdout) == (2, b""), args
        assert '"1e400" - число вне пределов' in done.stderr.decode(), \
            done.stderr
    assert names(s) == ["dannie.txt"]


if __name__ == "__main__":
    sys.exit(main(globals()))
