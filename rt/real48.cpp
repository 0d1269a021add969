#include "rt/real48.h"

#include <cmath>

#include "rt/run_error.h"

namespace matgame {

namespace {

constexpr int kSignificandBits = 40;
const long double kSmallest = std::ldexp(1.0L, -128);
const long double kTooLarge = std::ldexp(1.0L, 127);

}  // namespace

long double ToReal48(long double x) {
  if (!std::isfinite(x))
    ThrowRunError(kFloatingPointOverflow, "ToReal48");
  if (std::fabs(x) < kSmallest)
    return 0.0L;  // also drops the sign of -0
  int exponent = 0;
  long double fraction = std::frexp(x, &exponent);  // 0.5 <= |fraction| < 1
  // Scaled to 40 integer bits the fraction is exact in long double's 64-bit
  // significand; nearbyint rounds ties to even in the default mode.
  long double scaled = std::nearbyint(std::ldexp(fraction, kSignificandBits));
  long double rounded = std::ldexp(scaled, exponent - kSignificandBits);
  if (std::fabs(rounded) >= kTooLarge)
    ThrowRunError(kFloatingPointOverflow, "ToReal48");
  return rounded;
}

}  // namespace matgame
