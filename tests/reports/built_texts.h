// The texts as the build makes them (CP866, CR LF), for the tests that
// hold what they say against the program.
#pragma once

#include <string>
#include <vector>

#include "tests/support/game_rows.h"
#include "tests/support/temp_dir.h"

namespace matgame::testing {

inline std::string BuiltText(const std::string& name) {
  return ReadBytes(std::string(MATGAME_TEXT_DIR) + "/" + name);
}

inline std::vector<std::string> SplitCrLf(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos)
      end = bytes.size();
    lines.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

}  // namespace matgame::testing
