"""Kills at the moments a file changes its name, through the real binary: a
signal sent by a preloaded library (kill_at.cpp) at the rename that puts
simpl.txt in place, or at the erasing of the simplex method's scratch file
f.txt. An ending signal's handler removes every scratch file of the step; a
kill -9 leaves them, and the next run in the folder removes them (they are
named after the process that made them), and nothing else."""

import os
import shlex
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import main, open_method, session, wait_menu  # noqa: E402

# The preloaded library comes before the sanitizer's run time.
os.environ["ASAN_OPTIONS"] = ":".join(
    filter(None, [os.environ.get("ASAN_OPTIONS"), "verify_asan_link_order=0"]))

GAME = b" 0  2  0  2 \r\n   3.000   -1.000 \r\n  -2.000    1.000 \r\n"
EARLIER = "прежний протокол\r\n".encode("cp866")
OTHERS = {"notes.txt": b"kept\r\n", ".matgame-abcdef": b"kept\r\n"}


def kill_at(call, sig):
    """The session of a program killed by `sig` at `call`, once."""
    here = os.path.dirname(os.path.abspath(sys.argv[1]))
    return session(
        env={"LD_PRELOAD": os.path.join(here, "tests", "e2e",
                                        "libmatgame_kill_at.so"),
             "MATGAME_KILL_AT": call, "MATGAME_KILL_SIGNAL": str(int(sig)),
             "MATGAME_KILL_ONCE": "../kill-once"},
        files=dict(OTHERS, **{"Dannie.txt": GAME, "simpl.txt": EARLIER}))


def solve_by_simplex_killed(s, sig):
    open(os.path.join(s.root, "kill-once"), "w").close()
    open_method(s, 2)  # the one data file is solved at once
    assert s.wait_exit() == 128 + sig
    assert not os.path.exists(os.path.join(s.root, "kill-once"))


def names(s):
    return sorted(os.listdir(s.cwd))


KEPT = sorted(["Dannie.txt", "simpl.txt"] + list(OTHERS))


def assert_kept(s):
    assert names(s) == KEPT, names(s)
    assert s.read_file("simpl.txt") == EARLIER
    for name, data in OTHERS.items():
        assert s.read_file(name) == data


def run_again_and_leave(s):
    """The program once more in the same folder, from the pane's shell (the
    terminal still in the modes the killed run left: a line feed ends the
    line)."""
    os.remove(s._exit_file)  # the first run's
    s.type("stty sane; " + shlex.quote(s.program))
    s.keys("C-j")
    wait_menu(s)
    s.keys("End", "Enter")  # "Выход"
    s.wait_gone("Ввод данных")


@kill_at("unlink", signal.SIGTERM)
def test_sigterm_at_the_scratch_files_erasing_removes_it(s):
    solve_by_simplex_killed(s, signal.SIGTERM)
    assert_kept(s)


@kill_at("rename", signal.SIGTERM)
def test_sigterm_at_the_rename_removes_the_temporary(s):
    solve_by_simplex_killed(s, signal.SIGTERM)
    assert_kept(s)


@kill_at("unlink", signal.SIGKILL)
def test_sigkill_at_the_scratch_files_erasing_is_cleaned_by_the_next_run(s):
    solve_by_simplex_killed(s, signal.SIGKILL)
    left = set(names(s)) - set(KEPT)
    assert "f.txt" in left and any(n.endswith("-scratch") for n in left), left
    run_again_and_leave(s)
    assert_kept(s)


@kill_at("rename", signal.SIGKILL)
def test_sigkill_at_the_rename_is_cleaned_by_the_next_run(s):
    solve_by_simplex_killed(s, signal.SIGKILL)
    left = set(names(s)) - set(KEPT)
    assert len(left) == 1 and left.pop().startswith(".matgame-"), names(s)
    run_again_and_leave(s)
    assert_kept(s)


@kill_at("rename", signal.SIGTERM)
def test_sigterm_in_solve_at_the_rename_removes_the_temporary(s):
    # `solve -o` beside the screen: the same rename, without the terminal's
    # handlers.
    wait_menu(s)
    open(os.path.join(s.root, "kill-once"), "w").close()
    here = os.path.dirname(os.path.abspath(sys.argv[1]))
    env = dict(os.environ, LD_PRELOAD=os.path.join(
        here, "tests", "e2e", "libmatgame_kill_at.so"),
        MATGAME_KILL_AT="rename", MATGAME_KILL_ONCE="../kill-once",
        MATGAME_KILL_SIGNAL=str(int(signal.SIGTERM)))
    r = subprocess.run([s.program, "solve", "Dannie.txt", "--method",
                        "simplex", "-o", "simpl.txt", "--force"], cwd=s.cwd,
                       env=env, capture_output=True, timeout=60)
    assert r.returncode == -signal.SIGTERM, r
    assert_kept(s)
    s.keys("End", "Enter")
    assert s.wait_exit() == 1


PRESS = "НАЖМИТЕ ЛЮБУЮ КЛАВИШУ..."


@session(files={"Dannie.txt": GAME, "F.TXT": b"the student's own\r\n"})
def test_a_students_f_txt_stops_the_simplex_and_is_kept(s):
    open_method(s, 2)
    s.wait_for("Ошибка выполнения 5 (ScratchFile)")
    s.wait_for("в папке есть файл F.TXT")
    s.keys("Enter")
    s.wait_gone(PRESS)
    assert names(s) == ["Dannie.txt", "F.TXT"]
    assert s.read_file("F.TXT") == b"the student's own\r\n"


@session(files={"Dannie.txt": GAME})
def test_a_copy_waits_for_the_other_copys_scratch_file_or_says_so(s):
    other = subprocess.Popen(["sleep", "60"])
    try:
        link = os.path.join(s.cwd, ".matgame-%d-scratch" % other.pid)
        mine = os.path.join(s.cwd, "f.txt")

        def the_other_copy_solves():
            s.write_file("f.txt", b" 0  1  0  1 \r\n   7.000 \r\n")
            os.link(mine, link)

        # It stays past the wait: the step says so and writes nothing.
        the_other_copy_solves()
        open_method(s, 2)
        s.wait_for("Рабочий файл f.txt занят другой копией программы: ждем...")
        s.wait_for("повторите позже", timeout=20)
        s.keys("Enter")
        s.wait_gone(PRESS)
        assert names(s) == sorted(["Dannie.txt", "f.txt",
                                   os.path.basename(link)])
        # It ends within the wait: this copy's own game is solved.
        # The menu is back with "Симплекс" highlighted.
        s.wait_for(" Выберите нужный метод", x=1, y=24)
        s.keys("Enter")
        # The data file's chooser, shown when a data file was chosen before.
        s.wait_for("Данные введены матрицей")
        s.keys("Enter")
        s.wait_for("Рабочий файл f.txt занят другой копией программы: ждем...")
        os.remove(mine)
        os.remove(link)
        s.wait_for("= 0.1429", timeout=20)
    finally:
        other.kill()
        other.wait()


if __name__ == "__main__":
    sys.exit(main(globals()))
