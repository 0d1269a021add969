// The report as a document for paper: the title page, sections of text
// lines under headings and vector pictures. The reports assemble it, the
// pictures' geometry fills in the drawings, and a back end chosen by the
// main program sets it on pages. Texts are CP866.
#pragma once

#include <string>
#include <vector>

namespace matgame {

// A point of a picture in millimetres from its top-left corner, y down.
struct FigurePoint {
  double x = 0;
  double y = 0;
};

// What a stroke is: the back end gives each kind its own pen.
enum class StrokeKind {
  kFrame,     // the axes
  kTick,      // a tick mark on an axis
  kGrid,      // a faint guide line
  kLine,      // one of the picture's lines
  kEnvelope,  // the envelope over the lines, or the upper bound
  kLowerBound,
  kValue,    // the level the bounds meet at, dashed
  kOptimum,  // the drop from the optimum to the axis, dashed
};

struct FigureStroke {
  StrokeKind kind = StrokeKind::kLine;
  std::vector<FigurePoint> points;  // a polyline, two points at least
};

// A label's anchor: where `at` is on the text's box.
enum class LabelAnchor {
  kLeft,    // left end of the baseline's middle row
  kCentre,  // centre of the text
  kRight,   // right end
};

struct FigureLabel {
  FigurePoint at;
  std::string text;
  LabelAnchor anchor = LabelAnchor::kCentre;
  bool backed = false;  // on a white ground, over the lines it crosses
};

struct Figure {
  double width = 0;   // mm
  double height = 0;  // mm
  std::string caption;
  std::vector<FigureStroke> strokes;
  std::vector<FigureLabel> labels;
  std::vector<FigurePoint> dots;  // marked points (the optimum)
};

// One part of the report: a heading (none when empty), the lines of a
// file as they stand, and pictures after them. A section starts a new page.
struct ReportSection {
  std::string file;  // the file the lines come from, for the pictures
  std::string heading;
  std::vector<std::string> lines;
  std::vector<Figure> figures;
};

// A line of the title page; centred lines stand in the middle of the page,
// the others at their column.
struct TitleLine {
  std::string text;
  bool centred = false;
};

struct ReportDocument {
  std::vector<TitleLine> title_page;
  std::vector<ReportSection> sections;
};

}  // namespace matgame
