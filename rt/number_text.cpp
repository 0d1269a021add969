#include "rt/number_text.h"

#include <locale.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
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

// The digits by exact integer work: the significand times a power of ten,
// shifted by the binary exponent. Covers 2^-17 <= magnitude < 2^49, where
// every product fits in 128 bits: all the program's usual numbers.
bool ExactDecimal(long double magnitude, DecimalDigits& out) {
  if (!(magnitude >= 0x1p-17L && magnitude < 0x1p49L))
    return false;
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
  const auto significand = static_cast<std::uint64_t>(whole);
  // magnitude = significand * 2^-shift, and floor(binary_exponent * log10 2)
  // is the decimal exponent or one below it.
  const int shift = 63 - binary_exponent;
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

const locale_t kCLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

void AppendFixed(std::string& out, long double value, int width, int decimals) {
  if (!std::isfinite(value)) {
    out += PadLeft(NonFinite(value), width);
    return;
  }
  if (decimals < 0)
    decimals = 0;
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

std::optional<NumberToken> SplitNumber(std::string_view token) {
  NumberToken parts;
  std::size_t i = 0;
  const std::size_t n = token.size();
  auto digits_from = [&](std::size_t from) {
    while (i < n && IsDigit(token[i]))
      ++i;
    return token.substr(from, i - from);
  };
  if (i < n && (token[i] == '+' || token[i] == '-'))
    parts.negative = token[i++] == '-';
  parts.whole_digits = digits_from(i);
  if (i < n && token[i] == '.') {
    ++i;
    parts.fraction_digits = digits_from(i);
  }
  if (parts.whole_digits.empty() && parts.fraction_digits.empty())
    return std::nullopt;
  if (i < n && (token[i] == 'e' || token[i] == 'E')) {
    ++i;
    if (i < n && (token[i] == '+' || token[i] == '-'))
      parts.negative_exponent = token[i++] == '-';
    parts.exponent_digits = digits_from(i);
    if (parts.exponent_digits.empty())
      return std::nullopt;
  }
  if (i != n)
    return std::nullopt;
  return parts;
}

bool ParseReal(std::string_view token, long double& value) {
  // Checked first so that only this syntax passes: strtold takes more.
  if (!SplitNumber(token))
    return false;
  std::string text(token);
  // A well-formed number beyond the range reads as infinity, so that 1e5000
  // meets the same overflow error as 1e400 where it is stored.
  value = strtold_l(text.c_str(), nullptr, kCLocale);
  return true;
}

bool ParseInteger(std::string_view token, long long& value) {
  std::size_t i = 0;
  const std::size_t n = token.size();
  bool negative = false;
  if (i < n && (token[i] == '+' || token[i] == '-'))
    negative = token[i++] == '-';
  if (i == n)
    return false;
  // Accumulated towards the negative side, which holds one more value.
  long long result = 0;
  constexpr long long kMin = std::numeric_limits<long long>::min();
  for (; i < n; ++i) {
    if (!IsDigit(token[i]))
      return false;
    int digit = token[i] - '0';
    if (result < (kMin + digit) / 10)
      return false;
    result = result * 10 - digit;
  }
  if (!negative) {
    if (result == kMin)
      return false;
    result = -result;
  }
  value = result;
  return true;
}

}  // namespace matgame
