/*
 * Computes a formula tree at one x, y from the leaves up. EvaluateNode recurses into the operands
 * and passes their values to Operate or Apply; Operate sends '^' on to Power, which builds on
 * IntegerPower. An empty optional stands for a value that cannot be formed and makes each node
 * above it empty as well, while an arithmetic failure sends its message to the sink where it
 * arises.
 */
#include "formula/evaluator.h"

#include <cmath>
#include <string>

#include "rt/cp866.h"
#include "rt/number_text.h"
#include "rt/real48.h"
#include "rt/run_error.h"

namespace matgame {
namespace {

// The nearest whole number, a value halfway rounding to the even neighbour.
long double RoundHalfEven(long double v) {
  // floor goes down for negative values too, so the fraction is never negative: 2.5 gives 2, 3.5
  // gives 4, and -1.5 splits into -2 and 0.5 and gives -2.
  long double whole = std::floor(v);
  long double fraction = v - whole;
  if (fraction > 0.5L)
    return whole + 1;
  if (fraction < 0.5L)
    return whole;
  return std::fmod(whole, 2.0L) == 0 ? whole : whole + 1;
}

std::string Floating(long double v) {
  if (v == 0)
    v = 0;  // no sign for a negative zero
  return FormatFloating(v, 10);
}

std::optional<long double> Power(long double l,
                                 long double r,
                                 const MessageSink& sink) {
  // The exponent is rounded before use: 2^2.5 is computed as 2^2 = 4, and 2^0.4 as 2^0 = 1.
  if (r > 0)
    return IntegerPower(l, RoundHalfEven(r));
  // An exponent of 0 gets here as well: 5^0 goes on to 1 / 1 = 1, but 0^0 is reported just like
  // 0^-1.
  if (l == 0) {
    sink(std::string("****** В степени"_cp) + Floating(r));
    return std::nullopt;
  }
  long double p = IntegerPower(l, RoundHalfEven(-r));
  // The power underflowed to 0: its reciprocal is beyond the range.
  if (p == 0)
    ThrowRunError(kFloatingPointOverflow, "EvaluateNode");
  return ToReal48(1 / p);
}

std::optional<long double> Operate(char op,
                                   long double l,
                                   long double r,
                                   const MessageSink& sink) {
  switch (op) {
    case '+':
      return ToReal48(l + r);
    case '-':
      return ToReal48(l - r);
    case '*':
      return ToReal48(l * r);
    case '/':
      if (r == 0) {
        sink("***** Деление на нуль *****"_cp);
        return std::nullopt;
      }
      return ToReal48(l / r);
    case '^':
      return Power(l, r, sink);
  }
  return std::nullopt;
}

std::optional<long double> Apply(int function,
                                 long double a,
                                 const MessageSink& sink) {
  switch (function) {
    case kSin:
      return ToReal48(std::sin(a));
    case kCos:
      return ToReal48(std::cos(a));
    case kLn:
      // The logarithm of 0 is reported like that of a negative number.
      if (a <= 0) {
        sink(std::string("****LN("_cp) + Floating(a) + ")");
        return std::nullopt;
      }
      return ToReal48(std::log(a));
    case kExp:
      return ToReal48(std::exp(a));
    case kAbs:
      return ToReal48(std::fabs(a));
    case kSqrt:
      if (a < 0) {
        sink(std::string("****Sqrt("_cp) + Floating(a) + ")");
        return std::nullopt;
      }
      return ToReal48(std::sqrt(a));
    case kNegate:
      return ToReal48(-a);
  }
  return std::nullopt;
}

}  // namespace

std::optional<long double> EvaluateNode(const FormulaNode* node,
                                        long double x,
                                        long double y,
                                        const MessageSink& sink) {
  if (node == nullptr)
    return std::nullopt;
  switch (node->kind) {
    case NodeKind::NumberNode:
      // The tree keeps constants in long double precision; they are rounded to the 48-bit format
      // here, at each use.
      return ToReal48(node->value);
    case NodeKind::VariableNode:
      return ToReal48(node->name == 'X' ? x : y);
    case NodeKind::OperatorNode: {
      std::optional<long double> l = EvaluateNode(node->left.get(), x, y, sink);
      std::optional<long double> r =
          EvaluateNode(node->right.get(), x, y, sink);
      if (!l || !r)
        return std::nullopt;
      return Operate(node->op, *l, *r, sink);
    }
    case NodeKind::FunctionNode: {
      std::optional<long double> a =
          EvaluateNode(node->argument.get(), x, y, sink);
      if (!a)
        return std::nullopt;
      return Apply(node->function, *a, sink);
    }
  }
  return std::nullopt;
}

long double IntegerPower(long double base, long double n) {
  // No real exponent is infinite; this keeps the loop below finite.
  if (std::isinf(n) && n > 0)
    ThrowRunError(kFloatingPointOverflow, "IntegerPower");
  long double result = 1;
  // For base 3 and n = 5: result becomes 3 and n 4, two halvings square base to 81, then result is
  // 3 * 81 = 243 and n is 0.
  while (n > 0) {
    // n must be above 0 here, since 0 counts as even and would be halved forever. The base is
    // squared only while a later product still needs it, so no spare square can overflow.
    while (std::fmod(n, 2.0L) == 0) {
      n /= 2;
      base = ToReal48(base * base);
    }
    n -= 1;
    result = ToReal48(result * base);
  }
  return result;
}

}  // namespace matgame
