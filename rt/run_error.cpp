#include "rt/run_error.h"

#include <utility>

namespace matgame {

namespace {

std::string ReportText(int code, const std::string& where) {
  return "Runtime error " + std::to_string(code) + " at " + where + ".";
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
