// The old 48-bit real: 40-bit significand (hidden 1 + 39 bits), exponent
// bias 129, magnitudes from 2^-128 to just under 2^127.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

namespace matgame {

namespace real48_detail {

inline constexpr long double kSmallest = 0x1p-128L;
inline constexpr long double kTooLarge = 0x1p127L;
inline constexpr int kDroppedBits = 64 - 40;

// Run-time error 205.
[[noreturn]] void Overflow();

}  // namespace real48_detail

// Rounds to the nearest 48-bit real (ties to even). A magnitude below 2^-128
// gives 0; one that rounds to 2^127 or above (or is not finite) stops the
// program with run-time error 205. Inline: the solvers call it for every
// cell they compute.
inline long double ToReal48(long double x) {
  using namespace real48_detail;
  const long double magnitude = std::fabs(x);
  if (!(magnitude < kTooLarge))  // NaN and the infinities too
    Overflow();
  if (magnitude < kSmallest)
    return 0.0L;  // also drops the sign of -0
  // The binade 2^e of x, read from x as a double: the bits stay in
  // registers or same-sized moves, where taking the extended real apart in
  // memory stalls the processor. A double that rounded up into the next
  // binade gives the same result, since x then rounds to that power of two.
  const auto bits =
      std::bit_cast<std::uint64_t>(static_cast<double>(magnitude));
  const std::uint64_t biased = bits >> 52;
  // c = 1.5 * 2^(e + 24): in x + c the last of the 64 significand bits is
  // worth 2^(e - 39), the last of x's 40 kept bits, so the addition rounds x
  // there, to nearest with ties to even (c is an even multiple of it), and
  // the subtraction is exact.
  const long double c = std::bit_cast<double>(((biased + kDroppedBits) << 52) |
                                              (std::uint64_t{1} << 51));
  const long double rounded = (x + c) - c;
  if (std::fabs(rounded) >= kTooLarge)
    Overflow();
  return rounded;
}

}  // namespace matgame
