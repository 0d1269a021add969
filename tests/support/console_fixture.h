// A headless console for screen tests: script keys into `backend`, run an
// action on `console`, then look at cells of `screen()`.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "kit/console.h"
#include "kit/headless/headless_backend.h"
#include "kit/keys.h"

namespace matgame::testing {

// A back end that keeps the screen shown when the splash's three seconds
// begin, before the program reads any key.
struct SplashRecordingBackend : HeadlessBackend {
  void Pause(int ms) override {
    if (ms == 3000)
      splash = shown();
    HeadlessBackend::Pause(ms);
  }
  Screen splash;
};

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
  // The screen as the user saw it at the last wait for a key.
  std::string Shown(int x, int y, int length) {
    return TextAt(backend.shown(), x, y, length);
  }
  std::string ShownAttrs(int x, int y, int length) {
    return AttributesAt(backend.shown(), x, y, length);
  }
  // Scripts the choice of item `item` (from 1) in a chooser: Down, Enter.
  void Choose(int item) {
    for (int k = 1; k < item; ++k)
      backend.PressExtended(kScanDown);
    backend.Type("\r");
  }

  HeadlessBackend backend;
  Console console{backend};
};

}  // namespace matgame::testing
