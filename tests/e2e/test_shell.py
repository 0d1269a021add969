"""The program's shell end to end: splash, main menu, the way out."""

import os
import signal
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import main, session, wait_menu  # noqa: E402

SPLASH = [(19, 7, "КАФЕДРА ЛОРВЕНТА"), (30, 9, "Лабораторная работа"),
          (24, 12, "По курсу : МОДЕЛИРОВАНИЕ СИСТЕМ"), (37, 17, "1994")]
BAR = [(3, "Ввод данных"), (17, "Размерность"), (32, "Методы "),
       (41, "Результат"), (54, "Помощь"), (64, "Отчет"), (72, "Выход")]
HELP_FIRST = " Ввод данных для вычисления"
HELP_EXIT = " Выход из системы"


def wait_menu_and_help(s):
    wait_menu(s)
    s.wait_for(HELP_FIRST, x=1, y=24)


def assert_terminal_sane(s):
    s.assert_terminal_restored()
    # And a command typed at the shell echoes and runs.
    s.wait_for("$ ")
    s.type("echo ok-$((6*7))")
    s.keys("Enter")
    s.wait_for("$ echo ok-$((6*7))")
    s.wait_until(lambda rows: any(r.rstrip() == "ok-42" for r in rows),
                 "the command's output")


def test_splash_texts(s):
    s.wait_for(SPLASH[0][2], x=SPLASH[0][0], y=SPLASH[0][1])
    for x, y, text in SPLASH:
        assert s.text_at(x, y, len(text)) == text, text
        assert s.attr_at(x, y) == 0x71, text  # blue on light grey
    assert s.text_at(10, 5, 1) == "╒" and s.text_at(70, 18, 1) == "╛"
    assert s.attr_at(10, 5) == 0x7F
    # Three seconds later the menu replaces it.
    wait_menu_and_help(s)
    s.wait_gone("КАФЕДРА ЛОРВЕНТА")


def test_bar_texts_and_colours(s):
    wait_menu_and_help(s)
    rows = s.screen()
    for x, text in BAR:
        assert rows[2][x - 1:x - 1 + len(text)] == text, text
    assert rows[1][0] == "╒" and rows[3][77] == "╛"
    # Highlighted item, select character, body, frame, shadow, help line.
    assert s.attr_at(3, 3) == 0x7E
    assert s.attr_at(13, 3) == 0x7E
    assert s.attr_at(17, 3) == 0x1E
    assert s.attr_at(18, 3) == 0x1F
    assert s.attr_at(1, 2) == 0x17
    assert s.attr_at(79, 3) == 0x38 and s.attr_at(40, 5) == 0x38
    assert s.attr_at(1, 24) == 0x1F


def test_key_typed_during_splash_reaches_menu(s):
    s.wait_for(SPLASH[0][2], x=SPLASH[0][0], y=SPLASH[0][1])
    s.keys("End")
    assert s.text_at(19, 7, 16) == SPLASH[0][2], "sent after the splash"
    s.wait_for(HELP_EXIT, x=1, y=24)
    assert s.attr_at(72, 3) == 0x7E
    s.keys("Enter")
    assert s.wait_exit() == 1


def test_esc_on_exit_item_ends_with_1(s):
    wait_menu_and_help(s)
    s.keys("End")
    s.wait_for(HELP_EXIT, x=1, y=24)
    s.escape()
    assert s.wait_exit() == 1
    assert_terminal_sane(s)


def test_enter_on_exit_item_ends_with_1(s):
    wait_menu_and_help(s)
    s.keys("Left")  # wraps round to the last item
    s.wait_for(HELP_EXIT, x=1, y=24)
    s.keys("Enter")
    assert s.wait_exit() == 1
    assert_terminal_sane(s)


def test_cyrillic_letter_pulls_down_submenu(s):
    wait_menu_and_help(s)
    s.type("в")
    s.wait_for("Матрицей", x=8, y=6)
    assert s.text_at(8, 7, 8) == "Формулой"
    assert s.text_at(6, 5, 1) == "╒" and s.text_at(17, 8, 1) == "╛"
    s.escape()
    s.wait_gone("Матрицей")
    s.keys("End", "Enter")
    assert s.wait_exit() == 1


def test_unknown_keys_change_nothing(s):
    wait_menu_and_help(s)
    before = s.screen()
    s.keys("F12", "F11", "IC", "C-Space")
    s.type("€中")
    s.keys("Right")
    s.wait_for(" Сокращение размерности данных", x=1, y=24)
    s.keys("Left")
    s.wait_for(HELP_FIRST, x=1, y=24)
    assert s.screen() == before


def check_signal_restores(s, sig):
    wait_menu_and_help(s)
    os.kill(s.program_pid(), sig)
    assert s.wait_exit() == 128 + sig
    assert_terminal_sane(s)


def test_sigterm_restores_terminal(s):
    check_signal_restores(s, signal.SIGTERM)


def test_sighup_restores_terminal(s):
    check_signal_restores(s, signal.SIGHUP)


def test_ctrl_c_restores_terminal(s):
    wait_menu_and_help(s)
    s.keys("C-c")
    assert s.wait_exit() == 128 + signal.SIGINT
    assert_terminal_sane(s)


BAD_GAME = b" 0  2  0  2 \r\n   1.000 abc\r\n"


@session(files={"dannie.txt": BAD_GAME})
def test_run_time_error_in_an_action_is_a_box_then_the_menu(s):
    wait_menu_and_help(s)
    s.type("р")  # the reduction reads the game: "abc" is not a number
    s.wait_for("Данные введены матрицей")
    s.keys("Enter")
    s.wait_for("Ошибка выполнения 106 (ReadReal)")
    reason = 'dannie.txt, строка 2: "abc" - не число'
    s.wait_for(reason)
    s.wait_for("Прежние файлы не изменены.")
    s.wait_for("НАЖМИТЕ ЛЮБУЮ КЛАВИШУ...")
    y = next(i + 1 for i, r in enumerate(s.screen()) if reason in r)
    x = s.row(y).index(reason) + 1
    assert s.attr_at(x, y) == 0x4E  # yellow on red
    s.keys("Enter")
    # The menu as it was left: "Размерность" highlighted, the game unchanged.
    s.wait_for(" Сокращение размерности данных", x=1, y=24)
    s.wait_gone("Ошибка выполнения")
    assert s.attr_at(17, 3) == 0x7E
    assert s.read_file("dannie.txt") == BAD_GAME
    assert os.listdir(s.cwd) == ["dannie.txt"]
    s.keys("End", "Enter")
    assert s.wait_exit() == 1
    assert_terminal_sane(s)


@session(term="dumb", record=True)
def test_terminal_that_cannot_move_the_cursor_is_refused(s):
    assert s.wait_exit() == 255  # the set-up failure status
    s.wait_for('matgame: The terminal type "dumb" cannot move the cursor')
    assert_terminal_sane(s)
    # Refused before the screen was touched: not one control sequence.
    with open(s.recording, "rb") as f:
        assert b"\x1b" not in f.read()


@session(size=(80, 24), record=True)
def test_one_row_short_asks_to_grow_once_then_shows_notice(s):
    request = b"\x1b[8;25;80t"
    s.wait_for("Увеличьте окно до 80x25 или нажмите Ctrl+C для выхода.",
               x=1, y=2)
    s.wait_for("Enlarge the window to 80x25 or press Ctrl+C to quit.",
               x=1, y=1)
    s.wait_for("(80x24)", x=1, y=3)
    s.keys("End", "Enter")  # unseen: not taken
    s.resize(80, 23)
    s.wait_for("(80x23)", x=1, y=3)
    s.resize(80, 25)
    wait_menu_and_help(s)
    s.resize(80, 24)
    s.wait_for("(80x24)", x=1, y=3)
    s.output_settled()
    with open(s.recording, "rb") as f:
        assert f.read().count(request) == 1
    s.keys("C-c")
    assert s.wait_exit() == 128 + signal.SIGINT
    assert_terminal_sane(s)


@session(env={"LANG": "C", "LC_ALL": "C"})
def test_c_locale_still_shows_russian(s):
    s.wait_for(SPLASH[0][2], x=SPLASH[0][0], y=SPLASH[0][1])
    wait_menu_and_help(s)
    s.type("В")
    s.wait_for("Матрицей", x=8, y=6)


@session(size=(60, 20))
def test_small_terminal_then_resized(s):
    s.wait_for("Enlarge the window to 80x25 or press Ctrl+C to quit.",
               x=1, y=1)
    s.resize(80, 25)
    wait_menu_and_help(s)
    s.resize(80, 24)
    s.wait_for("(80x24)", x=1, y=3)
    s.keys("End")  # unseen: not taken
    time.sleep(0.3)
    s.resize(80, 25)
    wait_menu_and_help(s)
    assert s.attr_at(3, 3) == 0x7E
    s.keys("End")
    s.wait_for(HELP_EXIT, x=1, y=24)


@session(record=True)
def test_moving_highlight_sends_few_bytes(s):
    wait_menu_and_help(s)
    whole = s.output_settled()
    s.keys("Right")
    s.wait_for(" Сокращение размерности данных", x=1, y=24)
    moved = s.output_settled() - whole
    # A full screen is 2000 cells (over 4000 bytes of UTF-8): one move of
    # the highlight redraws two items and the help line.
    assert 0 < moved < 600, (moved, whole)
    assert whole > 4000, whole


if __name__ == "__main__":
    sys.exit(main(globals()))
