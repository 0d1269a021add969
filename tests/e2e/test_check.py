"""The check of a solution in the real terminal: "Методы " -> "Проверка
решения" on a folder with a right 2x2.txt and a hand-edited simpl.txt; the
report is written to proverka.txt and shown in the viewer at once."""

import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import leave_program, main, open_check, session  # noqa: E402

GAME = b" 0  2  0  2 \r\n   3.000   -1.000 \r\n  -2.000    1.000 \r\n"


@session(files={"Dannie.txt": GAME})
def test_check_from_the_menu(s):
    # The result files, written by the program's own command line.
    env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0")
    for method, name in (("analytic", "2x2.txt"), ("simplex", "simpl.txt")):
        subprocess.run([s.program, "solve", "Dannie.txt", "--method", method,
                        "-o", name],
                       cwd=s.cwd, env=env, check=True, capture_output=True,
                       timeout=60)
    with open(s.path("simpl.txt"), "rb") as f:
        protocol = f.read()
    with open(s.path("simpl.txt"), "wb") as f:
        f.write(re.sub(rb"v =  [0-9.E+-]+", b"v =  3.00000000000000E+0000",
                       protocol))

    open_check(s)
    s.wait_for("Ф А Й Л  :proverka.txt", y=2)
    s.wait_for("ПРОВЕРКА РЕШЕНИЯ", y=5)
    assert s.text_at(2, 14, 31) == " Цена игры v = 1/7 = 0.14285714"
    s.keys(*(["Down"] * 24))
    s.wait_for(" Итог: неверные результаты: simpl.txt.")
    assert any(" 2x2.txt       0.143000   0.142857  0.000143  верно" in row
               for row in s.screen())
    assert any(" simpl.txt     1.000000   0.142857  0.857143  неверно" in row
               for row in s.screen())
    s.escape()
    leave_program(s, " Точная проверка файлов результатов")
    with open(s.path("proverka.txt"), "rb") as f:
        report = f.read()
    lines = report.split(b"\r\n")
    assert lines[-1] == b"" and all(len(line) <= 78 for line in lines)
    assert " Итог: неверные результаты: simpl.txt.".encode("cp866") in lines


if __name__ == "__main__":
    sys.exit(main(globals()))
