"""`matgame report` through the real binary, its PDF read back with
poppler's tools: A4 pages, every font embedded, the title page's name and
group, every result file's lines in order, a protocol's widest line whole on
a landscape page, the pictures' strokes, a rendered page against its golden
image; the usage and reading errors.

Usage: report_command_test.py PROGRAM GOLDEN_DIR
(MATGAME_UPDATE_GOLDEN=1 writes the golden image anew.)
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

PROGRAM, GOLDEN = sys.argv[1:3]
del sys.argv[1:3]

# The 2 x 4 game of the subject's help text: every method but the 2 x 2.
GAME_2X4 = (" 0  2  0  4 \r\n"
            "   1.000    3.000    4.000    0.000 \r\n"
            "   5.000    2.000    1.000    6.000 \r\n")
STUDENT = "Константинопольский-Гогенцоллерн Александр Вениаминович"
GROUP = "439-1 очно-заочная"
A4 = "595.276 x 841.89 pts (A4)"
A4_LANDSCAPE = "841.89 x 595.276 pts (A4)"


def run(*args, cwd, env_more=None):
    env = {k: v for k, v in os.environ.items()
           if k not in ("TERM", "LC_ALL", "LC_MESSAGES", "LANG")}
    env.update(LANG="C.UTF-8", ASAN_OPTIONS="detect_leaks=0")
    env.update(env_more or {})
    r = subprocess.run([PROGRAM] + list(args), cwd=cwd, env=env,
                       stdin=subprocess.DEVNULL, capture_output=True,
                       timeout=120)
    return r.returncode, r.stdout.decode("utf-8"), r.stderr.decode("utf-8")


def tool(*args):
    return subprocess.run(list(args), check=True, capture_output=True,
                          timeout=60).stdout.decode("utf-8")


def words(line):
    return " ".join(line.split())


def page_sizes(pdf):
    """The size of every page, in order."""
    out = tool("pdfinfo", "-f", "1", "-l", "9999", pdf)
    return [m.group(1) for m in re.finditer(r"^Page +\d+ size: +(.*)$", out,
                                            re.M)]


def page_texts(pdf):
    """pdftotext -layout of each page, its lines with their blanks
    collapsed."""
    text = tool("pdftotext", "-layout", "-enc", "UTF-8", pdf, "-")
    return [[words(l) for l in page.split("\n") if l.strip()]
            for page in text.split("\f")]


def svg_strokes(pdf, page, width):
    """The `d` of every path of the page drawn with a pen of `width`."""
    svg = subprocess.run(["pdftocairo", "-svg", "-f", str(page), "-l",
                          str(page), pdf, "-"], check=True,
                         capture_output=True, timeout=60).stdout.decode()
    return re.findall(r'<path style="fill:none;stroke-width:' +
                      re.escape(width) + r';[^"]*" d="([^"]*)"', svg)


def gray_page(pdf, page):
    """The top of the page, where the picture stands, at 30 dpi in grey:
    (width, height, pixels)."""
    pgm = subprocess.run(["pdftoppm", "-gray", "-r", "30", "-x", "0", "-y",
                          "0", "-W", "248", "-H", "160", "-f", str(page),
                          "-l", str(page), pdf], check=True,
                         capture_output=True, timeout=60).stdout
    return parse_pgm(pgm)


def parse_pgm(data):
    fields = data.split(maxsplit=4)
    assert fields[0] == b"P5", fields[0]
    width, height = int(fields[1]), int(fields[2])
    return width, height, fields[4][:width * height]


def file_lines(path):
    with open(path, "rb") as f:
        text = f.read().decode("cp866")
    return [words(l) for l in text.split("\r\n") if l.strip()]


class ReportCommandTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="matgame-report-")
        self.addCleanup(shutil.rmtree, self.dir, ignore_errors=True)

    def folder(self, name, game=None):
        path = os.path.join(self.dir, name)
        os.mkdir(path)
        if game is not None:
            with open(os.path.join(path, "Dannie.txt"), "wb") as f:
                f.write(game.encode("ascii"))
        return path

    def solve(self, folder, *methods):
        """Each method's result file written into the folder, as the menu
        writes it."""
        for method in methods:
            name = {"analytic": "2x2.txt", "simplex": "simpl.txt",
                    "graphical": "graf.txt"}.get(method[0])
            if name is None:
                name = "iter.txt" if "--iterations" in method else "iter_toc.txt"
            code, _, err = run("solve", "Dannie.txt", "--method", *method,
                               "-o", name, cwd=folder)
            self.assertEqual((code, err), (0, ""), method)

    def report(self, folder, *args, env_more=None):
        code, out, err = run("report", *args, cwd=folder, env_more=env_more)
        self.assertEqual((code, err), (0, ""), args)
        return out.strip()

    def assertInOrder(self, lines, text, what):
        """Each of `lines` is a line of `text`, in order."""
        at = 0
        for line in lines:
            while at < len(text) and text[at] != line:
                at += 1
            self.assertLess(at, len(text), f"{what}: {line!r} not in order")
            at += 1

    def test_a_folder_with_every_result_file(self):
        folder = self.folder("full", GAME_2X4)
        self.solve(folder, ["iterative", "--iterations", "40"],
                   ["iterative", "--accuracy", "0.05"], ["simplex"],
                   ["graphical"])
        with open(os.path.join(folder, "proverka.txt"), "wb") as f:
            f.write("ПРОВЕРКА РЕШЕНИЯ\r\n  simpl.txt: верно\r\n"
                    .encode("cp866"))
        written = self.report(folder, "--student", STUDENT, "--group", GROUP)
        pdf = os.path.join(folder, "otchet.pdf")
        self.assertEqual(written, os.path.realpath(pdf))

        fonts = tool("pdffonts", pdf).split("\n")[2:]
        fonts = [f.split() for f in fonts if f.strip()]
        self.assertTrue(fonts)
        for font in fonts:
            self.assertIn("DejaVuSansMono", font[0])
            self.assertEqual(font[-5], "yes", f"{font[0]} not embedded")

        sizes = page_sizes(pdf)
        pages = page_texts(pdf)
        self.assertEqual(len(sizes), len(pages) - 1)  # the last "\f"
        self.assertEqual(set(sizes), {A4})
        title = " ".join(pages[0])
        self.assertIn(STUDENT, title)
        self.assertIn(GROUP, title)
        self.assertIn("О Т Ч Е Т", title)

        # Each result file starts a page under its heading, its lines in
        # order after it; page numbers from the second page.
        text = [line for page in pages for line in page]
        headings = []
        for name in ("iter.txt", "iter_toc.txt", "simpl.txt", "graf.txt",
                     "proverka.txt"):
            heading = [i for i, p in enumerate(pages)
                       if p and p[0].endswith(f"({name})")]
            self.assertEqual(len(heading), 1, name)
            headings.append(heading[0])
            self.assertInOrder(file_lines(os.path.join(folder, name)),
                               [l for p in pages[heading[0]:] for l in p],
                               name)
        self.assertEqual(headings, sorted(headings))
        for number, page in enumerate(pages[1:-1], start=2):
            self.assertEqual(page[-1], str(number))
        self.assertNotIn("(2x2.txt)", " ".join(text))
        self.assertNotIn("(sokr.txt)", " ".join(text))

        # The pictures: the graphical method's after graf.txt, the bounds'
        # after each iterative file.
        graphical = [i for i, p in enumerate(pages)
                     if "Прямые столбцов, нижняя огибающая и ее максимум" in p]
        self.assertEqual(len(graphical), 1)
        self.assertGreaterEqual(graphical[0], headings[3])
        bounds = [i for i, p in enumerate(pages)
                  if "Нижняя и верхняя границы цены игры по итерациям k" in p]
        self.assertEqual(len(bounds), 2)
        self.assertTrue(headings[0] <= bounds[0] < headings[1] <= bounds[1]
                        < headings[2])
        page = graphical[0] + 1
        self.assertEqual(len(svg_strokes(pdf, page, "0.9")), 4, "the lines")
        envelope = svg_strokes(pdf, page, "2.2")
        self.assertEqual(len(envelope), 1)
        self.assertEqual(len(re.findall(r"[ML] ", envelope[0])), 4,
                         "the envelope's four vertices")
        self.assertEqual(len(svg_strokes(pdf, bounds[0] + 1, "1.4")), 1,
                         "the lower bound")
        self.assertRendersLikeGolden(pdf, page, "graphical_page.pgm")

    def assertRendersLikeGolden(self, pdf, page, name):
        """The page's picture against its golden image: the same size, and
        at most 0.25 % of the pixels far from the golden's (a line of the
        picture left out is more)."""
        width, height, pixels = gray_page(pdf, page)
        path = os.path.join(GOLDEN, name)
        if os.environ.get("MATGAME_UPDATE_GOLDEN"):
            os.makedirs(GOLDEN, exist_ok=True)
            with open(path, "wb") as f:
                f.write(b"P5\n%d %d\n255\n" % (width, height) + pixels)
        with open(path, "rb") as f:
            golden = parse_pgm(f.read())
        self.assertEqual((width, height), golden[:2])
        far = sum(1 for a, b in zip(pixels, golden[2]) if abs(a - b) > 64)
        self.assertLessEqual(far, width * height // 400,
                             f"{far} pixels differ from {name}")

    def test_a_picture_only_of_the_game_the_file_was_solved_for(self):
        folder = self.folder("changed", GAME_2X4)
        self.solve(folder, ["graphical"], ["iterative", "--iterations", "9"])
        with open(os.path.join(folder, "Dannie.txt"), "wb") as f:
            f.write(GAME_2X4.replace("6.000", "7.000").encode("ascii"))
        self.report(folder)
        text = " ".join(l for p in page_texts(
            os.path.join(folder, "otchet.pdf")) for l in p)
        self.assertIn("(graf.txt)", text)
        self.assertIn("(iter.txt)", text)
        self.assertNotIn("Прямые столбцов", text)
        self.assertNotIn("Нижняя и верхняя границы", text)

    def test_a_wide_protocol_keeps_its_lines_whole_on_landscape_pages(self):
        rows = []
        for i in range(12):
            rows.append(" ".join("%8.3f" % (((i * 7 + j * 5 + i * j) % 11)
                                            - 3 + 0.5 * ((i + j) % 3))
                                 for j in range(12)))
        game = " 0 12  0 12 \r\n" + "".join(f" {r} \r\n" for r in rows)
        folder = self.folder("wide", game)
        self.solve(folder, ["simplex"])
        # The protocol's own widest line, and one of 263 columns beside it.
        simpl = os.path.join(folder, "simpl.txt")
        with open(simpl, "rb") as f:
            protocol = f.read()
        widest = max(protocol.split(b"\r\n"), key=len).decode("cp866")
        self.assertGreaterEqual(len(widest), 256)
        wide = "".join("%10d" % (k * 1111) for k in range(26)) + " ЯЯ"
        self.assertEqual(len(wide), 263)
        with open(simpl, "wb") as f:
            f.write(protocol + (wide + "\r\n").encode("cp866"))
        self.report(folder)
        pdf = os.path.join(folder, "otchet.pdf")
        sizes = page_sizes(pdf)
        pages = page_texts(pdf)
        first = next(i for i, p in enumerate(pages)
                     if p and p[0].endswith("(simpl.txt)"))
        self.assertEqual(sizes[first:], [A4_LANDSCAPE] * (len(sizes) - first))
        text = [line for page in pages[first:] for line in page]
        self.assertIn(words(wide), text)
        self.assertIn(words(widest), text)

    def test_a_line_too_long_for_any_size_goes_on_below_it_whole(self):
        folder = self.folder("long")
        line = "".join("%9d;" % k for k in range(200))  # 2000 columns
        with open(os.path.join(folder, "simpl.txt"), "wb") as f:
            f.write(b"head\r\n" + line.encode("ascii") + b"\r\ntail\r\n")
        self.report(folder)
        pages = page_texts(os.path.join(folder, "otchet.pdf"))
        text = "".join("".join(l.split()) for p in pages for l in p)
        self.assertIn("head" + "".join(line.split()) + "tail", text)
        # In a size still to be read: its words at least 2.5 points high.
        bbox = tool("pdftotext", "-bbox", "-f", str(len(pages) - 1), "-l",
                    str(len(pages) - 1), os.path.join(folder, "otchet.pdf"),
                    "-")
        heights = [float(b) - float(a) for a, b in re.findall(
            r'<word xMin="[^"]*" yMin="([^"]*)" xMax="[^"]*" yMax="([^"]*)"',
            bbox)]
        self.assertGreater(len(heights), 200)
        self.assertGreaterEqual(min(heights), 2.5)

    def test_the_font_is_found_without_fontconfig_knowing_it(self):
        folder = self.folder("fonts")
        config = os.path.join(self.dir, "fonts.conf")
        with open(config, "w") as f:
            f.write("<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n")
        self.report(folder, env_more={"FONTCONFIG_FILE": config,
                                      "XDG_CACHE_HOME": self.dir})
        fonts = tool("pdffonts", os.path.join(folder, "otchet.pdf"))
        fonts = [f.split() for f in fonts.split("\n")[2:] if f.strip()]
        self.assertTrue(fonts)
        for font in fonts:
            self.assertIn("DejaVuSansMono", font[0])
            self.assertEqual(font[-5], "yes")

    def test_a_folder_without_result_files_gives_the_title_and_main_part(self):
        folder = self.folder("empty")
        self.report(folder, "--student", "Петров П.П.")
        pdf = os.path.join(folder, "otchet.pdf")
        pages = page_texts(pdf)
        self.assertIn("Петров П.П.", " ".join(pages[0]))
        self.assertEqual(pages[1][0], "ОСНОВНАЯ ЧАСТЬ ОТЧЕТА")
        self.assertNotIn(".txt)", " ".join(l for p in pages for l in p))
        self.assertEqual(os.listdir(folder), ["otchet.pdf"])

    def test_the_folders_own_texts_and_another_output(self):
        folder = self.folder("own")
        for name, text in (("TIT.TXT", "СВОЙ ТИТУЛЬНЫЙ ЛИСТ"),
                           ("d3.txt", "СВОЯ ОСНОВНАЯ ЧАСТЬ")):
            with open(os.path.join(folder, name), "wb") as f:
                f.write((text + "\r\n").encode("cp866"))
        out = os.path.join(self.dir, "elsewhere.pdf")
        written = self.report(self.dir, "own", "-o", "elsewhere.pdf")
        self.assertEqual(written, os.path.realpath(out))
        pages = page_texts(out)
        self.assertEqual(pages[0], ["СВОЙ ТИТУЛЬНЫЙ ЛИСТ"])
        self.assertEqual(pages[1], ["СВОЯ ОСНОВНАЯ ЧАСТЬ", "2"])
        self.assertEqual(sorted(os.listdir(folder)), ["TIT.TXT", "d3.txt"])

    def test_usage_and_reading_errors(self):
        folder = self.folder("errors", GAME_2X4)
        with open(os.path.join(folder, "notes.txt"), "wb") as f:
            f.write(b"my notes\r\n")
        os.mkfifo(os.path.join(folder, "pipe.pdf"))
        broken = self.folder("broken")
        os.mkdir(os.path.join(broken, "iter.txt"))
        # A report written before: the failures below keep it as it was.
        before = os.path.join(self.dir, "before.pdf")
        self.report(self.folder("first"), "-o", before)
        with open(before, "rb") as f:
            earlier = f.read()
        for place in (folder, broken):
            shutil.copy(before, os.path.join(place, "otchet.pdf"))
        # (arguments, the folder, what the message names)
        cases = [
            (["--bogus"], folder, "usage"), (["-o"], folder, "usage"),
            (["--student"], folder, "usage"), ([".", "."], folder, "usage"),
            (["-o", ""], folder, "usage"),
            (["nosuch"], folder, "nosuch"),
            (["-o", "notes.txt"], folder, "не PDF"),  # never replaced
            (["-o", "pipe.pdf"], folder, "не PDF"),   # nor waited on
            (["-o", "."], folder, ""),
            ([], broken, "iter.txt"),                 # a folder
        ]
        for args, cwd, named in cases:
            code, out, err = run("report", *args, cwd=cwd)
            self.assertEqual((code, out), (2, ""), args)
            self.assertTrue(err.startswith("matgame: "), (args, err))
            self.assertEqual(err.count("\n"), 1, (args, err))
            self.assertIn(named, err, args)
        with open(os.path.join(folder, "notes.txt"), "rb") as f:
            self.assertEqual(f.read(), b"my notes\r\n")
        self.assertEqual(sorted(os.listdir(folder)),
                         ["Dannie.txt", "notes.txt", "otchet.pdf", "pipe.pdf"])
        self.assertEqual(sorted(os.listdir(broken)), ["iter.txt", "otchet.pdf"])
        for place in (folder, broken):
            with open(os.path.join(place, "otchet.pdf"), "rb") as f:
                self.assertEqual(f.read(), earlier, place)

    def test_help(self):
        code, out, err = run("report", "--help", cwd=self.dir)
        self.assertEqual((code, err), (0, ""))
        self.assertIn("report [DIR] [-o FILE] [--student NAME]", out)


if __name__ == "__main__":
    unittest.main(verbosity=2)
