#include "rt/run_error.h"

#include <utility>

namespace matgame {

namespace {

std::string ReportText(int code, const std::string& where) {
  // Appended piece by piece: g++ 12 at -O2 warns falsely (-Wrestrict) on a
  // chain of operator+ that starts from a literal.
  std::string text = "Runtime error ";
  text += std::to_string(code);
  text += " at ";
  text += where;
  text += '.';
  return text;
}

}  // namespace

RunError::RunError(int code, std::string where)
    : std::runtime_error(ReportText(code, where)),
      code_(code),
      where_(std::move(where)) {}

void ThrowRunError(int code, const std::string& where) {
  throw RunError(code, where);
}

std::string RunErrorReport(const RunError& error) {
  return ReportText(error.code(), error.where());
}

}  // namespace matgame
