// Whole-file comparison of a written file: exact CP866 bytes with CR LF, shown
// as UTF-8 lines when they differ.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "rt/cp866.h"

namespace matgame::testing {

// The file the lines make: each line (CP866) followed by CR LF.
inline std::string FileOf(std::initializer_list<std::string_view> lines) {
  std::string bytes;
  for (std::string_view line : lines) {
    bytes += line;
    bytes += "\r\n";
  }
  return bytes;
}

inline std::string FileOf(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines)
    bytes += line + "\r\n";
  return bytes;
}

// A file's lines as UTF-8, each with a visible end ("<CRLF>" or "<no end>").
inline std::vector<std::string> ReadableLines(std::string_view bytes) {
  std::vector<std::string> lines;
  while (!bytes.empty()) {
    const std::size_t end = bytes.find("\r\n");
    if (end == std::string_view::npos) {
      lines.push_back(Cp866ToUtf8(bytes) + "<no end>");
      break;
    }
    lines.push_back(Cp866ToUtf8(bytes.substr(0, end)) + "<CRLF>");
    bytes.remove_prefix(end + 2);
  }
  return lines;
}

#define EXPECT_FILE_BYTES(actual, expected)                        \
  do {                                                             \
    const std::string actual_bytes_ = (actual);                    \
    const std::string expected_bytes_ = (expected);                \
    EXPECT_EQ(::matgame::testing::ReadableLines(actual_bytes_),    \
              ::matgame::testing::ReadableLines(expected_bytes_)); \
    EXPECT_EQ(actual_bytes_, expected_bytes_) << "exact bytes";    \
  } while (false)

}  // namespace matgame::testing
