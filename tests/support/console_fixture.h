// A headless console for screen tests: script keys into `backend`, run an
// action on `console`, then look at cells of `screen()`.
#pragma once

#include <gtest/gtest.h>

#include "kit/console.h"
#include "kit/headless/headless_backend.h"

namespace matgame::testing {

class ConsoleTest : public ::testing::Test {
 protected:
  Screen& screen() { return console.screen(); }
  std::string Text(int x, int y, int length) {
    return TextAt(console.screen(), x, y, length);
  }
  std::string Attrs(int x, int y, int length) {
    return AttributesAt(console.screen(), x, y, length);
  }
  // Attribute of one cell.
  int Attr(int x, int y) { return console.screen().At(x, y).attr; }

  HeadlessBackend backend;
  Console console{backend};
};

}  // namespace matgame::testing
