#include "methods/simplex_screen.h"

#include <optional>
#include <string>

#include "data/game_file.h"
#include "data/game_matrix.h"
#include "data/read_game.h"
#include "methods/simplex_tableau.h"
#include "rt/cp866.h"
#include "rt/text_file.h"
#include "ui/screen_layout.h"

namespace matgame {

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
  const SimplexSolution solution = SolveGameBySimplex(*game);

  screen.GoToXY(22, 5);
  screen.WriteLine("Данные считаны! Начинаем обработку!"_cp);
  if (solution.end == SimplexEnd::kOptimal)
    screen.WriteLine("                               Этап 2 окончен!!!"_cp);

  for (const std::string& line : solution.protocol)
    protocol.WriteLine(line);
  protocol.Commit();

  ShowClosingBox(console, 21);
}

}  // namespace matgame
