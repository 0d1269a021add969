"""The report menu in the real terminal: the title page from the template
that comes with the program, the whole report as a PDF with the title
page's answers offered, and a print with no spooler to reach, which shows
run-time error 160 in its box (with the way to the PDF) and brings the menu
back."""

import os
import socket
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import leave_program, main, session, wait_menu  # noqa: E402

# A socket nobody listens on: the CUPS library finds no spooler there.
NO_SPOOLER = "/nonexistent-matgame-spooler/cups.sock"


def open_report_item(s, down):
    wait_menu(s)
    s.keys("Right", "Right", "Right", "Right", "Right")
    s.wait_for(" Здесь вы можете создать отчет", x=1, y=24)
    s.keys("Enter")
    s.wait_for("Титульный лист")
    s.keys(*(["Down"] * down), "Enter")


def close_error_box_and_leave(s):
    """From the run-time error box back to the report menu, then out."""
    s.wait_for("НАЖМИТЕ ЛЮБУЮ КЛАВИШУ...")
    s.keys("Enter")
    s.wait_for(" Формирование отчета", x=1, y=24)
    s.wait_gone("Ошибка выполнения")
    leave_program(s)
    s.assert_terminal_restored()


def test_title_page_from_the_shipped_template(s):
    open_report_item(s, 0)
    s.wait_for("Имя выходного файла (любое)==>", x=16, y=7)
    s.type("титул.txt")
    s.keys("Enter")
    s.wait_for("Ф.И.О студента (Лемтов Т.Т.)==>", x=16, y=9)
    s.type("Лемтвв")
    s.keys("BSpace", "BSpace", "BSpace")
    s.type("тов Т.Т.")
    s.keys("Enter")
    s.wait_for("Номер группы ( 439-1 )==>", x=16, y=11)
    s.type("439-1")
    s.keys("Enter")
    s.wait_for("Файл титул.txt создан.", x=17, y=15)
    s.wait_for("Вывести на печать ? (Y/N)", x=26, y=7)
    s.type("q")
    s.wait_for("Для возвращения в главное меню нажмите любую клавишу...",
               x=12, y=21)
    s.keys("Enter")
    s.wait_for(" Формирование отчета", x=1, y=24)

    lines = s.read_file("титул.txt").split(b"\r\n")
    assert len(lines) == 59 and lines[58] == b""  # 58 lines, each with CR LF
    assert lines[39][49:56] == b"439-1  "
    assert lines[41][52:72] == "Лемтов Т.Т.".encode("cp866") + b" " * 9
    leave_program(s)


@session(env={"CUPS_SERVER": NO_SPOOLER},
         files={"2x2.txt": "Цена игры\r\n".encode("cp866")})
def test_no_spooler_is_error_160_then_the_menu(s):
    open_report_item(s, 2)
    s.wait_for(" Печать результатов вычисления аналитического метода ")
    s.keys("Enter")
    s.wait_for("Ф А Й Л:2x2.txt", y=2)
    s.wait_for("Вывести на печать ? (Y/N)", x=26, y=7)
    s.type("y")
    s.wait_for("Подготовьте принтер для печати и нажмите <ENTER>", x=16, y=11)
    s.keys("Enter")
    s.wait_for("Ошибка выполнения 160 (PRN)")
    s.wait_for("нет связи со службой печати")
    s.wait_for('пункт "Отчет в PDF"')
    close_error_box_and_leave(s)
    assert s.read_file("2x2.txt") == "Цена игры\r\n".encode("cp866")


PDF_HELP = " Весь отчет одним файлом otchet.pdf в рабочей папке"


def pdf_text(path):
    return subprocess.run(["pdftotext", "-layout", path, "-"], check=True,
                          capture_output=True).stdout.decode("utf-8")


@session(files={"iter.txt": "Итерация 7\r\n".encode("cp866")})
def test_pdf_report_offers_the_title_pages_answers(s):
    open_report_item(s, 0)
    s.wait_for("Имя выходного файла (любое)==>", x=16, y=7)
    s.type("t.txt")
    s.keys("Enter")
    s.wait_for("Ф.И.О студента (Лемтов Т.Т.)==>", x=16, y=9)
    s.type("Лемтов Тимофей")
    s.keys("Enter")
    s.type("439-1")
    s.keys("Enter")
    s.wait_for("Вывести на печать ? (Y/N)", x=26, y=7)
    s.type("n")
    s.wait_for("Для возвращения в главное меню нажмите любую клавишу...")
    s.keys("Enter")

    # The menu comes back on "Титульный лист"; the fourth item's help line
    # names the file.
    s.wait_for(" Формирование отчета", x=1, y=24)
    s.keys("Down", "Down", "Down")
    s.wait_for(PDF_HELP, x=1, y=24)
    s.keys("Enter")
    s.wait_for("Ф.И.О студента (Лемтов Т.Т.)==> Лемтов Тимофей", x=16, y=7)
    s.type(" Тимурович")  # longer than the text page's field: whole here
    s.keys("Enter")
    s.wait_for("Номер группы ( 439-1 )==>       439-1", x=16, y=9)
    s.type("б")
    s.keys("Enter")
    s.wait_for("Отчет записан в файл", x=16, y=13)
    s.wait_for(os.path.realpath(s.path("otchet.pdf"))[:78], x=2, y=15)
    s.wait_for("Для возвращения в главное меню нажмите любую клавишу...")
    s.keys("Enter")
    s.wait_for(PDF_HELP, x=1, y=24)
    text = pdf_text(s.path("otchet.pdf"))
    assert "Лемтов Тимофей Тимурович" in text
    assert "439-1б" in text
    assert "Итерация 7" in text
    leave_program(s, PDF_HELP)


# A file under the report's name that is not a PDF is never replaced: the
# red box says so and the menu comes back.
@session(files={"otchet.pdf": b"my own notes\r\n"})
def test_pdf_report_never_replaces_another_file(s):
    open_report_item(s, 3)
    s.wait_for("Ф.И.О студента (Лемтов Т.Т.)==>", x=16, y=7)
    s.keys("Enter", "Enter")
    s.wait_for("не PDF, файл не заменен")
    s.keys("Enter")
    s.wait_gone("Ошибка выполнения")
    leave_program(s, PDF_HELP)
    assert s.read_file("otchet.pdf") == b"my own notes\r\n"


# The spooler library is loaded only when a print starts; here the one the
# loader finds first is not a library at all.
@session(env={"LD_LIBRARY_PATH": "."},
         files={"libcups.so.2": b"", "d3.txt": b"text\r\n"})
def test_spooler_library_that_cannot_be_loaded_is_a_box(s):
    open_report_item(s, 1)
    s.wait_for("Вывести на печать ? (Y/N)", x=26, y=7)
    s.type("y")
    s.wait_for("Подготовьте принтер для печати и нажмите <ENTER>", x=16, y=10)
    s.keys("Enter")
    s.wait_for("Ошибка выполнения 160 (PRN)")
    s.wait_for("Печать невозможна: не загружается")
    s.wait_for("libcups.so.2")
    close_error_box_and_leave(s)


# A spooler that takes the connection and never says a word: the kernel
# accepts for the listening socket, nobody reads.
SILENT = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
SILENT.bind(("127.0.0.1", 0))
SILENT.listen(8)


@session(env={"CUPS_SERVER": "127.0.0.1:%d" % SILENT.getsockname()[1]},
         files={"d3.txt": b"text\r\n"})
def test_spooler_that_does_not_answer_is_a_box(s):
    open_report_item(s, 1)
    s.wait_for("Вывести на печать ? (Y/N)", x=26, y=7)
    s.type("y")
    s.wait_for("Подготовьте принтер для печати и нажмите <ENTER>", x=16, y=10)
    s.keys("Enter")
    # A few seconds, not the spooler library's minute.
    s.wait_for("Печать невозможна: служба печати не отвечает", timeout=20)
    close_error_box_and_leave(s)


if __name__ == "__main__":
    sys.exit(main(globals()))
