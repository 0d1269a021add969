// Golden files of the tests: a text compared whole with a file kept in the
// source tree, a failure listing the lines that differ;
// MATGAME_UPDATE_GOLDEN=1 rewrites the file instead (read the diff before
// committing it).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "kit/headless/headless_backend.h"
#include "kit/screen.h"

namespace matgame::testing {

inline std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

// The lines that differ, numbered from 1, each as the golden one and now.
inline std::string LineDiff(const std::string& golden, const std::string& now) {
  const std::vector<std::string> want = LinesOf(golden);
  const std::vector<std::string> got = LinesOf(now);
  std::string diff;
  for (std::size_t i = 0; i < std::max(want.size(), got.size()); ++i) {
    const std::string w = i < want.size() ? want[i] : "<none>";
    const std::string g = i < got.size() ? got[i] : "<none>";
    if (w != g)
      diff += "line " + std::to_string(i + 1) + "\n  golden: |" + w +
              "|\n  now:    |" + g + "|\n";
  }
  return diff;
}

// `path` is relative to the source tree (MATGAME_SOURCE_DIR).
inline void ExpectGolden(const std::string& path, const std::string& text) {
  const std::filesystem::path full =
      std::filesystem::path(MATGAME_SOURCE_DIR) / path;
  if (std::getenv("MATGAME_UPDATE_GOLDEN") != nullptr) {
    std::filesystem::create_directories(full.parent_path());
    std::ofstream(full, std::ios::binary) << text;
    return;
  }
  std::ifstream in(full, std::ios::binary);
  ASSERT_TRUE(in) << "no golden file " << path
                  << " (MATGAME_UPDATE_GOLDEN=1 writes it)";
  std::stringstream golden;
  golden << in.rdbuf();
  EXPECT_TRUE(golden.str() == text)
      << path << " differs (MATGAME_UPDATE_GOLDEN=1 rewrites it):\n"
      << LineDiff(golden.str(), text);
}

// A whole screen as two golden files, so that a wrong text and a wrong
// colour fail apart: `stem`.text (25 rows of UTF-8) and `stem`.attr (25
// rows of attribute bytes in hex).
inline void ExpectGoldenScreen(const std::string& stem, const Screen& screen) {
  std::string text, attrs;
  for (const std::string& row : ScreenText(screen))
    text += row + "\n";
  for (const std::string& row : ScreenAttributes(screen))
    attrs += row + "\n";
  ExpectGolden(stem + ".text", text);
  ExpectGolden(stem + ".attr", attrs);
}

}  // namespace matgame::testing
