// Golden files of the tests: a text compared whole with a file kept in the
// source tree; MATGAME_UPDATE_GOLDEN=1 rewrites the file instead.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "kit/headless/headless_backend.h"
#include "kit/screen.h"

namespace matgame::testing {

// `path` is relative to the source tree (MATGAME_SOURCE_DIR).
inline void ExpectGolden(const std::string& path, const std::string& text) {
  const std::string full = std::string(MATGAME_SOURCE_DIR) + "/" + path;
  if (std::getenv("MATGAME_UPDATE_GOLDEN") != nullptr) {
    std::ofstream(full, std::ios::binary) << text;
    return;
  }
  std::ifstream in(full, std::ios::binary);
  ASSERT_TRUE(in) << "no golden file " << full;
  std::stringstream golden;
  golden << in.rdbuf();
  EXPECT_EQ(text, golden.str()) << "golden " << path;
}

// A whole screen as two golden files, so that a wrong text and a wrong
// colour fail apart: `stem`.text (25 rows of UTF-8) and `stem`.attr (25
// rows of attribute bytes in hex).
inline void ExpectGoldenScreen(const std::string& stem, const Screen& screen) {
  std::string text, attrs;
  for (const std::string& row : ScreenText(screen))
    text += row + "\n";
  for (int y = 1; y <= Screen::kHeight; ++y)
    attrs += AttributesAt(screen, 1, y, Screen::kWidth) + "\n";
  ExpectGolden(stem + ".text", text);
  ExpectGolden(stem + ".attr", attrs);
}

}  // namespace matgame::testing
