// The readers of the result files the check judges: what each file states
// (its layout is the program's own), with how far each number of its text
// may lie from the value behind it.
#pragma once

#include <gmpxx.h>

#include <string>
#include <vector>

namespace matgame {

using Fractions = std::vector<mpq_class>;

// A number of a file and half a unit of its last decimal: how far the
// value behind the text may lie from it.
struct Stated {
  mpq_class value;
  mpq_class half_unit;
};

// What a file states, as the check needs it.
struct StatedSolution {
  bool has_matrix = false;
  // The matrix the file echoes and how far each of its numbers may be from
  // the game's.
  std::vector<std::vector<Stated>> echo;
  mpq_class echo_offset;  // what the file added to every payoff
  bool has_result = false;
  Stated value;
  Fractions x, y;
  // How far each stated probability may lie from the one computed.
  mpq_class probability_error;
  mpq_class value_error;
  // The iterative files: the bounds and the allowance for the first play.
  bool approximate = false;
  Stated lower, upper;
  int iterations = 0;
  std::vector<std::string> faults;  // found while reading (CP866)
};

StatedSolution ReadAnalytic(const std::vector<std::string>& lines);
// "graf.txt": the matrix in blocks of columns (a line of column numbers,
// then "row  values"), the strategies in braces, the value.
StatedSolution ReadGraphical(const std::vector<std::string>& lines);
// "iter.txt" and "iter_toc.txt".
StatedSolution ReadIterative(const std::vector<std::string>& lines);
// "simpl.txt": `shift` is what the method added to every payoff.
StatedSolution ReadSimplex(const std::vector<std::string>& lines,
                           const mpq_class& shift);

// The exact fraction numerator / denominator (denominator > 0).
mpq_class Fraction(long numerator, long denominator);

}  // namespace matgame
