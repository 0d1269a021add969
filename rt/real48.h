// The old 48-bit real: 40-bit significand (hidden 1 + 39 bits), exponent
// bias 129, magnitudes from 2^-128 to just under 2^127.
#pragma once

namespace matgame {

// Rounds to the nearest 48-bit real (ties to even). A magnitude below 2^-128
// gives 0; one that rounds to 2^127 or above (or is not finite) stops the
// program with run-time error 205.
long double ToReal48(long double x);

}  // namespace matgame
