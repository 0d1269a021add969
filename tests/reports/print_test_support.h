// What the printing tests share: a console whose back end keeps the screen
// as it was at every wait for a key, and a recorder in place of the
// spooler.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "kit/console.h"
#include "kit/headless/headless_backend.h"
#include "tests/reports/recording_printer.h"
#include "tests/support/result_file.h"
#include "tests/support/temp_dir.h"

namespace matgame::testing {

class SnapshotBackend : public HeadlessBackend {
 public:
  KeyPress NextKey() override {
    snapshots.push_back(ScreenText(shown()));
    return HeadlessBackend::NextKey();
  }
  // 25 rows of UTF-8 text per wait.
  std::vector<std::vector<std::string>> snapshots;
};

class PrintTest : public ::testing::Test {
 protected:
  // The text of cells x..x+n-1 of row y (1-based) in a snapshot.
  static std::string Cells(const std::vector<std::string>& rows,
                           int x,
                           int y,
                           int n) {
    std::string out;
    std::size_t pos = 0;
    const std::string& row = rows[static_cast<std::size_t>(y - 1)];
    for (int column = 1; column < x + n && pos < row.size(); ++column) {
      std::size_t next = pos + 1;
      while (next < row.size() && (row[next] & 0xC0) == 0x80)
        ++next;
      if (column >= x)
        out.append(row, pos, next - pos);
      pos = next;
    }
    return out;
  }
  // True when some wait showed `text` at (x, y).
  bool WasShown(std::string_view text, int x, int y) const {
    const int n = static_cast<int>(CountChars(text));
    for (const auto& rows : backend.snapshots)
      if (Cells(rows, x, y, n) == text)
        return true;
    return false;
  }
  // The index of the first wait that showed `text` at (x, y); -1 if none.
  int FirstShown(std::string_view text, int x, int y) const {
    const int n = static_cast<int>(CountChars(text));
    for (std::size_t i = 0; i < backend.snapshots.size(); ++i)
      if (Cells(backend.snapshots[i], x, y, n) == text)
        return static_cast<int>(i);
    return -1;
  }
  // The rows of wait `index`, an index FirstShown gave.
  const auto& Snapshot(int index) const {
    return backend.snapshots.at(static_cast<std::size_t>(index));
  }
  static std::size_t CountChars(std::string_view utf8) {
    std::size_t n = 0;
    for (char c : utf8)
      n += (c & 0xC0) != 0x80;
    return n;
  }
  std::string Text(int x, int y, int n) {
    return TextAt(console.screen(), x, y, n);
  }

  TempDir dir;
  SnapshotBackend backend;
  Console console{backend};
  RecordingPrinter printer;
};

}  // namespace matgame::testing
