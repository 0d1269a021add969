// The dispatch table: each menu key and the action it runs.
#include "app/main_menu.h"
#include "data/enter_formula.h"
#include "data/enter_matrix.h"
#include "methods/analytic_screen.h"
#include "methods/iterative_screen.h"
#include "methods/simplex_screen.h"
#include "reduce/dominance_screen.h"
#include "reports/printing.h"
#include "reports/title_page.h"
#include "reports/viewers.h"
#include "rt/cp866.h"

namespace matgame {

namespace {

auto View(std::string_view name) {
  return [name](Console& console) { ViewTextFile(console, name); };
}

}  // namespace

ActionTable MainActions() {
  return {
      {11, EnterMatrix},
      {12, EnterFormula},
      {2, ReduceByDominance},
      {31, SolveAnalytic2x2},
      {32, SolveIterative},
      {33, SolveSimplex},
      {41, View("2x2.txt")},
      {42, [](Console& console) { ViewIterativeResults(console, ""); }},
      {43, [](Console& console) { ViewWideTextFile(console, "simpl.txt"); }},
      {51, View("d4.txt")},
      {52, View("d2.txt")},
      {53, View("d1.txt")},
      {61, MakeTitlePage},
      {62, PrintMainPart},
      {63, PrintResults},
  };
}

}  // namespace matgame
