// The fields of x86's 80-bit extended real, for the number routines that
// work on its bits: a 64-bit significand with its leading 1 explicit, then
// the sign bit and the 15-bit exponent (bias 16383).
#pragma once

#include <cstdint>
#include <cstring>
#include <limits>

namespace matgame {

static_assert(std::numeric_limits<long double>::digits == 64 &&
                  std::numeric_limits<long double>::max_exponent == 16384,
              "long double must be the 80-bit extended real");

struct ExtendedParts {
  std::uint64_t significand = 0;
  std::uint16_t sign_exponent = 0;  // sign bit 15, exponent bits 0..14
};

inline ExtendedParts SplitExtended(long double x) {
  ExtendedParts parts;
  std::memcpy(&parts.significand, &x, sizeof parts.significand);
  std::memcpy(&parts.sign_exponent, reinterpret_cast<const char*>(&x) + 8,
              sizeof parts.sign_exponent);
  return parts;
}

inline long double JoinExtended(const ExtendedParts& parts) {
  long double x = 0.0L;
  std::memcpy(&x, &parts.significand, sizeof parts.significand);
  std::memcpy(reinterpret_cast<char*>(&x) + 8, &parts.sign_exponent,
              sizeof parts.sign_exponent);
  return x;
}

}  // namespace matgame
