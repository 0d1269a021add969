// What the benchmarks share: GLPK's programme of a 12 x 12 game and the
// reporter that keeps each benchmark's time for the figures.
#pragma once

#include <benchmark/benchmark.h>
#include <glpk.h>

#include <map>
#include <string>
#include <vector>

namespace matgame::bench {

// maximise y1 + ... + y12 subject to A y <= 1, y >= 0, A the 144 values
// row by row, as the simplex method's programme; GLPK's objective (1 / v).
class GlpkProgramme {
 public:
  explicit GlpkProgramme(const std::vector<double>& values)
      : ar_(values.size() + 1) {
    for (std::size_t k = 0; k < values.size(); ++k) {
      ia_.push_back(static_cast<int>(k / 12) + 1);
      ja_.push_back(static_cast<int>(k % 12) + 1);
      ar_[k + 1] = values[k];
    }
    glp_init_smcp(&options_);
    options_.msg_lev = GLP_MSG_OFF;
  }

  double Solve(bool exact) {
    glp_prob* lp = glp_create_prob();
    glp_set_obj_dir(lp, GLP_MAX);
    glp_add_rows(lp, 12);
    glp_add_cols(lp, 12);
    for (int i = 1; i <= 12; ++i)
      glp_set_row_bnds(lp, i, GLP_UP, 0.0, 1.0);
    for (int j = 1; j <= 12; ++j) {
      glp_set_col_bnds(lp, j, GLP_LO, 0.0, 0.0);
      glp_set_obj_coef(lp, j, 1.0);
    }
    glp_load_matrix(lp, 144, ia_.data(), ja_.data(), ar_.data());
    if (exact)
      glp_exact(lp, &options_);
    else
      glp_simplex(lp, &options_);
    const double value = glp_get_obj_val(lp);
    glp_delete_prob(lp);
    return value;
  }

 private:
  std::vector<int> ia_{0}, ja_{0};
  std::vector<double> ar_;
  glp_smcp options_;
};

// Keeps each benchmark's time per iteration (ns) as it reports it.
class KeepingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration)
        ns[run.benchmark_name()] =
            run.GetAdjustedRealTime() * 1e9 /
            benchmark::GetTimeUnitMultiplier(run.time_unit);
  }
  std::map<std::string, double> ns;
};

}  // namespace matgame::bench
