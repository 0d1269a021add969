// Comparing protocols: exact CP866 bytes with CR LF, shown as readable
// UTF-8 lines when they differ.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "rt/cp866.h"

namespace matgame::testing {

// The lines of a file as UTF-8, each with its end made visible.
inline std::vector<std::string> ProtocolLines(std::string_view bytes) {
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

#define EXPECT_SAME_PROTOCOL(actual, expected)                     \
  do {                                                             \
    const std::string actual_bytes_ = (actual);                    \
    const std::string expected_bytes_ = (expected);                \
    EXPECT_EQ(::matgame::testing::ProtocolLines(actual_bytes_),    \
              ::matgame::testing::ProtocolLines(expected_bytes_)); \
    EXPECT_EQ(actual_bytes_, expected_bytes_) << "exact bytes";    \
  } while (false)

}  // namespace matgame::testing
