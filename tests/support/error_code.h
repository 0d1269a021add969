// The number of the run-time error an action raises, for tests that expect
// one: 0 when it raises none.
#pragma once

#include <functional>

#include "rt/run_error.h"

namespace matgame::testing {

inline int ErrorCodeOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const RunError& error) {
    return error.code();
  }
  return 0;
}

}  // namespace matgame::testing
