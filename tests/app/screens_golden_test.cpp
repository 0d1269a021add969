// Every screen of the program as the student sees it, text and colours,
// each compared whole with its golden files under tests/app/golden/screens/.
// The program runs from its start on a key script in a folder of its own;
// the screen is the one shown when the script runs out. After a deliberate
// change of a screen: MATGAME_UPDATE_GOLDEN=1 ctest -R Screens, then read
// the diff of tests/app/golden/ before committing it.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/main_menu.h"
#include "kit/headless/headless_backend.h"
#include "kit/keys.h"
#include "rt/cp866.h"
#include "tests/support/console_fixture.h"
#include "tests/support/golden.h"
#include "tests/support/temp_dir.h"

namespace matgame {
namespace {

using testing::WriteBytes;

// Keys by name: Right(2).Down().Enter().Type("2\r").
struct Script {
  std::vector<KeyPress> keys;
  Script& Scan(std::uint8_t scan, int times) {
    for (int i = 0; i < times; ++i)
      keys.push_back(Extended(scan));
    return *this;
  }
  Script& Right(int times = 1) { return Scan(kScanRight, times); }
  Script& Down(int times = 1) { return Scan(kScanDown, times); }
  Script& End() { return Scan(kScanEnd, 1); }
  Script& Enter() { return Type("\r"); }
  Script& Type(std::string_view utf8) {
    for (char c : Utf8ToCp866(utf8))
      keys.push_back(Char(static_cast<std::uint8_t>(c)));
    return *this;
  }
};

Script Keys() {
  return {};
}
// The menu item of a submenu: the bar item `bar` steps right, then `item`.
Script MenuItem(int bar, int item) {
  Script s;
  s.Right(bar).Down(item).Enter();
  return s;
}

const std::string kGame3x3 =
    " 0  3  0  3 \r\n   3.000    1.000    4.000 \r\n"
    "   1.000    5.000    9.000 \r\n   2.000    6.000    5.000 \r\n";
const std::string kGame2x2 =
    " 0  2  0  2 \r\n   3.000   -1.000 \r\n  -2.000    1.000 \r\n";

std::string NumberedLines(const char* word, int count, int width) {
  std::string bytes;
  for (int i = 1; i <= count; ++i) {
    std::string line = Utf8ToCp866(word) + " " + std::to_string(i);
    while (static_cast<int>(line.size()) < width)
      line += static_cast<char>('a' + line.size() % 26);
    bytes += line + "\r\n";
  }
  return bytes;
}

struct ScreenCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> files;
  Script keys;
};

std::vector<ScreenCase> Cases() {
  const std::pair<std::string, std::string> matrix{"Dannie.txt", kGame3x3};
  const std::pair<std::string, std::string> two{"Dannie.txt", kGame2x2};
  return {
      {"menu_bar", {}, Keys()},
      {"menu_entry", {}, Keys().Down()},
      {"menu_methods", {}, Keys().Right(2).Down()},
      {"menu_results", {}, Keys().Right(3).Down()},
      {"menu_help", {}, Keys().Right(4).Down()},
      {"menu_report", {}, Keys().Right(5).Down()},
      {"enter_matrix_counts", {}, MenuItem(0, 1)},
      {"enter_matrix_confirm", {}, MenuItem(0, 1).Type("2\r3\r")},
      {"enter_matrix_elements", {}, MenuItem(0, 1).Type("2\r3\rY1\r2\r")},
      {"enter_formula", {}, MenuItem(0, 2)},
      {"data_source_chooser", {matrix}, Keys().Right().Enter()},
      {"no_data_file", {}, Keys().Right().Enter().Enter()},
      {"reduce_start_notice", {matrix}, Keys().Right().Enter().Enter()},
      {"reduce_result", {matrix}, Keys().Right().Enter().Enter().Type(" ")},
      {"reduce_already_minimal", {two}, Keys().Right().Enter().Enter()},
      {"analytic_result", {two}, MenuItem(2, 1).Enter()},
      {"iterative_mode", {two}, MenuItem(2, 2).Enter()},
      {"iterative_result", {two}, MenuItem(2, 2).Enter().Type("q10\rY")},
      {"iterative_result_accuracy",
       {two},
       MenuItem(2, 2).Enter().Type("y0.05\rY")},
      {"simplex_result", {two}, MenuItem(2, 3).Enter()},
      {"graphical_result",
       {{"Dannie.txt", " 0  2  0  3 \r\n 1 4 2 \r\n 5 0 3 \r\n"}},
       MenuItem(2, 4).Enter()},
      {"graphical_refused", {matrix}, MenuItem(2, 4).Enter()},
      {"run_time_error",
       {{"Dannie.txt", " 0  2  0  2 \r\n 1 x 3 4 "}},
       MenuItem(2, 3).Enter()},
      {"viewer_text",
       {{"2x2.txt", NumberedLines("Строка", 30, 40)}},
       MenuItem(3, 1)},
      {"viewer_wide",
       {{"simpl.txt", NumberedLines("Строка", 30, 200)}},
       MenuItem(3, 3)},
      {"iterative_results_chooser", {}, MenuItem(3, 2)},
      {"missing_file", {}, MenuItem(3, 1)},
      {"help_viewer",
       {{"d4.txt", NumberedLines("Помощь", 25, 60)}},
       MenuItem(4, 1)},
      {"title_page_name", {}, MenuItem(5, 1)},
      {"print_main_part_question",
       {{"d3.txt", NumberedLines("Текст", 3, 20)}},
       MenuItem(5, 2)},
      {"print_results_chooser", {}, MenuItem(5, 3)},
      {"pdf_report_student", {}, MenuItem(5, 4)},
  };
}

TEST(Screens, MatchTheirGoldenFiles) {
  for (const ScreenCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    testing::TempDir dir;
    for (const auto& [name, bytes] : c.files)
      WriteBytes(name, bytes);
    HeadlessBackend backend;
    Console console(backend);
    for (KeyPress key : c.keys.keys)
      backend.Press(key);
    EXPECT_THROW(RunMainProgram(console, MainMenuItems()), ScriptExhausted)
        << "the script must end at the screen, not leave the program";
    testing::ExpectGoldenScreen(
        std::string("tests/app/golden/screens/") + c.name, backend.shown());
  }
}

// The splash is shown during its three seconds, before any key is read.
TEST(Screens, SplashMatchesItsGoldenFiles) {
  testing::SplashRecordingBackend backend;
  Console console(backend);
  EXPECT_THROW(RunMainProgram(console, MainMenuItems()), ScriptExhausted);
  testing::ExpectGoldenScreen("tests/app/golden/screens/splash",
                              backend.splash);
}

}  // namespace
}  // namespace matgame
