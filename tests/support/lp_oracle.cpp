/*
 * Turns a matrix game into a linear program and returns its optimum as the value of the game. The
 * unknowns are the row player's probabilities and the guaranteed win v, which is maximised. GLPK
 * works in double, so the long double result has no more than double precision.
 */
#include "tests/support/lp_oracle.h"

#include <glpk.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace matgame::testing {

long double GameValueByGlpk(const GameMatrix& game) {
  const int m = game.RowCount();
  const int n = game.ColumnCount();
  if (m <= 0 || n <= 0)
    return 0;

  glp_term_out(GLP_OFF);
  std::unique_ptr<glp_prob, decltype(&glp_delete_prob)> lp(glp_create_prob(),
                                                           &glp_delete_prob);
  glp_prob* p = lp.get();
  glp_set_obj_dir(p, GLP_MAX);

  // Columns 1..m: the row player's probabilities; column m+1: the value.
  glp_add_cols(p, m + 1);
  for (int i = 1; i <= m; ++i)
    glp_set_col_bnds(p, i, GLP_LO, 0.0, 0.0);
  // The value must be free in sign, since a game such as {{-2.5}} has a negative one.
  glp_set_col_bnds(p, m + 1, GLP_FR, 0.0, 0.0);
  glp_set_obj_coef(p, m + 1, 1.0);

  // Rows 1..n: the win against column j is at least v; row n+1: sum x = 1.
  glp_add_rows(p, n + 1);
  for (int j = 1; j <= n; ++j)
    glp_set_row_bnds(p, j, GLP_LO, 0.0, 0.0);
  glp_set_row_bnds(p, n + 1, GLP_FX, 1.0, 1.0);

  // GLPK reads these arrays from index 1, so element 0 is filler and the count passed later is the
  // size less one.
  std::vector<int> ia(1), ja(1);
  std::vector<double> ar(1);
  auto add = [&](int row, int col, double value) {
    ia.push_back(row);
    ja.push_back(col);
    ar.push_back(value);
  };
  for (int j = 1; j <= n; ++j) {
    for (int i = 1; i <= m; ++i)
      add(j, i, static_cast<double>(game.at(i, j)));
    // Moving v to the left side lets the row's lower bound stay 0.
    add(j, m + 1, -1.0);
  }
  for (int i = 1; i <= m; ++i)
    add(n + 1, i, 1.0);
  glp_load_matrix(p, static_cast<int>(ia.size()) - 1, ia.data(), ja.data(),
                  ar.data());

  glp_smcp parm;
  glp_init_smcp(&parm);
  parm.msg_lev = GLP_MSG_OFF;
  // A zero return only says the simplex ran to its end; the status tells whether it reached an
  // optimum.
  if (glp_simplex(p, &parm) != 0 || glp_get_status(p) != GLP_OPT)
    throw std::runtime_error("GLPK found no optimum");
  return glp_get_obj_val(p);
}

}  // namespace matgame::testing
