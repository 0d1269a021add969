/*
 * Turns solutions into figures made of strokes, dots and labels, measured in millimetres with y
 * growing downwards. For each method a geometry step first works out the data in payoff units,
 * including a value axis with round ticks, and a figure step then maps it into the plot. The
 * graphical figure has a linear horizontal axis from 0 to 1, the iterative one a logarithmic axis
 * of iterations. Both share the value axis, the frame and the spreading of the labels at the
 * right, so a change to the margins moves both pictures.
 */
#include "methods/report_figures.h"

#include <algorithm>
#include <cmath>

#include "rt/cp866.h"
#include "rt/number_text.h"

namespace matgame {

namespace {

// The picture's frame in millimetres: the plot inside margins for the
// labels.
constexpr double kWidth = 165;
constexpr double kHeight = 100;
constexpr double kLeft = 20;
// With the values here the plot spans x from 20 to 151 and y from 8 to 88, that is 131 by 80 mm.
constexpr double kRight = kWidth - 14;
constexpr double kTop = 8;
constexpr double kBottom = kHeight - 12;
constexpr double kTickLength = 1.5;
constexpr double kLabelGap = 2;
// The probability's or the iteration's name, right of the axis's last label.
constexpr double kAxisNameGap = 7;
// Two line labels closer than this are moved apart.
constexpr double kLabelSpacing = 3.2;

// Payoffs and shares are worked out in extended precision and narrowed only here, as the last step
// to a coordinate.
double ToMm(long double v) {
  return static_cast<double>(v);
}

// Payoff to the height of the plot.
double YOf(const AxisScale& scale, long double value) {
  // Needs high above low, which LinearScale guarantees. On a scale of 0 to 8 the value 2 has the
  // share 0.25 and lands at 88 - 0.25 * 80 = 68 mm; the subtraction puts larger payoffs higher up.
  const long double share = (value - scale.low) / (scale.high - scale.low);
  return kBottom - ToMm(share) * (kBottom - kTop);
}

double XOfShare(long double share) {
  return kLeft + ToMm(share) * (kRight - kLeft);
}

FigureStroke Segment(StrokeKind kind,
                     double x1,
                     double y1,
                     double x2,
                     double y2) {
  return {kind, {{x1, y1}, {x2, y2}}};
}

void AddFrame(Figure& f) {
  // The first corner is repeated at the end to close the outline.
  f.strokes.push_back({StrokeKind::kFrame,
                       {{kLeft, kTop},
                        {kRight, kTop},
                        {kRight, kBottom},
                        {kLeft, kBottom},
                        {kLeft, kTop}}});
}

// The value axis: a faint line and a tick at each tick value, its label at
// the left; the axis's name above it.
void AddValueAxis(Figure& f, const AxisScale& scale, std::string name) {
  for (long double tick : scale.ticks) {
    const double y = YOf(scale, tick);
    f.strokes.push_back(Segment(StrokeKind::kGrid, kLeft, y, kRight, y));
    f.strokes.push_back(
        Segment(StrokeKind::kTick, kLeft - kTickLength, y, kLeft, y));
    f.labels.push_back({{kLeft - kTickLength - 1, y},
                        TickText(tick, scale.step),
                        LabelAnchor::kRight});
  }
  f.labels.push_back(
      {{kLeft, kTop - 4}, std::move(name), LabelAnchor::kCentre});
}

std::string Number(long double value) {
  return FormatFixed(value, 0, 3);
}

// Labels at the right of the plot, at the heights asked for, moved apart
// so that none covers another.
void AddRightLabels(Figure& f,
                    std::vector<std::pair<double, std::string>> labels) {
  // Stable, so labels wanted at the same height keep the order they came in: of two lines that
  // meet at the right edge, the lower number stands above.
  std::stable_sort(
      labels.begin(), labels.end(),
      [](const auto& a, const auto& b) { return a.first < b.first; });
  // Works downwards from the topmost label, each one measured against its already moved neighbour:
  // 20, 21 and 21 become 20, 23.2 and 26.4. It relies on the sort above.
  for (std::size_t i = 1; i < labels.size(); ++i)
    labels[i].first =
        std::max(labels[i].first, labels[i - 1].first + kLabelSpacing);
  // Pushed below the plot: the whole column moves up, never above the top.
  const double overflow =
      labels.empty() ? 0 : labels.back().first - kHeight + 2;
  for (auto& [y, text] : labels) {
    if (overflow > 0)
      y = std::max(kTop, y - overflow);
    f.labels.push_back(
        {{kRight + kLabelGap, y}, std::move(text), LabelAnchor::kLeft});
  }
}

}  // namespace

// Widens the range outwards to whole multiples of the step, so both ends of the scale carry a
// tick. For 0 to 7 with at most 6 ticks, the step 1 would need 8 ticks, but 2 needs only 5, and
// the scale becomes 0 to 8.
AxisScale LinearScale(long double low, long double high, int most_ticks) {
  AxisScale scale;
  // Equal bounds, as when all payoffs are the same, would give a span of 0 and no logarithm: 3 to
  // 3 becomes 2 to 4.
  if (!(high > low)) {
    low -= 1;
    high += 1;
  }
  const long double span = high - low;
  // The smallest of 1, 2, 5 times a power of ten that needs no more ticks.
  long double power = std::pow(10.0L, std::floor(std::log10(span)) - 1);
  long double step = power;
  for (int k = 0; k < 8; ++k) {
    const long double candidates[3] = {power, 2 * power, 5 * power};
    bool found = false;
    for (long double c : candidates) {
      // Counts the intervals after rounding outwards. The small tolerance keeps a bound that lies
      // on a tick from gaining another interval when the division comes out a hair off. Once the
      // step reaches the span, at most 3 ticks are needed, so a limit of 3 or more is always met.
      const long double n =
          std::ceil(high / c - 1e-9L) - std::floor(low / c + 1e-9L);
      if (n + 1 <= most_ticks) {
        step = c;
        found = true;
        break;
      }
    }
    if (found)
      break;
    power *= 10;
  }
  scale.step = step;
  // Uses the same tolerance as the count above, so the ticks made here are as many as were
  // counted.
  const long double first = std::floor(low / step + 1e-9L);
  const long double last = std::ceil(high / step - 1e-9L);
  scale.low = first * step;
  scale.high = last * step;
  for (long double k = first; k <= last; k += 1)
    scale.ticks.push_back(k * step == 0 ? 0 : k * step);
  return scale;
}

std::string TickText(long double value, long double step) {
  int decimals = 0;
  // Finds the fewest decimals, up to 6, that write the step exactly: 2 needs none, 0.5 one and
  // 0.25 two. Taking them from the step rather than the value gives all labels of an axis the same
  // number of decimals.
  while (decimals < 6 &&
         std::fabs(step * std::pow(10.0L, decimals) -
                   std::round(step * std::pow(10.0L, decimals))) > 1e-6L)
    ++decimals;
  return FormatFixed(value, 0, decimals);
}

GraphicalGeometry GraphicalPictureGeometry(const GraphicalSolution& s) {
  GraphicalGeometry g;
  // Every kind other than kTwoRows takes q.
  g.parameter = s.kind == GraphicalCase::kTwoRows ? 'p' : 'q';
  long double top = s.at0[1], bottom = s.at0[1];
  for (int k = 1; k <= s.line_count; ++k) {
    g.lines.emplace_back(s.at0[k], s.at1[k]);
    // A straight line has its extremes at its ends, so the values at 0 and 1 are enough to keep
    // the whole of it inside the scale.
    top = std::max({top, s.at0[k], s.at1[k]});
    bottom = std::min({bottom, s.at0[k], s.at1[k]});
  }
  g.values = LinearScale(bottom, top);
  const auto at = [&s](int line, long double p) {
    // Height of a line between its two ends: from 4 at 0 to 0 at 1, the parameter 0.25 gives 3.
    return s.at0[line] + (s.at1[line] - s.at0[line]) * p;
  };
  // Each piece adds only its start, because the next piece begins where it ends; the last one's
  // end is added afterwards. Three pieces thus make four points.
  for (const EnvelopePiece& piece : s.envelope)
    g.envelope.emplace_back(piece.from, at(piece.line, piece.from));
  if (!s.envelope.empty()) {
    const EnvelopePiece& last = s.envelope.back();
    g.envelope.emplace_back(last.to, at(last.line, last.to));
  }
  g.low = s.low;
  g.high = s.high;
  g.value = s.value;
  return g;
}

Figure GraphicalFigure(const GraphicalSolution& s) {
  const GraphicalGeometry g = GraphicalPictureGeometry(s);
  Figure f;
  f.width = kWidth;
  f.height = kHeight;
  const bool by_columns = s.kind == GraphicalCase::kTwoRows;
  f.caption = std::string(
      by_columns ? "Прямые столбцов, нижняя огибающая и ее максимум"_cp
                 : "Прямые строк, верхняя огибающая и ее минимум"_cp);
  const std::string parameter(1, g.parameter);
  // Only the inner quarters get a grid line, as the frame already runs along 0 and 1.
  for (int quarter = 1; quarter < 4; ++quarter) {
    const double x = XOfShare(quarter / 4.0L);
    f.strokes.push_back(Segment(StrokeKind::kGrid, x, kTop, x, kBottom));
  }
  AddValueAxis(f, g.values, "v");
  for (int quarter = 0; quarter <= 4; ++quarter) {
    const long double p = quarter / 4.0L;
    const double x = XOfShare(p);
    f.strokes.push_back(
        Segment(StrokeKind::kTick, x, kBottom, x, kBottom + kTickLength));
    f.labels.push_back({{x, kBottom + kTickLength + 3},
                        TickText(p, 0.25L),
                        LabelAnchor::kCentre});
  }
  f.labels.push_back({{kRight + kAxisNameGap, kBottom + kTickLength + 3},
                      parameter,
                      LabelAnchor::kLeft});
  AddFrame(f);

  std::vector<std::pair<double, std::string>> names;
  for (std::size_t k = 0; k < g.lines.size(); ++k) {
    // Each line needs just its two ends, at the plot's left and right edges. Its number, counted
    // from 1, is asked for at the height of the right end.
    const double y0 = YOf(g.values, g.lines[k].first);
    const double y1 = YOf(g.values, g.lines[k].second);
    f.strokes.push_back(Segment(StrokeKind::kLine, kLeft, y0, kRight, y1));
    names.emplace_back(y1, FormatFixed(static_cast<long double>(k + 1), 0, 0));
  }
  AddRightLabels(f, std::move(names));

  FigureStroke envelope{StrokeKind::kEnvelope, {}};
  for (const auto& [p, v] : g.envelope)
    envelope.points.push_back({XOfShare(p), YOf(g.values, v)});
  f.strokes.push_back(std::move(envelope));

  const double y = YOf(g.values, g.value);
  // A single optimal point has low equal to high and would be drawn twice, so the loop stops after
  // the first. An interval gets a dot and a drop to the axis at both ends.
  for (long double p : {g.low, g.high}) {
    const double x = XOfShare(p);
    f.strokes.push_back(Segment(StrokeKind::kOptimum, x, y, x, kBottom));
    f.dots.push_back({x, y});
    if (!(g.high > g.low))
      break;
  }
  const std::string where =
      g.high > g.low
          ? Number(g.low) + " <= " + parameter + "* <= " + Number(g.high)
          : parameter + "* = " + Number(g.low);
  const double middle = XOfShare((g.low + g.high) / 2);
  // The text stands 6 mm above the optimum unless that comes within 2 mm of the plot's top: at y =
  // 12 it would be at 6, so it goes to 18 instead.
  const double above = y - 6 < kTop + 2 ? y + 6 : y - 6;
  // Holding the centre between 45 and 126 mm leaves 25 mm of the plot on either side, so an
  // optimum at the very edge does not push its text out.
  f.labels.push_back({{std::clamp(middle, kLeft + 25, kRight - 25), above},
                      where + ",  v = " + Number(g.value),
                      LabelAnchor::kCentre,
                      true});
  return f;
}

BoundsGeometry IterativePictureGeometry(
    const std::vector<IterationBounds>& history,
    std::optional<long double> value) {
  BoundsGeometry g;
  g.count = static_cast<int>(history.size());
  // Goes up to the first power of ten that covers the count: 250 iterations give 1, 10, 100 and
  // 1000. There are at least two entries even for an empty history, so the logarithm of the last
  // is never 0.
  for (int decade = 1;; decade *= 10) {
    g.decades.push_back(decade);
    if (decade >= std::max(g.count, 10))
      break;
  }
  // A given value takes part in the range, so its level line falls inside the plot even where the
  // bounds do not reach it. With neither value nor history the range is 0 to 0, which LinearScale
  // widens.
  long double low = value.value_or(history.empty() ? 0 : history[0].lower);
  long double high = low;
  for (const IterationBounds& b : history) {
    low = std::min({low, b.lower, b.upper});
    high = std::max({high, b.lower, b.upper});
  }
  g.values = LinearScale(low, high);
  return g;
}

Figure IterativeFigure(const std::vector<IterationBounds>& history,
                       std::optional<long double> value) {
  const BoundsGeometry g = IterativePictureGeometry(history, value);
  Figure f;
  f.width = kWidth;
  f.height = kHeight;
  f.caption =
      std::string("Нижняя и верхняя границы цены игры по итерациям k"_cp);
  const long double top_decade =
      std::log10(static_cast<long double>(g.decades.back()));
  const auto x_of = [top_decade](long double k) {
    // Iteration 1 falls on the left edge and the last decade on the right. With 1000 as the last
    // decade, iteration 10 lies a third of the way along, at about 63.7 mm.
    return XOfShare(std::log10(k) / top_decade);
  };
  AddValueAxis(f, g.values, "v");
  for (std::size_t d = 0; d < g.decades.size(); ++d) {
    const int decade = g.decades[d];
    const double x = x_of(decade);
    if (d > 0 && d + 1 < g.decades.size())
      f.strokes.push_back(Segment(StrokeKind::kGrid, x, kTop, x, kBottom));
    f.strokes.push_back(
        Segment(StrokeKind::kTick, x, kBottom, x, kBottom + kTickLength));
    f.labels.push_back({{x, kBottom + kTickLength + 3},
                        FormatFixed(decade, 0, 0),
                        LabelAnchor::kCentre});
    // Half-length ticks at 2 to 9 times the decade; the last decade has none, since they would lie
    // beyond the right edge.
    if (d + 1 < g.decades.size()) {
      for (int m = 2; m <= 9; ++m) {
        const double xm = x_of(static_cast<long double>(decade) * m);
        f.strokes.push_back(Segment(StrokeKind::kTick, xm, kBottom, xm,
                                    kBottom + kTickLength / 2));
      }
    }
  }
  f.labels.push_back({{kRight + kAxisNameGap, kBottom + kTickLength + 3},
                      "k",
                      LabelAnchor::kLeft});
  AddFrame(f);

  FigureStroke lower{StrokeKind::kLowerBound, {}};
  FigureStroke upper{StrokeKind::kEnvelope, {}};
  for (std::size_t k = 0; k < history.size(); ++k) {
    // Element k belongs to iteration k + 1, which also keeps the logarithm away from 0.
    const double x = x_of(static_cast<long double>(k + 1));
    lower.points.push_back({x, YOf(g.values, history[k].lower)});
    upper.points.push_back({x, YOf(g.values, history[k].upper)});
  }
  // One iteration is a point of each bound: a short level stroke shows it.
  if (history.size() == 1) {
    lower.points.push_back({lower.points[0].x + 1, lower.points[0].y});
    upper.points.push_back({upper.points[0].x + 1, upper.points[0].y});
  }
  std::vector<std::pair<double, std::string>> names;
  // An empty history leaves both strokes without points, and back() may not be called on them.
  if (!history.empty()) {
    // Taken before the strokes are moved into the figure, which leaves their points unusable. The
    // names stand at the right margin at the height of the last bounds, even when the curves end
    // short of the last decade.
    names.emplace_back(lower.points.back().y, std::string("нижн."_cp));
    names.emplace_back(upper.points.back().y, std::string("верхн."_cp));
  }
  f.strokes.push_back(std::move(lower));
  f.strokes.push_back(std::move(upper));
  if (value) {
    const double y = YOf(g.values, *value);
    f.strokes.push_back(Segment(StrokeKind::kValue, kLeft, y, kRight, y));
    f.labels.push_back(
        {{kLeft + 2, y - 2.5}, "v = " + Number(*value), LabelAnchor::kLeft});
  }
  AddRightLabels(f, std::move(names));
  return f;
}

}  // namespace matgame
