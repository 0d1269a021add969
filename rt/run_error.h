// Fatal run-time stops. A RunError travels up to main, which restores the
// terminal, prints "Runtime error N at WHERE." and exits with N.
#pragma once

#include <stdexcept>
#include <string>

namespace matgame {

// The error numbers the program can stop with.
enum RunErrorCode : int {
  kFileNotFound = 2,
  kPathNotFound = 3,
  kFileAccessDenied = 5,
  kDiskReadError = 100,
  kDiskWriteError = 101,
  kFileNotOpen = 103,
  kInvalidNumericFormat = 106,
  kDeviceWriteFault = 160,
  kFloatingPointOverflow = 205,
};

class RunError : public std::runtime_error {
 public:
  RunError(int code, std::string where);
  int code() const { return code_; }
  const std::string& where() const { return where_; }

 private:
  int code_;
  std::string where_;
};

// Stops the program with error `code`; `where` names the code location.
[[noreturn]] void ThrowRunError(int code, const std::string& where);

// "Runtime error 106 at ReadReal."
std::string RunErrorReport(const RunError& error);

}  // namespace matgame
