// The loop every reader of a game file runs: ask which file, report a
// missing one and ask again, refuse a file whose counts are not whole
// numbers 0..12.
#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "data/game_file.h"
#include "data/game_matrix.h"
#include "kit/console.h"

namespace matgame {

struct ReadGameOptions {
  // Draws the action's opening screen; called before every question, so the
  // screen is drawn afresh after a missing file was reported.
  std::function<void()> show_opening;
  // When set, receives the source the game was read from (its file name is
  // DataFileName of it).
  DataSource* chosen = nullptr;
  // Esc in the chooser leaves instead of choosing the highlighted file (an
  // action that rewrites the file it reads).
  bool esc_leaves = false;
};

// The options of an action whose opening screen is ShowOpening(column,
// title) of ui/screen_layout.h; `chosen` as above.
ReadGameOptions TitledOpening(Console& console,
                              int column,
                              std::string_view title,
                              DataSource* chosen);

// ChooseDataSource; Leave: nothing. A missing file: ReportNoDataFile and the
// question again. Bad counts: ReportBadGameSize and nothing (the action
// returns to the menu). A value that is not a number: run-time error 106.
std::optional<GameMatrix> ChooseAndReadGame(
    Console& console,
    HeaderNumbers header,
    const ReadGameOptions& options = {});

// The red box saying the file holds no game of 0..12 rows and columns, and
// a key. Clears the window in force first, like the other message boxes.
void ReportBadGameSize(Console& console);

}  // namespace matgame
