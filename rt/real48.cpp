#include "rt/real48.h"

#include <cmath>
#include <cstdint>

#include "rt/extended_real.h"
#include "rt/run_error.h"

namespace matgame {

namespace {

constexpr long double kSmallest = 0x1p-128L;
constexpr long double kTooLarge = 0x1p127L;
constexpr int kDroppedBits = 64 - 40;
constexpr std::uint64_t kDroppedMask = (std::uint64_t{1} << kDroppedBits) - 1;
constexpr std::uint64_t kHalf = std::uint64_t{1} << (kDroppedBits - 1);
constexpr std::uint64_t kKeptUnit = std::uint64_t{1} << kDroppedBits;

[[noreturn]] void Overflow() {
  ThrowRunError(kFloatingPointOverflow, "ToReal48");
}

}  // namespace

long double ToReal48(long double x) {
  const long double magnitude = std::fabs(x);
  if (!(magnitude < kTooLarge))  // NaN and the infinities too
    Overflow();
  if (magnitude < kSmallest)
    return 0.0L;  // also drops the sign of -0
  // Every value left is normal, so the top significand bit is set; the 24
  // bits below the 40 kept ones are rounded off, ties to even.
  ExtendedParts bits = SplitExtended(x);
  std::uint64_t& significand = bits.significand;
  const std::uint64_t dropped = significand & kDroppedMask;
  significand &= ~kDroppedMask;
  if (dropped > kHalf || (dropped == kHalf && (significand & kKeptUnit))) {
    significand += kKeptUnit;
    if (significand == 0) {  // carried out of the top: the next power of 2
      significand = std::uint64_t{1} << 63;
      ++bits.sign_exponent;
    }
  }
  const long double rounded = JoinExtended(bits);
  if (std::fabs(rounded) >= kTooLarge)
    Overflow();
  return rounded;
}

}  // namespace matgame
