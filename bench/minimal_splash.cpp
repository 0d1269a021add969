// The floor the program's start is measured against: a minimal C++ ncursesw
// program drawing the program's splash screen (the framed box with its
// shadow and four lines on a black screen), then waiting for a key.
#include <curses.h>

#include <clocale>
#include <string>
#include <vector>

namespace {

struct Text {
  int x, y;  // inside the box, from 1
  std::string utf8;
};

}  // namespace

int main() {
  std::setlocale(LC_ALL, "");
  initscr();
  raw();
  noecho();
  keypad(stdscr, TRUE);
  start_color();
  // Blue on light grey, the frame white on light grey, the shadow grey on
  // black, as the splash.
  init_pair(1, COLOR_BLUE, COLOR_WHITE);
  init_pair(2, COLOR_WHITE, COLOR_WHITE);
  init_pair(3, COLOR_WHITE, COLOR_BLACK);
  const int x1 = 11, y1 = 6, x2 = 69, y2 = 17;  // the inside, 1-based
  attrset(COLOR_PAIR(2) | A_BOLD);
  std::string top = "╒", bottom = "╘";
  for (int x = x1; x <= x2; ++x) {
    top += "═";
    bottom += "═";
  }
  top += "╕";
  bottom += "╛";
  mvaddstr(y1 - 2, x1 - 2, top.c_str());
  mvaddstr(y2, x1 - 2, bottom.c_str());
  for (int y = y1; y <= y2; ++y) {
    mvaddstr(y - 1, x1 - 2, "│");
    attrset(COLOR_PAIR(1));
    mvaddstr(y - 1, x1 - 1, std::string(x2 - x1 + 1, ' ').c_str());
    attrset(COLOR_PAIR(2) | A_BOLD);
    mvaddstr(y - 1, x2, "│");
  }
  attrset(COLOR_PAIR(3));
  for (int y = y1; y <= y2 + 1; ++y)
    mvchgat(y - 1, x2 + 1, 2, A_NORMAL, 3, nullptr);
  mvchgat(y2 + 1, x1, x2 - x1 + 3, A_NORMAL, 3, nullptr);
  const std::vector<Text> texts = {{9, 2, "КАФЕДРА ЛОРВЕНТА"},
                                   {20, 4, "Лабораторная работа"},
                                   {14, 7, "По курсу : МОДЕЛИРОВАНИЕ СИСТЕМ"},
                                   {27, 12, "1994"}};
  attrset(COLOR_PAIR(1));
  for (const Text& t : texts)
    mvaddstr(y1 + t.y - 2, x1 + t.x - 2, t.utf8.c_str());
  curs_set(0);
  refresh();
  getch();
  endwin();
  return 0;
}
