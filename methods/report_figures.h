// The pictures of the report on paper: the graphical method's lines, their
// envelope and the optimum, and fictitious play's bounds over the
// iterations, as vector drawings in millimetres (rt/report_document.h). The
// geometry (scales, ticks, vertices) is computed here; a back end only draws.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "methods/graphical.h"
#include "methods/iterative.h"
#include "rt/report_document.h"

namespace matgame {

// An axis: the range shown and the values of its labelled ticks, 1, 2 or 5
// times a power of ten apart, the range widened to whole ticks. A range of
// one value is widened to one on each side.
struct AxisScale {
  long double low = 0;
  long double high = 1;
  long double step = 1;
  std::vector<long double> ticks;
};
AxisScale LinearScale(long double low, long double high, int most_ticks = 8);
// A tick's label: as many decimals as the step needs.
std::string TickText(long double value, long double step);

// The graphical method's picture before it is placed: each line from
// probability 0 to 1, the envelope's vertices left to right, the optimum
// (one point, or both ends of a flat top) and the payoff axis.
struct GraphicalGeometry {
  char parameter = 'p';  // p (2 x n, lower envelope) or q (m x 2, upper)
  AxisScale values;
  std::vector<std::pair<long double, long double>> lines;  // at 0, at 1
  std::vector<std::pair<long double, long double>> envelope;
  long double low = 0;
  long double high = 0;
  long double value = 0;
};
// Of a kTwoRows or kTwoColumns solution.
GraphicalGeometry GraphicalPictureGeometry(const GraphicalSolution& s);
Figure GraphicalFigure(const GraphicalSolution& s);

// Fictitious play's picture: the bounds after each iteration on a
// logarithmic axis of k (decades 1, 10, 100, ... up to the count), and the
// game's value where it is known.
struct BoundsGeometry {
  int count = 0;
  std::vector<int> decades;  // the labelled ticks of k, the last >= count
  AxisScale values;
};
BoundsGeometry IterativePictureGeometry(
    const std::vector<IterationBounds>& history,
    std::optional<long double> value);
Figure IterativeFigure(const std::vector<IterationBounds>& history,
                       std::optional<long double> value);

}  // namespace matgame
