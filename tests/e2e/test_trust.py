"""Games where a method's own rule cannot give the answer, through the real
binary: each says so or gives the right answer, never a wrong one."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import (CLOSING, leave_program, main, open_check,  # noqa: E402
                     open_method, run_command, session, wait_menu)

METHOD_HELP = " Выберите нужный метод"


# A saddle point below a shift of 10^6: the game is worth -1.
WIDE = (b" 0  2  0  2 \r\n    1.000 -1000000.000 \r\n"
        b"    0.000   -1.000 \r\n")


@session(files={"Dannie.txt": WIDE})
def test_simplex_on_payoffs_across_six_orders(s):
    open_method(s, 2)
    s.wait_for(CLOSING, x=14, y=21)
    s.wait_for("  Цена игры: v - сдвиг = 999999.0000 - 1000000.0000 = "
               "-1.0000", x=2, y=12)
    s.keys("Space")
    leave_program(s, METHOD_HELP)
    assert "Окончательное решение".encode("cp866") in s.read_file("simpl.txt")


# The formulas would give X={1.500;-0.500}, Y={-0.250;1.250}, V=0.500.
SADDLE = b" 0  2  0  2 \r\n    3.000     1.000 \r\n    8.000     2.000 \r\n"


@session(files={"Dannie.txt": SADDLE})
def test_analytic_on_a_saddle_point(s):
    open_method(s, 0)
    s.wait_for(CLOSING, x=14, y=22)
    shown = [s.text_at(2, y, 78).rstrip() for y in range(10, 14)]
    assert shown == [
        "          Седловая точка: строка 2, столбец 2 - решение в чистых "
        "стратегиях",
        "          Защитная стратегия 1-го игрока X={0.000;1.000}",
        "          Защитная стратегия 2-го игрока Y={0.000;1.000}",
        "          Цена игры V= 2.000"], shown
    s.keys("Space")
    leave_program(s, METHOD_HELP)
    assert ("   Седловая точка: строка 2, столбец 2 - решение в чистых "
            "стратегиях\r\n".encode("cp866")) in s.read_file("2x2.txt")
    check = run_command(s, "check", ".")
    report = check.stdout.decode()
    assert check.returncode == 0, report
    assert any(line.startswith(" 2x2.txt") and line.endswith("верно")
               for line in report.splitlines()), report


MIXED = b" 0  2  0  2 \r\n    3.000    -1.000 \r\n   -2.000     1.000 \r\n"


@session(files={"Dannie.txt": MIXED})
def test_accuracy_of_zero_is_refused(s):
    open_method(s, 1)
    s.wait_for("Известна ли вам точность расчета ?(Y/N)", x=20, y=7)
    s.type("y")
    s.wait_for("Введите точность расчета       : ", x=11, y=6)
    s.type("0")
    s.keys("Enter")
    s.wait_for("Точность должна быть больше 0...", x=22, y=9)
    s.keys("Space")
    s.wait_for("Введите точность расчета       : ", x=11, y=6)
    s.escape()
    s.wait_for(CLOSING, x=14, y=22)
    s.keys("Space")
    leave_program(s, METHOD_HELP)
    assert not os.path.exists(s.path("iter_toc.txt"))
    # The command line has the same ranges.
    for option in (["--accuracy", "0"], ["--iterations", "1000"]):
        done = run_command(s, "solve", "Dannie.txt", "--method", "iterative",
                           *option)
        assert (done.returncode, done.stdout) == (2, b""), option
        assert (b"above 0 and below 10" in done.stderr
                or b"1 to 999" in done.stderr), done.stderr
    done = run_command(s, "solve", "Dannie.txt", "--method", "iterative",
                       "--iterations", "999")
    assert done.returncode == 0, done.stderr


@session(files={"Dannie.txt": MIXED})
def test_solve_leaves_the_students_file_alone(s):
    # The student's protocol, wrong: the teacher's solve must not mend it.
    done = run_command(s, "solve", "Dannie.txt", "--method", "simplex",
                       "-o", "simpl.txt")
    assert done.returncode == 0, done.stderr
    wrong = s.read_file("simpl.txt").replace(
        "v =  2.14285714285700E+0000".encode("cp866"),
        "v =  3.00000000000000E+0000".encode("cp866"))
    s.write_file("simpl.txt", wrong)
    done = run_command(s, "solve", "Dannie.txt", "--method", "simplex")
    assert done.returncode == 0, done.stderr
    assert done.stdout.decode().endswith(
        "Цена игры v =  2.14285714285700E+0000\n")
    for args in (["-o", "simpl.txt"], ["-o", "SIMPL.TXT"]):
        done = run_command(s, "solve", "Dannie.txt", "--method", "simplex",
                           *args)
        assert done.returncode == 2 and b"--force" in done.stderr, done
    assert s.read_file("simpl.txt") == wrong
    assert sorted(os.listdir(s.cwd)) == ["Dannie.txt", "simpl.txt"]
    done = run_command(s, "check", ".")
    assert done.returncode == 1, done.stdout
    # The menu's session sees the student's file as it was.
    wait_menu(s)
    leave_program(s)


@session(files={"Dannie.txt": MIXED})
def test_check_says_only_right_of_what_it_read(s):
    # A right 2x2.txt, a protocol of another game, a graf.txt cut short.
    for method, name, game in (("analytic", "2x2.txt", "Dannie.txt"),
                               ("simplex", "simpl.txt", "other.txt")):
        if game == "other.txt":
            s.write_file(game, SADDLE)
        done = run_command(s, "solve", game, "--method", method, "-o", name)
        assert done.returncode == 0, done.stderr
    os.remove(s.path("other.txt"))
    s.write_file("graf.txt", "                  РЕШЕНИЕ".encode("cp866"))
    open_check(s)
    s.keys("End")
    s.wait_for(" Итог: относятся к другой игре (решите заново): simpl.txt.")
    s.wait_for("       не проверены: graf.txt.")
    assert not any("неверн" in row for row in s.screen())
    s.escape()
    leave_program(s, " Точная проверка файлов результатов")
    done = run_command(s, "check", ".")
    assert done.returncode == 1, done.stdout
    # Only right files: 0; no result file at all: 1.
    for name in ("simpl.txt", "graf.txt", "proverka.txt"):
        os.remove(s.path(name))
    assert run_command(s, "check", ".").returncode == 0
    os.remove(s.path("2x2.txt"))
    done = run_command(s, "check", ".")
    assert done.returncode == 1
    assert "Итог: в папке нет файлов результатов." in done.stdout.decode()


if __name__ == "__main__":
    sys.exit(main(globals()))
