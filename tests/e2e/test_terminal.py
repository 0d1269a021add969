"""The terminal back end in a real terminal, through tests/e2e/key_probe."""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import E2EFailure, Session, main, session  # noqa: E402

# (what tmux sends, as a key name or as ("raw", bytes typed), ch, scan)
KEY_CASES = [
    ("Up", 0, 72), ("Down", 0, 80), ("Left", 0, 75), ("Right", 0, 77),
    ("Home", 0, 71), ("End", 0, 79), ("PPage", 0, 73), ("NPage", 0, 81),
    ("IC", 0, 82), ("DC", 0, 83),
    ("F1", 0, 59), ("F2", 0, 60), ("F3", 0, 61), ("F4", 0, 62),
    ("F5", 0, 63), ("F6", 0, 64), ("F7", 0, 65), ("F8", 0, 66),
    ("F9", 0, 67), ("F10", 0, 68),
    ("C-Left", 0, 115), ("C-Right", 0, 116), ("C-Home", 0, 119),
    ("C-End", 0, 117),
    ("Enter", 13, 0), ("C-m", 13, 0), ("C-j", 13, 0), ("Tab", 9, 0),
    ("BSpace", 8, 0), ("C-h", 8, 0), ("Escape", 27, 0),
    (("raw", "a"), ord("a"), 0), (("raw", "Z"), ord("Z"), 0),
    (("raw", "ж"), 0xA6, 0), (("raw", "Ж"), 0x86, 0), (("raw", "ё"), 0xF1, 0),
    (("raw", "№"), 0xFC, 0), (("raw", "░"), 0xB0, 0),
    # Alt+letter and Alt+digit arrive as Esc and the key; a PC gives the
    # extended key, so Alt+F on the menu's "Выход" must not act as Esc.
    ("M-x", 0, 45), ("M-F", 0, 33), ("M-q", 0, 16), ("M-5", 0, 124),
    ("M-0", 0, 129),
]

# Sequences other terminals send, which the back end must know besides the
# terminal type's own.
VARIANT_CASES = [
    ("\x1b[1~", 71), ("\x1b[7~", 71), ("\x1b[H", 71), ("\x1bOH", 71),
    ("\x1b[4~", 79), ("\x1b[8~", 79), ("\x1b[F", 79), ("\x1bOF", 79),
    ("\x1bOP", 59), ("\x1b[11~", 59), ("\x1b[12~", 60), ("\x1b[A", 72),
    ("\x1bOB", 80), ("\x1b[3~", 83),
]


def send(s, what):
    if isinstance(what, tuple):
        s.type(what[1])
    else:
        s.keys(what)


def expect_key(s, n, ch, scan):
    s.wait_for("n=%d ch=%d scan=%d " % (n, ch, scan), x=1, y=2)


def test_keys_map_to_pc_codes(s):
    s.wait_for("KEY PROBE", x=1, y=1)
    for n, (what, ch, scan) in enumerate(KEY_CASES, start=1):
        send(s, what)
        try:
            expect_key(s, n, ch, scan)
        except E2EFailure as e:
            raise E2EFailure("key %r: %s" % (what, e))
    s.type("Q")
    assert s.wait_exit() == 7


def test_sequence_variants(s):
    s.wait_for("KEY PROBE", x=1, y=1)
    for n, (seq, scan) in enumerate(VARIANT_CASES, start=1):
        s.type(seq)
        try:
            expect_key(s, n, 0, scan)
        except E2EFailure as e:
            raise E2EFailure("sequence %r: %s" % (seq, e))
    s.type("Q")
    assert s.wait_exit() == 7


@session(env={"ESCDELAY": "1500"})
def test_esc_delay_from_the_environment(s):
    s.wait_for("KEY PROBE", x=1, y=1)
    # Within the delay asked for, Esc and a letter are Alt with the letter
    # (with the usual 25 ms they are two keys: see the key table).
    s.escape()
    s.type("x")
    expect_key(s, 1, 0, 45)
    # Esc alone comes once the delay has passed, not before.
    s.escape()
    time.sleep(0.5)
    assert s.text_at(1, 2, 4) == "n=1 "
    expect_key(s, 2, 27, 0)
    s.type("Q")
    assert s.wait_exit() == 7


def test_unknown_keys_are_ignored(s):
    s.wait_for("KEY PROBE", x=1, y=1)
    # No PC code: F12, a character CP866 lacks, a CJK one, Ctrl+Space.
    s.keys("F12")
    s.type("€")
    s.type("中")
    s.keys("C-Space")
    # Alt with a key whose PC scan code is unknown here: nothing, not Esc.
    s.type("\x1bж")
    s.type("\x1b!")
    s.type("k")
    expect_key(s, 1, ord("k"), 0)
    s.type("Q")
    assert s.wait_exit() == 7


def test_palette_in_sixteen_colours(s):
    s.wait_for("KEY PROBE", x=1, y=1)
    for fg in range(16):
        assert s.attr_at(1 + fg, 4) == fg, "foreground %d" % fg
    for bg in range(8):
        assert s.attr_at(1 + bg, 5) == bg * 16 + 15, "background %d" % bg
    # The bottom-right cell is drawn too.
    assert s.text_at(80, 25, 1) == "#"
    assert s.text_at(1, 25, 10) == "bottom row"


@session(term="xterm")
def test_palette_in_eight_colours(s):
    s.wait_for("KEY PROBE", x=1, y=1)
    ansi = [0, 4, 2, 6, 1, 5, 3, 7]
    for fg in range(16):
        style = s.style_at(1 + fg, 4)
        assert style["fg"] in (ansi[fg & 7], None if fg == 7 else -1), fg
        assert style["bold"] == (fg >= 8), "foreground %d bold" % fg
    assert s.style_at(5, 5)["bg"] == 1  # DOS red is ANSI 1


# Types the screens cannot be shown on, and what the refusal names.
REFUSED_TYPES = [
    ("dumb", "cannot move the cursor (no cup in its terminfo entry) and has "
             "0 colours (the screens need 8)"),
    ("vt100", "has 0 colours (the screens need 8)"),
    ("vt52", "has 0 colours"),
]


def test_types_that_cannot_show_the_screens_are_refused(s):
    s.wait_for("KEY PROBE", x=1, y=1)
    s.type("Q")
    assert s.wait_exit() == 7
    for term, missing in REFUSED_TYPES:
        t = Session(s.program, term=term, record=True)
        try:
            assert t.wait_exit() == 2, term
            said = 'key_probe: The terminal type "%s" %s' % (term, missing)
            # A long line wraps: read the rows as one.
            t.wait_until(lambda rows: said in "".join(rows), repr(said))
            t.assert_terminal_restored()
            with open(t.recording, "rb") as f:
                assert b"\x1b" not in f.read(), term
        finally:
            t.close()


def cursor(s):
    x, y, flag = s.tmux("display", "-p",
                        "#{cursor_x} #{cursor_y} #{cursor_flag}").split()
    return int(x) + 1, int(y) + 1, flag == "1"


def test_cursor_follows_screen(s):
    s.wait_for("KEY PROBE", x=1, y=1)
    s.wait_until(lambda rows: cursor(s) == (5, 10, True), "cursor at (5, 10)")
    s.type("H")
    expect_key(s, 1, ord("H"), 0)
    s.wait_until(lambda rows: not cursor(s)[2], "cursor hidden")


def test_keys_typed_during_pause_stay_buffered(s):
    s.wait_for("KEY PROBE", x=1, y=1)
    s.type("P")
    expect_key(s, 1, ord("P"), 0)
    s.type("ab")
    s.keys("Home")
    # Still pausing: none of them read yet.
    assert s.text_at(1, 2, 4) == "n=1 "
    expect_key(s, 4, 0, 71)
    s.type("Q")
    assert s.wait_exit() == 7


@session(env={"LANG": "C", "LC_ALL": "C"})
def test_plain_c_locale_falls_back_to_utf8(s):
    s.wait_for("KEY PROBE", x=1, y=1)
    s.type("Я")
    expect_key(s, 1, 0x9F, 0)
    s.type("Q")
    assert s.wait_exit() == 7


@session(term="no-such-terminal")
def test_unknown_terminal_type_is_reported(s):
    assert s.wait_exit() == 2
    s.wait_for('Unknown terminal type "no-such-terminal"')
    s.assert_terminal_restored()


def test_exit_without_destructors_restores_terminal(s):
    s.wait_for("KEY PROBE", x=1, y=1)
    s.type("X")
    assert s.wait_exit() == 5
    s.assert_terminal_restored()


@session(size=(70, 20))
def test_small_terminal_shows_notice_until_resized(s):
    s.wait_for("Enlarge the window to 80x25 or press Ctrl+C to quit.",
               x=1, y=1)
    s.wait_for("Увеличьте окно до 80x25 или нажмите Ctrl+C для выхода.",
               x=1, y=2)
    s.wait_for("(70x20)", x=1, y=3)
    s.type("z")  # not seen by the user: not taken
    # The key must reach the program while the notice still shows; a resize
    # right behind it can overtake it on a loaded machine.
    time.sleep(1.0)
    s.resize(80, 25)
    s.wait_for("KEY PROBE", x=1, y=1)
    s.wait_gone("80x25")
    s.resize(79, 25)
    s.wait_for("(79x25)", x=1, y=3)
    s.resize(100, 30)
    s.wait_for("KEY PROBE", x=1, y=1)
    s.type("y")
    expect_key(s, 1, ord("y"), 0)
    s.type("Q")
    assert s.wait_exit() == 7


if __name__ == "__main__":
    sys.exit(main(globals()))
