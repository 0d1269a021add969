// The README's picture of the screen is the program's own: the main menu
// with "Методы" pulled down, as the headless back end shows it. After a
// change of the screen, refresh the picture on purpose with
//   MATGAME_UPDATE_README=1 build-test/tests/app/test_readme_screen
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/main_menu.h"
#include "kit/headless/headless_backend.h"
#include "kit/keys.h"

namespace matgame {
namespace {

// The opening fence and its line break belong to the marker, so kBegin.size() past the match is
// the first character of the picture itself.
constexpr std::string_view kBegin = "<!-- screen: the main menu -->\n```text\n";
constexpr std::string_view kEnd = "```\n";

// The keys run out with the menu pulled down; the exception ends the program at that wait, and
// backend.shown() still holds the screen.
std::string ProgramPicture() {
  HeadlessBackend backend;
  Console console(backend);
  backend.PressExtended(kScanRight);
  backend.PressExtended(kScanRight);
  backend.Type("\r");
  EXPECT_THROW(RunMainProgram(console, MainMenuItems()), ScriptExhausted);
  std::string picture;
  for (std::string row : ScreenText(backend.shown())) {
    // For a row of blanks find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole row
    // is erased and only its line break stays.
    row.erase(row.find_last_not_of(' ') + 1);
    picture += row + "\n";
  }
  return picture;
}

TEST(ReadmeScreenTest, PictureIsTheProgramsScreen) {
  const char* source = std::getenv("MATGAME_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  const std::string path = std::string(source) + "/README.md";
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in) << path;
  std::stringstream buffer;
  buffer << in.rdbuf();
  std::string readme = buffer.str();
  const std::size_t begin = readme.find(kBegin);
  ASSERT_NE(begin, std::string::npos) << "no " << kBegin << "in README.md";
  const std::size_t from = begin + kBegin.size();
  // The search starts past the marker, so code blocks earlier in the README cannot supply the
  // closing fence.
  const std::size_t to = readme.find(kEnd, from);
  ASSERT_NE(to, std::string::npos);

  const std::string picture = ProgramPicture();
  EXPECT_EQ(std::count(picture.begin(), picture.end(), '\n'), 25);
  EXPECT_NE(picture.find("Симплекс"), std::string::npos) << picture;
  // An equal picture returns before the variable is looked at, so an update run leaves a current
  // README unwritten.
  if (readme.compare(from, to - from, picture) == 0)
    return;
  if (std::getenv("MATGAME_UPDATE_README") != nullptr) {
    readme.replace(from, to - from, picture);
    std::ofstream(path, std::ios::binary) << readme;
    return;
  }
  ADD_FAILURE() << "README.md's picture differs from the screen; the screen "
                   "now (MATGAME_UPDATE_README=1 writes it):\n"
                << picture;
}

}  // namespace
}  // namespace matgame
