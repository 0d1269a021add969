#include "rt/number_text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>

namespace matgame {

namespace {

constexpr int kSignificantDigits = 15;
constexpr std::uint64_t kPow10[20] = {1ULL,
                                      10ULL,
                                      100ULL,
                                      1000ULL,
                                      10000ULL,
                                      100000ULL,
                                      1000000ULL,
                                      10000000ULL,
                                      100000000ULL,
                                      1000000000ULL,
                                      10000000000ULL,
                                      100000000000ULL,
                                      1000000000000ULL,
                                      10000000000000ULL,
                                      100000000000000ULL,
                                      1000000000000000ULL,
                                      10000000000000000ULL,
                                      100000000000000000ULL,
                                      1000000000000000000ULL,
                                      10000000000000000000ULL};
constexpr std::uint64_t kLowest15 = kPow10[kSignificantDigits - 1];
constexpr std::uint64_t kBeyond15 = kPow10[kSignificantDigits];

__extension__ typedef unsigned __int128 Uint128;

// A finite nonzero magnitude as its 15 significant decimal digits, rounded
// to nearest with ties to even as printf does, and the power of ten of the
// first digit: value = digits * 10^(exponent - 14).
struct DecimalDigits {
  std::uint64_t digits = 0;  // kLowest15 <= digits < kBeyond15
  int exponent = 0;
};

// A whole number from 2^63 to 2^64 as its bits. Less 2^63 it is a whole
// number a signed conversion takes as it stands, so the conversion need not
// switch the processor to truncation and back, as a cast does.
std::uint64_t WholeBits(long double whole) {
  const long double low = whole - 0x1p63L;  // exact
#if defined(__x86_64__) || defined(__i386__)
  long long bits;
  asm("fistpll %0" : "=m"(bits) : "t"(low) : "st");
#else
  const auto bits = static_cast<long long>(low);
#endif
  return static_cast<std::uint64_t>(bits) | (std::uint64_t{1} << 63);
}

// A normal magnitude as significand * 2^-shift, the significand's top bit
// set.
struct Split {
  std::uint64_t significand;
  int shift;
};

Split SplitMagnitude(long double magnitude) {
  // The binade and the 64 significand bits without reading the extended
  // real's bytes in memory, which stalls the processor: the binade from the
  // value as a double (one too high when the double rounded up into the
  // next), then the value scaled by a power of two to a whole number.
  int binary_exponent =
      static_cast<int>(
          std::bit_cast<std::uint64_t>(static_cast<double>(magnitude)) >> 52) -
      1023;
  auto scaled_by = [](int e) {
    return static_cast<long double>(
        std::bit_cast<double>(static_cast<std::uint64_t>(1023 + 63 - e) << 52));
  };
  long double whole = magnitude * scaled_by(binary_exponent);
  if (whole < 0x1p63L)
    whole = magnitude * scaled_by(--binary_exponent);
  return {WholeBits(whole), 63 - binary_exponent};
}

// The digits by exact integer work: the significand times a power of ten,
// shifted by the binary exponent. Covers 2^-17 <= magnitude < 2^49, where
// every product fits in 128 bits: all the program's usual numbers.
bool ExactDecimal(long double magnitude, DecimalDigits& out) {
  if (!(magnitude >= 0x1p-17L && magnitude < 0x1p49L))
    return false;
  const Split split = SplitMagnitude(magnitude);
  const std::uint64_t significand = split.significand;
  const int shift = split.shift;
  const int binary_exponent = 63 - shift;
  // floor(binary_exponent * log10 2) is the decimal exponent or one below it.
  const int estimate = (binary_exponent * 78913) >> 18;
  for (int exponent = estimate; exponent <= estimate + 1; ++exponent) {
    const int scale = kSignificantDigits - 1 - exponent;
    if (scale < 0 || scale > 19)
      return false;
    const Uint128 product = static_cast<Uint128>(significand) * kPow10[scale];
    auto digits = static_cast<std::uint64_t>(product >> shift);
    if (digits >= kBeyond15)
      continue;
    const Uint128 rest = product & ((static_cast<Uint128>(1) << shift) - 1);
    const Uint128 half = static_cast<Uint128>(1) << (shift - 1);
    if (rest > half || (rest == half && (digits & 1) != 0))
      ++digits;
    out.digits = digits;
    out.exponent = exponent;
    if (digits == kBeyond15) {
      out.digits = kLowest15;
      ++out.exponent;
    }
    return true;
  }
  return false;
}

DecimalDigits ToDecimal(long double magnitude) {
  DecimalDigits out;
  if (ExactDecimal(magnitude, out))
    return out;
  char text[64];
  std::snprintf(text, sizeof text, "%.*Le", kSignificantDigits - 1, magnitude);
  // Only the digits and the exponent are taken, so the locale's decimal
  // point does not matter.
  const char* p = text;
  for (; *p != '\0' && *p != 'e'; ++p) {
    if (*p >= '0' && *p <= '9')
      out.digits = out.digits * 10 + static_cast<std::uint64_t>(*p - '0');
  }
  if (*p == 'e')
    out.exponent = std::atoi(p + 1);
  return out;
}

std::string DigitText(std::uint64_t n) {
  char text[24];
  const auto end = std::to_chars(text, text + sizeof text, n).ptr;
  return std::string(text, end);
}

// Adds one to a string of decimal digits; true when it carried out of the
// first digit (the string is then all zeros).
bool IncrementDigits(std::string& digits) {
  for (std::size_t i = digits.size(); i-- > 0;) {
    if (digits[i] == '9') {
      digits[i] = '0';
    } else {
      ++digits[i];
      return false;
    }
  }
  return true;
}

std::string PadLeft(std::string text, int width) {
  if (width > 0 && text.size() < static_cast<std::size_t>(width))
    text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
  return text;
}

std::string NonFinite(long double value) {
  if (std::isnan(value))
    return "NAN";
  return value < 0 ? "-INF" : "INF";
}

// The rule itself: the 15 significant digits, then the places. Any finite
// value; `decimals` at least 0.
void AppendFixedByDecimal(std::string& out,
                          long double value,
                          int width,
                          int decimals) {
  const auto places = static_cast<std::size_t>(decimals);
  const long double magnitude = std::fabs(value);
  // The magnitude times 10^decimals, rounded half away from zero: `scaled`
  // followed by `zeros` zeros (0 for zero).
  std::uint64_t scaled = 0;
  std::size_t zeros = 0;
  // Far below half a unit of the last place the digits cannot matter.
  static constexpr long double kNegligible[] = {1e-2L, 1e-3L, 1e-4L, 1e-5L,
                                                1e-6L, 1e-7L, 1e-8L};
  const bool negligible =
      places < std::size(kNegligible) && magnitude < kNegligible[places];
  if (magnitude != 0 && !negligible) {
    const DecimalDigits d = ToDecimal(magnitude);
    // Digits of d that lie before the point once scaled by 10^decimals.
    const long kept = static_cast<long>(d.exponent) + 1 + decimals;
    if (kept >= kSignificantDigits) {
      scaled = d.digits;
      zeros = static_cast<std::size_t>(kept - kSignificantDigits);
    } else if (kept >= 0) {
      const std::uint64_t unit =
          kPow10[static_cast<std::size_t>(kSignificantDigits - kept)];
      scaled = d.digits / unit;
      if (d.digits % unit >= unit / 2)
        ++scaled;
    }
  }
  char digits[24];
  std::size_t length = 0;
  if (scaled != 0)
    length = static_cast<std::size_t>(
        std::to_chars(digits, digits + sizeof digits, scaled).ptr - digits);
  const std::size_t all = length + zeros;  // digits without leading zeros
  const bool minus = std::signbit(value) && scaled != 0;
  // Sign, at least one digit before the point, the point and the places.
  const std::size_t shown =
      (minus ? 1 : 0) + std::max(all, places + 1) + (places > 0 ? 1 : 0);
  if (width > 0 && shown < static_cast<std::size_t>(width))
    out.append(static_cast<std::size_t>(width) - shown, ' ');
  if (minus)
    out.push_back('-');
  // The digits with zeros before them up to `total`, the point before the
  // last `places`.
  const std::size_t total = std::max(all, places + 1);
  const std::size_t lead = total - all;
  for (std::size_t k = 0; k < total; ++k) {
    if (places > 0 && k == total - places)
      out.push_back('.');
    const bool given = k >= lead && k - lead < length;
    out.push_back(given ? digits[k - lead] : '0');
  }
}

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536"
    "37383940414243444546474849505152535455565758596061626364656667686970717273"
    "7475767778798081828384858687888990919293949596979899";

// Writes the last `places` digits of n and the point before `first`, leaves
// the whole part in n. The two parts' digits are independent work.
template <int places>
char* TakePlaces(char* first, std::uint64_t& n) {
  constexpr std::uint64_t unit = kPow10[places];
  std::uint64_t fraction = n % unit;
  n /= unit;
  for (int k = 0; k < places / 2; ++k, fraction /= 100) {
    first -= 2;
    std::memcpy(first, &kDigitPairs[2 * (fraction % 100)], 2);
  }
  if (places % 2 != 0)
    *--first = static_cast<char>('0' + fraction);
  *--first = '.';
  return first;
}

// The usual case in one multiply: a value of at most 8 places whose text
// comes straight from its exact binary value. The 15 significant digits the
// rule rounds to first move a value by less than 2^-46 of itself, so they
// change the result only beside a half unit of the last place; there, and
// for a result beyond 13 digits, false (the rule's own path then decides).
// Else `scaled` is the magnitude times 10^decimals, rounded. Inline in its
// callers, as the two below: the value stays in a register.
[[gnu::always_inline]] inline bool ScaledFromBinary(long double value,
                                                    int decimals,
                                                    std::uint64_t& scaled) {
  const long double magnitude = std::fabs(value);
  if (!(decimals <= 8 && magnitude < 0x1p46L))
    return false;
  scaled = 0;
  if (magnitude < 0x1p-40L)  // far under half of 10^-8
    return true;
  // A value a double holds (every 48-bit real) is taken apart from the
  // double's bits.
  const double near = static_cast<double>(magnitude);
  Split split;
  if (near == magnitude) {
    const auto bits = std::bit_cast<std::uint64_t>(near);
    split.significand =
        (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
    split.shift = 1075 - static_cast<int>(bits >> 52);
  } else {
    split = SplitMagnitude(magnitude);
  }
  // A 48-bit real's significand has 13 zero bits below its 40 in a
  // double's: without them, up to 6 places, all of it fits 64 bits.
  constexpr std::uint64_t kBelow40 = (std::uint64_t{1} << 13) - 1;
  if (near == magnitude && (split.significand & kBelow40) == 0 &&
      decimals <= 6 && split.shift > 13 && split.shift < 13 + 64) {
    const std::uint64_t product =
        (split.significand >> 13) * kPow10[static_cast<std::size_t>(decimals)];
    const int shift = split.shift - 13;
    const std::uint64_t one = std::uint64_t{1} << shift;
    const std::uint64_t rest = product & (one - 1);
    const std::uint64_t half = one >> 1;
    const std::uint64_t beside = rest > half ? rest - half : half - rest;
    if (beside <= (product >> 46) + 1)
      return false;
    scaled = (product >> shift) + (rest > half ? 1 : 0);
    return scaled < kPow10[13];
  }
  const Uint128 product = static_cast<Uint128>(split.significand) *
                          kPow10[static_cast<std::size_t>(decimals)];
  const Uint128 one = static_cast<Uint128>(1) << split.shift;
  const Uint128 rest = product & (one - 1);
  const Uint128 half = one >> 1;
  const Uint128 beside = rest > half ? rest - half : half - rest;
  if (beside <= (product >> 46) + 1)
    return false;
  scaled = static_cast<std::uint64_t>(product >> split.shift) +
           (rest > half ? 1 : 0);
  return scaled < kPow10[13];
}

// The digits of `scaled` with the point before the last `decimals` (at
// least one digit before it) and the sign, written from the right to just
// before `end`; where they begin.
[[gnu::always_inline]] inline char* WriteDigitsBefore(char* end,
                                                      std::uint64_t scaled,
                                                      int decimals,
                                                      bool minus) {
  char* first = end;
  std::uint64_t n = scaled;
  switch (decimals) {
    case 1:
      first = TakePlaces<1>(first, n);
      break;
    case 2:
      first = TakePlaces<2>(first, n);
      break;
    case 3:
      first = TakePlaces<3>(first, n);
      break;
    case 4:
      first = TakePlaces<4>(first, n);
      break;
    case 5:
      first = TakePlaces<5>(first, n);
      break;
    case 6:
      first = TakePlaces<6>(first, n);
      break;
    case 7:
      first = TakePlaces<7>(first, n);
      break;
    case 8:
      first = TakePlaces<8>(first, n);
      break;
    default:
      break;
  }
  for (; n >= 100; n /= 100) {
    first -= 2;
    std::memcpy(first, &kDigitPairs[2 * (n % 100)], 2);
  }
  if (n >= 10) {
    first -= 2;
    std::memcpy(first, &kDigitPairs[2 * n], 2);
  } else {
    *--first = static_cast<char>('0' + n);
  }
  if (minus)
    *--first = '-';
  return first;
}

// Writes `blanks` blanks and the text in `width` just before `end`, which
// has 40 chars of room before it; where they begin, or nullptr where the
// usual case does not hold or more than 16 blanks are asked for.
[[gnu::always_inline]] inline char* WriteFixedBefore(char* end,
                                                     long double value,
                                                     int blanks,
                                                     int width,
                                                     int decimals) {
  std::uint64_t scaled;
  if (!ScaledFromBinary(value, decimals, scaled))
    return nullptr;
  char* const first =
      WriteDigitsBefore(end, scaled, decimals, value < 0 && scaled != 0);
  const auto shown = static_cast<int>(end - first);
  const int padding = blanks + (width > shown ? width - shown : 0);
  if (padding > 16)
    return nullptr;
  std::memcpy(first - 16, "                ", 16);
  return first - padding;
}

// The digits of n, at least one.
int DigitCount(std::uint64_t n) {
  const int guess = (static_cast<int>(std::bit_width(n)) * 1233) >> 12;
  return guess + (n >= kPow10[guess] ? 1 : 0);
}

// The same at `out`, which has 48 chars of room: the end, or nullptr. The
// text goes straight to its place (where it fits its width, the end is
// known before the digits).
[[gnu::always_inline]] inline char* WriteFixedAt(char* out,
                                                 long double value,
                                                 int blanks,
                                                 int width,
                                                 int decimals) {
  std::uint64_t scaled;
  if (blanks + width > 32 || !ScaledFromBinary(value, decimals, scaled))
    return nullptr;
  const bool minus = value < 0 && scaled != 0;
  // The digits the width leaves room for.
  const int room = width - (decimals > 0 ? 1 : 0) - (minus ? 1 : 0);
  int length = width;
  if (!(room > decimals && room <= 19 && scaled < kPow10[room])) {
    const int shown = (minus ? 1 : 0) +
                      std::max(DigitCount(scaled), decimals + 1) +
                      (decimals > 0 ? 1 : 0);
    length = std::max(width, shown);
  }
  std::memcpy(out, "                                ", 32);
  char* const end = out + blanks + length;
  WriteDigitsBefore(end, scaled, decimals, minus);
  return end;
}

// The rule's path into a string, for what the usual case leaves.
void AppendFixedOtherwise(std::string& out,
                          long double value,
                          int width,
                          int decimals) {
  if (!std::isfinite(value)) {
    out += PadLeft(NonFinite(value), width);
    return;
  }
  AppendFixedByDecimal(out, value, width, decimals);
}

}  // namespace

void AppendFixed(std::string& out, long double value, int width, int decimals) {
  if (decimals < 0)
    decimals = 0;
  char text[64];
  char* const end = text + sizeof text;
  if (const char* first = WriteFixedBefore(end, value, 0, width, decimals)) {
    out.append(first, static_cast<std::size_t>(end - first));
    return;
  }
  AppendFixedOtherwise(out, value, width, decimals);
}

void AppendFixedCells(std::string& out,
                      const long double* values,
                      int count,
                      int blanks,
                      int width,
                      int decimals) {
  if (decimals < 0)
    decimals = 0;
  blanks = std::max(blanks, 0);
  // The cells in one buffer, appended at once, each written in its place;
  // a zero cell (a tableau is half zeros) copied from its text made once.
  char zero[48];
  char* const zero_end = WriteFixedAt(zero, 0, blanks, width, decimals);
  const auto zero_length = zero_end - zero;
  char text[1024];
  char* p = text;
  for (int k = 0; k < count; ++k) {
    if (p + 48 > text + sizeof text) {
      out.append(text, static_cast<std::size_t>(p - text));
      p = text;
    }
    if (values[k] == 0 && zero_end != nullptr) {
      std::memcpy(p, zero, sizeof zero);
      p += zero_length;
      continue;
    }
    if (char* end = WriteFixedAt(p, values[k], blanks, width, decimals)) {
      p = end;
      continue;
    }
    out.append(text, static_cast<std::size_t>(p - text));
    p = text;
    out.append(static_cast<std::size_t>(blanks), ' ');
    AppendFixedOtherwise(out, values[k], width, decimals);
  }
  out.append(text, static_cast<std::size_t>(p - text));
}

std::string FormatFixed(long double value, int width, int decimals) {
  std::string out;
  AppendFixed(out, value, width, decimals);
  return out;
}

std::string FormatFloating(long double value, int width) {
  if (width < 10)
    width = 10;
  if (!std::isfinite(value))
    return PadLeft(NonFinite(value), width);
  const auto significant = static_cast<std::size_t>(width - 8);
  std::string digits;
  int exponent = 0;
  if (value == 0) {
    digits.assign(significant, '0');
  } else {
    const DecimalDigits d = ToDecimal(std::fabs(value));
    exponent = d.exponent;
    const std::string all = DigitText(d.digits);
    if (significant >= all.size()) {
      digits = all + std::string(significant - all.size(), '0');
    } else {
      digits = all.substr(0, significant);
      if (all[significant] >= '5' && IncrementDigits(digits)) {
        digits[0] = '1';  // 9.96 at two digits: 10.0 is 1.0E+0001
        ++exponent;
      }
    }
  }
  std::string out;
  out.push_back(value < 0 ? '-' : ' ');
  out.push_back(digits[0]);
  out.push_back('.');
  out.append(digits, 1, std::string::npos);
  out.push_back('E');
  out.push_back(exponent < 0 ? '-' : '+');
  char exp_text[16];
  std::snprintf(exp_text, sizeof exp_text, "%04d", std::abs(exponent));
  out.append(exp_text);
  return out;
}

std::string FormatCompact(long double value, int decimals) {
  std::string text = FormatFixed(value, 0, decimals);
  if (text.find('.') != std::string::npos) {
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.')
      text.pop_back();
  }
  return text;
}

}  // namespace matgame
