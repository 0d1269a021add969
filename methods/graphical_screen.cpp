/*
 * Runs the graphical method from the choice of a game to the closing box. The game that was read
 * is solved once, and the one solution then feeds the result file, the picture and the summary, so
 * all of them show the same numbers. A refused game ends in a message box before the result file
 * is touched. The file is committed before the result is drawn in the work area. A pure solution
 * is shown as text alone, any other as a picture with the summary at its right.
 */
#include "methods/graphical_screen.h"

#include <optional>
#include <string>

#include "data/game_file.h"
#include "data/read_game.h"
#include "methods/graphical.h"
#include "methods/graphical_picture.h"
#include "methods/graphical_report.h"
#include "rt/cp866.h"
#include "rt/text_file.h"
#include "ui/palette.h"
#include "ui/screen_layout.h"

namespace matgame {

namespace {

// The solution stands right of the picture, up to the work area's edge.
constexpr int kSummaryColumn = 52;
// Both edge columns count: 78 - 52 + 1 gives 27 characters.
constexpr std::size_t kSummaryWidth = 78 - kSummaryColumn + 1;

void ShowFileTitle(Console& console, DataSource source) {
  ShowTitle(console, 2,
            " РЕШЕНИЕ ИГРЫ  Г Р А Ф И Ч Е С К И М  МЕТОДОМ.      ФАЙЛ : "_cp,
            DataFileName(source));
}

void RefuseGame(Console& console) {
  ClearWorkArea(console);
  ShowMessageBox(console, {13, 9, 67, 12},
                 {{7, 1, "Графический метод решает игры 2 x n и m x 2"_cp},
                  {5, 2, "Сократите размерность или выберите другой метод"_cp},
                  {16, 4, kPressAnyKey}});
}

// The picture from the work area's top-left corner, cell by cell in the
// colours of its kinds.
void ShowPicture(Console& console, const GraphicalPicture& picture) {
  Screen& screen = console.screen();
  const Rect area = screen.window();
  // The window's corner is added to each cell, so the picture follows the work area wherever it
  // lies. The kinds are read at the same row and column as the text and must cover at least as
  // many cells.
  for (std::size_t y = 0; y < picture.text.size(); ++y) {
    const std::string& row = picture.text[y];
    for (std::size_t x = 0; x < row.size(); ++x) {
      const auto kind = static_cast<PictureCell>(picture.kinds[y][x]);
      screen.PutText(area.x1 + static_cast<int>(x),
                     area.y1 + static_cast<int>(y), row.substr(x, 1),
                     PictureCellAttr(kind));
    }
  }
}

}  // namespace

std::uint8_t PictureCellAttr(PictureCell kind) {
  switch (kind) {
    case PictureCell::kAxis:
    case PictureCell::kLabel:
      return kPictureAxisAttr;
    case PictureCell::kLine:
      return kPictureLineAttr;
    case PictureCell::kEnvelope:
      return kPictureEnvelopeAttr;
    case PictureCell::kOptimum:
      return kPictureOptimumAttr;
    case PictureCell::kDrop:
      return kPictureDropAttr;
    case PictureCell::kBlank:
      break;
  }
  // A blank cell ends up here and blends with the work area.
  return kWorkAreaAttr;
}

void SolveGraphical(Console& console) {
  DataSource source = DataSource::Leave;
  const std::optional<GameMatrix> game = ChooseAndReadGame(
      console, HeaderNumbers::kReals,
      TitledOpening(console, 8,
                    "Р Е Ш Е Н И Е   И Г Р Ы   Г Р А Ф И Ч Е С К И М   "
                    "М Е Т О Д О М"_cp,
                    &source));
  // Without a game there is no file name to show and nothing to solve, so the screen is left as
  // the choice left it.
  if (!game)
    return;

  ShowFileTitle(console, source);
  const GraphicalSolution solution = SolveGameGraphically(*game);
  if (solution.kind == GraphicalCase::kRefused) {
    // The earlier "graf.txt" stays: nothing was solved.
    RefuseGame(console);
    ToWholeScreen(console);
    return;
  }

  // Opened only after the refusal check, so a refused game never reaches the writer.
  TextWriter file(kGraphicalResultFile);
  for (const std::string& line : GraphicalFileLines(solution))
    file.WriteLine(line);
  file.Commit();

  ClearWorkArea(console);
  Screen& screen = console.screen();
  // No picture is drawn here, so the text may use the full width: 10 blanks and up to 68
  // characters end at column 78, the same edge as the narrow summary's.
  if (solution.kind == GraphicalCase::kPure) {
    screen.GoToXY(1, 5);
    for (const std::string& line : GraphicalSummaryLines(solution, 68))
      screen.WriteLine(std::string(10, ' ') + line);
  } else {
    ShowPicture(console, DrawGraphicalPicture(solution));
    int row = 2;
    for (const std::string& line :
         GraphicalSummaryLines(solution, kSummaryWidth))
      screen.WriteAt(kSummaryColumn, row++, line);
  }
  ShowClosingBox(console, 22);
}

}  // namespace matgame
