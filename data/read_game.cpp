/*
 * Leads the user from the choice of a data source to a game in memory. The chooser's answer
 * becomes a DataSource, that gives the file name for ReadGameFile, and the status that comes back
 * decides whether to ask again, stop or hand the game over. TitledOpening prepares the options for
 * this loop.
 */
#include "data/read_game.h"

#include "rt/cp866.h"
#include "ui/screen_layout.h"

namespace matgame {

void ReportBadGameSize(Console& console) {
  console.screen().ClearWindow();
  ShowMessageBox(console, {13, 9, 66, 12},
                 {{8, 1, " В файле данных неверный размер игры..."_cp},
                  {6, 2, " (строк и столбцов - целое число от 0 до 12)"_cp},
                  {16, 4, kPressAnyKey}});
}

ReadGameOptions TitledOpening(Console& console,
                              int column,
                              std::string_view title,
                              DataSource* chosen) {
  // The lambda holds the console by reference and the title as a view, so both must outlive the
  // returned options.
  return {.show_opening = [&console, column,
                           title] { ShowOpening(console, column, title); },
          .chosen = chosen};
}

std::optional<GameMatrix> ChooseAndReadGame(Console& console,
                                            HeaderNumbers header,
                                            const ReadGameOptions& options) {
  for (;;) {
    if (options.show_opening)
      options.show_opening();
    // The chooser's items are the sources, in order.
    const auto source =
        static_cast<DataSource>(ChooseDataSource(console, options.esc_leaves));
    if (source != DataSource::FromMatrix && source != DataSource::FromFormula)
      return std::nullopt;
    GameFileResult read = ReadGameFile(DataFileName(source), header);
    switch (read.status) {
      case GameFileStatus::kMissing:
        ReportNoDataFile(console);
        // Goes on with the for loop, not just out of the switch: the opening is drawn and the
        // question asked again.
        continue;
      case GameFileStatus::kBadCount:
        ReportBadGameSize(console);
        return std::nullopt;
      case GameFileStatus::kOk:
        // Written only on success; after any other outcome the caller's variable keeps its old
        // value.
        if (options.chosen)
          *options.chosen = source;
        return read.game;
    }
  }
}

}  // namespace matgame
