// The reading half of rt/number_text.h: the one tokenizer of the number
// syntax and the conversions built on it.
#include <locale.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "rt/number_text.h"

namespace matgame {

namespace {

const locale_t kCLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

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

namespace {

// 10^k, exact as extended reals up to 10^27 (5^27 < 2^64).
constexpr int kExactPowers = 28;
constexpr auto kPow10Real = [] {
  std::array<long double, kExactPowers> powers{};
  long double p = 1;
  for (long double& power : powers) {
    power = p;
    p *= 10;
  }
  return powers;
}();

// The usual token, of at most 19 digits and a power of ten within 10^27:
// its digits are a whole number an extended real holds and the power is
// one, so one multiply or divide gives the nearest extended real, as
// strtold does. False for any other.
bool ShortDecimal(const NumberToken& parts, long double& value) {
  if (parts.whole_digits.size() + parts.fraction_digits.size() > 19 ||
      parts.exponent_digits.size() > 4)
    return false;
  std::uint64_t digits = 0;
  for (char c : parts.whole_digits)
    digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
  for (char c : parts.fraction_digits)
    digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
  int exponent = 0;
  for (char c : parts.exponent_digits)
    exponent = exponent * 10 + (c - '0');
  if (parts.negative_exponent)
    exponent = -exponent;
  const int scale = exponent - static_cast<int>(parts.fraction_digits.size());
  if (scale <= -kExactPowers || scale >= kExactPowers)
    return false;
  const auto whole = static_cast<long double>(digits);
  value = scale < 0 ? whole / kPow10Real[static_cast<std::size_t>(-scale)]
                    : whole * kPow10Real[static_cast<std::size_t>(scale)];
  if (parts.negative)
    value = -value;
  return true;
}

}  // namespace

bool ParseReal(std::string_view token, long double& value) {
  // Checked first so that only this syntax passes: strtold takes more.
  const std::optional<NumberToken> parts = SplitNumber(token);
  if (!parts)
    return false;
  if (ShortDecimal(*parts, value))
    return true;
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
