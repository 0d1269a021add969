#include "rt/number_text.h"

#include <locale.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace matgame {

namespace {

constexpr int kSignificantDigits = 15;

// A finite nonzero magnitude as its 15 significant decimal digits and the
// power of ten of the first digit: value = 0.d1d2...d15 * 10^(exponent + 1).
struct DecimalDigits {
  std::string digits;  // exactly kSignificantDigits digits
  int exponent = 0;
};

DecimalDigits ToDecimal(long double magnitude) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*Le", kSignificantDigits - 1, magnitude);
  DecimalDigits out;
  // Only the digits and the exponent are taken, so the locale's decimal
  // point does not matter.
  const char* p = text;
  for (; *p != '\0' && *p != 'e'; ++p) {
    if (*p >= '0' && *p <= '9')
      out.digits.push_back(*p);
  }
  if (*p == 'e')
    out.exponent = std::atoi(p + 1);
  return out;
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

std::string FormatFixed(long double value, int width, int decimals) {
  if (!std::isfinite(value))
    return PadLeft(NonFinite(value), width);
  if (decimals < 0)
    decimals = 0;
  const bool negative = std::signbit(value);
  // The magnitude times 10^decimals, rounded half away from zero, as digits.
  std::string whole;
  if (value == 0) {
    whole = "0";
  } else {
    DecimalDigits d = ToDecimal(std::fabs(value));
    // Digits of d that lie before the point once scaled by 10^decimals.
    long kept = static_cast<long>(d.exponent) + 1 + decimals;
    if (kept >= kSignificantDigits) {
      whole =
          d.digits +
          std::string(static_cast<std::size_t>(kept - kSignificantDigits), '0');
    } else if (kept < 0) {
      whole = "0";
    } else {
      whole = d.digits.substr(0, static_cast<std::size_t>(kept));
      if (d.digits[static_cast<std::size_t>(kept)] >= '5' &&
          IncrementDigits(whole))
        whole.insert(0, 1, '1');
      if (whole.empty())
        whole = "0";
    }
  }
  std::size_t first = whole.find_first_not_of('0');
  if (first == std::string::npos) {
    whole = "0";
  } else {
    whole.erase(0, first);
  }
  const bool zero = whole == "0";
  const auto places = static_cast<std::size_t>(decimals);
  if (whole.size() < places + 1)
    whole.insert(0, places + 1 - whole.size(), '0');
  if (places > 0)
    whole.insert(whole.size() - places, 1, '.');
  if (negative && !zero)
    whole.insert(0, 1, '-');
  return PadLeft(std::move(whole), width);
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
    DecimalDigits d = ToDecimal(std::fabs(value));
    exponent = d.exponent;
    if (significant >= d.digits.size()) {
      digits = d.digits + std::string(significant - d.digits.size(), '0');
    } else {
      digits = d.digits.substr(0, significant);
      if (d.digits[significant] >= '5' && IncrementDigits(digits)) {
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

bool ParseReal(std::string_view token, long double& value) {
  // Checked by hand so that only this syntax passes (strtold also takes
  // hexadecimal, "inf", "nan" and leading blanks). A point needs a digit on
  // at least one side: ".5" and "5." are read as 0.5 and 5.
  std::size_t i = 0;
  const std::size_t n = token.size();
  if (i < n && (token[i] == '+' || token[i] == '-'))
    ++i;
  std::size_t digits = 0;
  while (i < n && IsDigit(token[i]))
    ++i, ++digits;
  if (i < n && token[i] == '.') {
    ++i;
    while (i < n && IsDigit(token[i]))
      ++i, ++digits;
  }
  if (digits == 0)
    return false;
  if (i < n && (token[i] == 'e' || token[i] == 'E')) {
    ++i;
    if (i < n && (token[i] == '+' || token[i] == '-'))
      ++i;
    std::size_t exponent_digits = 0;
    while (i < n && IsDigit(token[i]))
      ++i, ++exponent_digits;
    if (exponent_digits == 0)
      return false;
  }
  if (i != n)
    return false;
  std::string text(token);
  errno = 0;
  long double result = strtold_l(text.c_str(), nullptr, kCLocale);
  if (errno == ERANGE && std::isinf(result))
    return false;
  value = result;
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
