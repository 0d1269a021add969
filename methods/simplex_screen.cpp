#include "methods/simplex_screen.h"

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/game_file.h"
#include "data/game_matrix.h"
#include "data/read_game.h"
#include "methods/simplex_tableau.h"
#include "rt/cp866.h"
#include "rt/number_text.h"
#include "rt/run_error.h"
#include "rt/text_file.h"
#include "ui/screen_layout.h"

namespace matgame {

namespace {

// The rows of the work area the answer takes, above the closing box.
constexpr int kValueRow = 8;
// A player has at most 12 shares, which at six to a row fill two rows: 10 and 11 for the first
// player, 12 and 13 for the second. Fewer shares per row or a larger game would make the blocks
// overlap.
constexpr int kFirstPlayerRow = 10;
constexpr int kSecondPlayerRow = 12;
constexpr int kProtocolRow = 15;
constexpr int kStrategiesPerRow = 6;

// "  Стратегия 1-го игрока:" and the shares, six to a row.
void ShowStrategy(Screen& screen,
                  int row,
                  std::string_view label,
                  const std::vector<long double>& shares) {
  screen.WriteAt(1, row, label);
  // The label's byte count is also its width, as CP866 has one byte per character. Each share
  // takes 7 columns, a space and six characters such as 0.2500; the eighth (k = 7) lands in the
  // second place of the second row.
  const int column = static_cast<int>(label.size()) + 1;
  for (std::size_t k = 0; k < shares.size(); ++k) {
    const int line = static_cast<int>(k) / kStrategiesPerRow;
    const int place = static_cast<int>(k) % kStrategiesPerRow;
    screen.WriteAt(column + 7 * place, row + line,
                   " " + FormatFixed(shares[k], 6, 4));
  }
}

// What the student needs from the protocol, in the free rows: the value of
// the game as entered (the protocol's v is the shifted game's), both
// strategies and the protocol's name.
void ShowAnswer(Console& console,
                const GameMatrix& game,
                const SimplexAnswer& answer,
                const SimplexSolution& solution) {
  Screen& screen = console.screen();
  if (solution.end == SimplexEnd::kPivotLimit) {
    screen.WriteAt(1, kValueRow,
                   std::string("  Решение не найдено за "_cp) +
                       std::to_string(kMaxSimplexPivots) +
                       std::string(" итераций (ошибки округления)."_cp));
    screen.WriteAt(1, kFirstPlayerRow,
                   "  Решите игру другим методом или проверьте решение."_cp);
  } else if (game.RowCount() > 0 && game.ColumnCount() > 0) {
    screen.WriteAt(1, kValueRow,
                   std::string("  Цена игры: v - сдвиг = "_cp) +
                       FormatFixed(solution.value, 0, 4) + " - " +
                       FormatFixed(solution.exact_shift, 0, 4) + " = " +
                       FormatFixed(answer.value, 0, 4));
    constexpr std::string_view kFirst = "  Стратегия 1-го игрока:"_cp;
    if (answer.first.empty())
      screen.WriteAt(1, kFirstPlayerRow,
                     std::string(kFirst) + std::string(" любая"_cp));
    else
      ShowStrategy(screen, kFirstPlayerRow, kFirst, answer.first);
    ShowStrategy(screen, kSecondPlayerRow, "  Стратегия 2-го игрока:"_cp,
                 answer.second);
  }
  screen.WriteAt(1, kProtocolRow,
                 std::string("  Протокол решения записан в файл "_cp) +
                     std::string(kSimplexResultFile));
}

}  // namespace

ScratchFile WriteLpFile(const GameMatrix& shifted,
                        const std::function<void()>& on_wait) {
  return ScratchFile(kSimplexScratchFile, LpFileBytes(shifted), on_wait);
}

SimplexSolution SolveGameBySimplexThroughFile(
    const GameMatrix& game,
    const std::function<void()>& on_wait) {
  const SimplexStart start = ShiftForSimplex(game);
  ScratchFile lp = WriteLpFile(start.shifted, on_wait);
  TextReader lp_file = lp.Reopen();
  // Read whole already: erased at once, so that no error later in the run
  // leaves it behind.
  lp.Erase();
  return SolveLpProgramme(start, lp_file);
}

void SolveSimplex(Console& console) {
  DataSource source = DataSource::Leave;
  const std::optional<GameMatrix> game = ChooseAndReadGame(
      console, HeaderNumbers::kReals,
      TitledOpening(console, 9,
                    "Р Е Ш Е Н И Е   З А Д А Ч И   С И М П Л Е К С - М "
                    "Е Т О Д О М"_cp,
                    &source));
  if (!game)
    return;

  Screen& screen = console.screen();
  ShowTitle(console, 3,
            "РЕШЕНИЕ ЗАДАЧИ  С И М П Л Е К С - М Е Т О Д О М.        ФАЙЛ :"_cp,
            DataFileName(source));
  ClearWorkArea(console);
  screen.WriteAt(16, 2,
                 "ПРОГРАММА РЕШАЕТ ЗАДАЧИ ЛИНЕЙНОГО ПРОГРАММИРОВАНИЯ"_cp);
  screen.WriteAt(25, 3, "ДВУХ ЭТАПНЫМ СИМПЛЕКС МЕТОДОМ !!!"_cp);

  TextWriter protocol(kSimplexResultFile);
  // Another copy of the program solving in this folder holds "f.txt" for
  // a moment: the wait is said while it lasts.
  constexpr int kWaitRow = 5;
  bool waited = false;
  const SimplexSolution solution = SolveGameBySimplexThroughFile(*game, [&] {
    screen.WriteAt(
        3, kWaitRow,
        std::string("Рабочий файл "_cp) + std::string(kSimplexScratchFile) +
            std::string(" занят другой копией программы: ждем..."_cp));
    console.Delay(0);
    waited = true;
  });
  if (waited)
    screen.WriteAt(1, kWaitRow, std::string(76, ' '));

  screen.GoToXY(22, 5);
  screen.WriteLine("Данные считаны! Начинаем обработку!"_cp);
  if (solution.end == SimplexEnd::kOptimal)
    screen.WriteLine("                               Этап 2 окончен!!!"_cp);

  protocol.WriteLines(solution.protocol);
  protocol.Commit();

  ShowAnswer(console, *game, GameAnswer(solution), solution);

  ShowClosingBox(console, 21);
}

}  // namespace matgame
