// The picture of the graphical method's lines and their envelope in box and
// block characters: geometry only, the screen and the file take it as text.
#pragma once

#include <string>
#include <vector>

#include "methods/graphical.h"

namespace matgame {

// What a cell of the picture shows, for the colours of the screen.
enum class PictureCell : char {
  kBlank = ' ',
  kAxis = 'a',
  kLabel = 't',
  kLine = 'l',
  kEnvelope = 'e',
  kOptimum = 'o',
  kDrop = 'd',
};

// The picture of the lines: 16 rows of CP866 text (the axis name, 13 rows
// of the plot, the probability axis and its ticks) and, row by row, the
// kind of every cell as PictureCell characters.
struct GraphicalPicture {
  static constexpr int kPlotColumns = 37;  // probability 0 to 1
  static constexpr int kPlotRows = 13;
  std::vector<std::string> text;
  std::vector<std::string> kinds;
  // The column of the payoff axis; the plot starts right of it.
  int axis_column = 0;
};

// The picture of a kTwoRows or kTwoColumns solution.
GraphicalPicture DrawGraphicalPicture(const GraphicalSolution& s);
// The picture's lines as the result file holds them: envelope cells in "█".
std::vector<std::string> PictureFileLines(const GraphicalPicture& picture);
// A line's mark: its number, 10 to 12 as "A" to "C".
char LineMark(int line);

}  // namespace matgame
