// Parameterised tests with readable names: a case's text made a test name,
// and a case printed by its text rather than as a dump of its bytes.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>

namespace matgame::testing {

// ASCII letters and digits kept, every run of other bytes one "_", and the
// case's index after it, so that names stay unique.
inline std::string TestNameOf(std::string_view text, std::size_t index) {
  std::string name;
  for (char c : text) {
    const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                      (c >= '0' && c <= '9');
    if (kept)
      name += c;
    else if (!name.empty() && name.back() != '_')
      name += '_';
  }
  if (!name.empty() && name.back() != '_')
    name += '_';
  return name + std::to_string(index);
}

// The name generator of a suite whose cases carry their text in `Field`
// (text or a number).
template <auto Field>
struct NameFrom {
  template <class Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    const auto& value = info.param.*Field;
    if constexpr (std::is_arithmetic_v<std::remove_cvref_t<decltype(value)>>)
      return TestNameOf(std::to_string(value), info.index);
    else
      return TestNameOf(value, info.index);
  }
};

}  // namespace matgame::testing
