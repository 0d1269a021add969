/*
 * Tests the pictures made from game solutions on two levels: the numbers behind a picture
 * (envelope vertices, optimum, axis ticks, decades) against known values, and the finished Figure
 * through its strokes, labels and dots. The graphical tests solve a small game and pass the
 * solution on to the geometry or figure function. The iterative tests build a history of bounds,
 * compare its ends with the solver's own runs and then draw it. In a Figure y grows downwards, so
 * comparisons of payoffs turn round once they become heights.
 */
#include "methods/report_figures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "rt/cp866.h"
#include "tests/support/game_rows.h"
#include "tests/support/param_names.h"

namespace matgame {
namespace {

using testing::MakeGame;
using testing::Rows;
using Point = std::pair<long double, long double>;

// Leaves room only for the last bits of a double: near 19/7 neighbouring doubles lie about 4.4e-16
// apart, and near 5 about 8.9e-16.
constexpr double kExact = 1e-15;

// The vertices run from parameter 0 to 1 and include both ends. The optimum is the range
// low..high, which shrinks to one point (low equals high) unless the envelope is level at its best
// height, value.
struct EnvelopeCase {
  const char* what;
  Rows rows;
  char parameter;
  std::vector<Point> vertices;
  long double low, high, value;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// EnvelopeCase; without it a failure would print the struct as raw bytes.
void PrintTo(const EnvelopeCase& c, std::ostream* os) {
  *os << c.what;
}

class EnvelopeTest : public ::testing::TestWithParam<EnvelopeCase> {};

TEST_P(EnvelopeTest, VerticesAndOptimum) {
  const EnvelopeCase& c = GetParam();
  // The solution is a temporary that dies with this statement, so the geometry has to hold its own
  // data for the checks below.
  const GraphicalGeometry g =
      GraphicalPictureGeometry(SolveGameGraphically(MakeGame(c.rows)));
  EXPECT_EQ(g.parameter, c.parameter);
  // Must stop the test on a mismatch, because the loop indexes g.envelope by the expected count.
  ASSERT_EQ(g.envelope.size(), c.vertices.size());
  for (std::size_t k = 0; k < c.vertices.size(); ++k) {
    EXPECT_NEAR(static_cast<double>(g.envelope[k].first),
                static_cast<double>(c.vertices[k].first), kExact)
        << "vertex " << k;
    EXPECT_NEAR(static_cast<double>(g.envelope[k].second),
                static_cast<double>(c.vertices[k].second), kExact)
        << "vertex " << k;
  }
  EXPECT_NEAR(static_cast<double>(g.low), static_cast<double>(c.low), kExact);
  EXPECT_NEAR(static_cast<double>(g.high), static_cast<double>(c.high), kExact);
  EXPECT_NEAR(static_cast<double>(g.value), static_cast<double>(c.value),
              kExact);
  // The payoff axis holds every line whole.
  for (const auto& [at0, at1] : g.lines) {
    // A straight line has its extremes at its two ends, so checking parameter 0 and 1 covers all
    // the heights between them.
    EXPECT_LE(g.values.low, std::min(at0, at1));
    EXPECT_GE(g.values.high, std::max(at0, at1));
  }
}

// The parameter is the share of the first row (p) or first column (q). In "two by four" the
// columns give 5-4p, 2+p, 1+3p and 6-6p. The lowest is 1+3p until it meets 2+p at p = 1/2, height
// 5/2; then 2+p until it meets 6-6p at p = 4/7, height 18/7, the highest point; then 6-6p down to
// 0. In "three by two" the rows give 5-4q, 2+q and 1+3q, and the upper envelope turns at q = 4/7,
// height 19/7, where the second row passes just below at 18/7.
INSTANTIATE_TEST_SUITE_P(
    Games,
    EnvelopeTest,
    ::testing::Values(
        // The 2 x 4 game of the subject's help text.
        EnvelopeCase{"two by four",
                     {{1, 3, 4, 0}, {5, 2, 1, 6}},
                     'p',
                     {{0, 1}, {0.5L, 2.5L}, {4 / 7.0L, 18 / 7.0L}, {1, 0}},
                     4 / 7.0L,
                     4 / 7.0L,
                     18 / 7.0L},
        // Column 1 is level at 3 and tops the envelope from 1/4 to 3/4.
        EnvelopeCase{"flat optimum",
                     {{3, 9, 1}, {3, 1, 9}},
                     'p',
                     {{0, 1}, {0.25L, 3}, {0.75L, 3}, {1, 1}},
                     0.25L,
                     0.75L,
                     3},
        // Columns 1 and 2 are parallel; 2 stays above the envelope.
        EnvelopeCase{"parallel lines",
                     {{2, 4, 1}, {1, 3, 3}},
                     'p',
                     {{0, 1}, {2 / 3.0L, 5 / 3.0L}, {1, 1}},
                     2 / 3.0L,
                     2 / 3.0L,
                     5 / 3.0L},
        // An m x 2 game: the rows' upper envelope and its lowest point.
        EnvelopeCase{"three by two",
                     {{1, 5}, {3, 2}, {4, 1}},
                     'q',
                     {{0, 5}, {4 / 7.0L, 19 / 7.0L}, {1, 4}},
                     4 / 7.0L,
                     4 / 7.0L,
                     19 / 7.0L}),
    [](const auto& param_info) {
      // GoogleTest accepts only letters, digits and underscores in a parameter's name, and the
      // names must differ, so each case needs its own text in what.
      std::string name = param_info.param.what;
      std::replace(name.begin(), name.end(), ' ', '_');
      return name;
    });

// A line's height in the picture at x, from its stroke.
double HeightAt(const FigureStroke& line, double x) {
  // Joins the end points only, so the stroke must be straight and its ends must differ in x, or
  // this divides by zero.
  const FigurePoint a = line.points.front(), b = line.points.back();
  return a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
}

TEST(GraphicalFigureTest, EveryLineItsStrokeAndNumberTheEnvelopeUnderThem) {
  for (const Rows& rows :
       {Rows{{1, 3, 4, 0}, {5, 2, 1, 6}}, Rows{{1, 5}, {3, 2}, {4, 1}},
        Rows{{-1000, 2500}, {3000, -500}}}) {
    const GraphicalSolution s = SolveGameGraphically(MakeGame(rows));
    const Figure f = GraphicalFigure(s);
    std::vector<FigureStroke> lines;
    // Points into f.strokes, which stays unchanged for the rest of this pass.
    const FigureStroke* envelope = nullptr;
    for (const FigureStroke& stroke : f.strokes) {
      for (const FigurePoint& p : stroke.points) {
        EXPECT_GE(p.x, 0);
        EXPECT_LE(p.x, f.width);
        EXPECT_GE(p.y, 0);
        EXPECT_LE(p.y, f.height);
      }
      if (stroke.kind == StrokeKind::kLine)
        lines.push_back(stroke);
      if (stroke.kind == StrokeKind::kEnvelope)
        envelope = &stroke;
    }
    // Also guards lines[0] below, which needs at least one line.
    ASSERT_EQ(static_cast<int>(lines.size()), s.line_count);
    ASSERT_NE(envelope, nullptr);
    // y grows downwards: the lower envelope is the largest y, the upper the
    // smallest, at every vertex.
    const bool lower = s.kind == GraphicalCase::kTwoRows;
    for (const FigurePoint& v : envelope->points) {
      // At each vertex the envelope must coincide with the outermost line, found here by trying
      // them all; a vertex off the lines or on an inner one fails.
      double extreme = HeightAt(lines[0], v.x);
      for (const FigureStroke& line : lines)
        extreme = lower ? std::max(extreme, HeightAt(line, v.x))
                        : std::min(extreme, HeightAt(line, v.x));
      EXPECT_NEAR(v.y, extreme, 1e-9);
    }
    // Each line's number once, the numbers apart from each other.
    std::vector<double> heights;
    for (int k = 1; k <= s.line_count; ++k) {
      // The anchor is part of the match, so a label with the same digits but another anchor
      // doesn't count as a line's number.
      const auto found = std::count_if(
          f.labels.begin(), f.labels.end(), [k](const FigureLabel& label) {
            return label.text == std::to_string(k) &&
                   label.anchor == LabelAnchor::kLeft;
          });
      EXPECT_EQ(found, 1) << "line " << k;
    }
    // Left-anchored labels in the bottom 10 units of the picture are left out of the spacing
    // check.
    for (const FigureLabel& label : f.labels)
      if (label.anchor == LabelAnchor::kLeft && label.at.y < f.height - 10)
        heights.push_back(label.at.y);
    // Once sorted, a gap of 3 between neighbours proves the same gap for every pair.
    std::sort(heights.begin(), heights.end());
    for (std::size_t i = 1; i < heights.size(); ++i)
      EXPECT_GE(heights[i] - heights[i - 1], 3.0) << "labels cover each other";
    ASSERT_FALSE(f.dots.empty());
    // The first dot marks the low end of the optimum. The envelope spans parameter 0 to 1, so low
    // is the fraction of its width: in the first game the dot stands 4/7 of the way from left to
    // right.
    EXPECT_NEAR(f.dots[0].x,
                envelope->points.front().x +
                    static_cast<double>(s.low) * (envelope->points.back().x -
                                                  envelope->points.front().x),
                1e-9);
  }
}

struct ScaleCase {
  long double low, high;
  long double step;
  std::vector<long double> ticks;
};

TEST(LinearScaleTest, StepsOfOneTwoFiveCoverTheRange) {
  const ScaleCase cases[] = {
      {0, 6, 1, {0, 1, 2, 3, 4, 5, 6}},
      {1, 1, 0.5L, {0, 0.5L, 1, 1.5L, 2}},  // one value: one each side
      {-0.3L, 0.7L, 0.2L, {-0.4L, -0.2L, 0, 0.2L, 0.4L, 0.6L, 0.8L}},
      {-1234, 5678, 2000, {-2000, 0, 2000, 4000, 6000}},
  };
  for (const ScaleCase& c : cases) {
    const AxisScale scale = LinearScale(c.low, c.high);
    EXPECT_NEAR(static_cast<double>(scale.step), static_cast<double>(c.step),
                1e-12)
        << c.low << ".." << c.high;
    ASSERT_EQ(scale.ticks.size(), c.ticks.size()) << c.low << ".." << c.high;
    for (std::size_t k = 0; k < c.ticks.size(); ++k)
      EXPECT_NEAR(static_cast<double>(scale.ticks[k]),
                  static_cast<double>(c.ticks[k]), 1e-12);
    EXPECT_LE(scale.low, c.low);
    EXPECT_GE(scale.high, c.high);
  }
  // The step sets the number of decimals, not the value: 0.25 asks for two, 0.2 for one, 2000 for
  // none, and zero on a step of 0.5 still reads "0.0".
  EXPECT_EQ(TickText(0.25L, 0.25L), "0.25");
  EXPECT_EQ(TickText(-0.4L, 0.2L), "-0.4");
  EXPECT_EQ(TickText(4000, 2000), "4000");
  EXPECT_EQ(TickText(0, 0.5L), "0.0");
}

// The picture's bounds are the file's: the last of the history is what the
// play by count, and by accuracy at its count, ends with, to the bit.
TEST(IterativeFigureTest, HistoryEndsWithTheFilesBounds) {
  const Rows games[] = {
      {{1, 3, 4, 0}, {5, 2, 1, 6}},
      {{0.1, -0.7, 1.3}, {2.25, 0.3, -1}, {-0.5, 1.1, 0.4}},
      {{1e6, -3e5}, {-2e5, 4e5}},
  };
  for (const Rows& rows : games) {
    const GameMatrix game = MakeGame(rows);
    for (int count : {1, 7, 500}) {
      const std::vector<IterationBounds> h =
          IterativeBoundsHistory(game, count);
      ASSERT_EQ(static_cast<int>(h.size()), count);
      const IterativeSolution s = IterateByCount(game, count);
      // Compared without tolerance: the history has to do the same arithmetic in the same order as
      // the solver, or the last bits would part.
      EXPECT_EQ(h.back().lower, s.lower_bound) << count;
      EXPECT_EQ(h.back().upper, s.upper_bound) << count;
      // The first entry must not depend on how many iterations follow it.
      EXPECT_EQ(h.front().lower, IterateByCount(game, 1).lower_bound);
    }
    // Here the solver picks the number of iterations itself; replaying that number must end on the
    // bounds at which it stopped.
    const IterativeSolution a = IterateByAccuracy(game, 0.05L);
    const std::vector<IterationBounds> h =
        IterativeBoundsHistory(game, a.iterations);
    EXPECT_EQ(h.back().lower, a.lower_bound);
    EXPECT_EQ(h.back().upper, a.upper_bound);
  }
}

// The axis ends at the first power of ten not below the count, and never before 10: a count of 10
// still ends at 10, 11 goes on to 100 and 200 to 1000.
TEST(IterativeFigureTest, DecadesReachTheCountAndTheValueIsDrawn) {
  const GameMatrix game = MakeGame({{1, 3, 4, 0}, {5, 2, 1, 6}});
  const struct {
    int count;
    std::vector<int> decades;
  } cases[] = {{1, {1, 10}},
               {10, {1, 10}},
               {11, {1, 10, 100}},
               {200, {1, 10, 100, 1000}}};
  for (const auto& c : cases) {
    const std::vector<IterationBounds> h =
        IterativeBoundsHistory(game, c.count);
    EXPECT_EQ(IterativePictureGeometry(h, std::nullopt).decades, c.decades)
        << c.count;
  }
  const std::vector<IterationBounds> h = IterativeBoundsHistory(game, 200);
  // 18/7 is 2.5714..., which the label looked for below shows with three decimals.
  const Figure f = IterativeFigure(h, 18 / 7.0L);
  int value_lines = 0;
  for (const FigureStroke& stroke : f.strokes) {
    // In this picture the kEnvelope stroke carries the upper bound.
    if (stroke.kind == StrokeKind::kLowerBound ||
        stroke.kind == StrokeKind::kEnvelope) {
      EXPECT_EQ(stroke.points.size(), 200u);
      // Left to right, one point per iteration.
      for (std::size_t k = 1; k < stroke.points.size(); ++k)
        EXPECT_GT(stroke.points[k].x, stroke.points[k - 1].x);
    }
    value_lines += stroke.kind == StrokeKind::kValue;
  }
  EXPECT_EQ(value_lines, 1);
  EXPECT_TRUE(std::any_of(
      f.labels.begin(), f.labels.end(),
      [](const FigureLabel& label) { return label.text == "v = 2.571"; }));
  // The lower bound never stands above the upper one (y grows downwards).
  const FigureStroke* lower = nullptr;
  const FigureStroke* upper = nullptr;
  for (const FigureStroke& stroke : f.strokes) {
    if (stroke.kind == StrokeKind::kLowerBound)
      lower = &stroke;
    if (stroke.kind == StrokeKind::kEnvelope)
      upper = &stroke;
  }
  ASSERT_TRUE(lower && upper);
  // The lower bound must have the larger or equal y; 1e-9 allows for rounding where the two meet.
  for (std::size_t k = 0; k < lower->points.size(); ++k)
    EXPECT_GE(lower->points[k].y, upper->points[k].y - 1e-9);
}

}  // namespace
}  // namespace matgame
