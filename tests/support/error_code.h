// The number of the run-time error an action raises, for tests that expect
// one: 0 when it raises none; and its reason, as the box shows it (UTF-8).
#pragma once

#include <functional>
#include <string>

#include "rt/cp866.h"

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

inline std::string ErrorReasonOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const RunError& error) {
    return Cp866ToUtf8(error.reason());
  }
  return "(no error)";
}

}  // namespace matgame::testing
