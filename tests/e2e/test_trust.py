"""Games where a method's own rule cannot give the answer, through the real
binary: each says so or gives the right answer, never a wrong one."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import (CLOSING, leave_program, main, open_method,  # noqa: E402
                     session)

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


if __name__ == "__main__":
    sys.exit(main(globals()))
