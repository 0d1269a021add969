// Run-time errors. A RunError raised inside an action travels up to the main
// loop, which shows it in a message box and brings the menu back; one raised
// before the menu exists reaches main, which restores the terminal, prints
// "Runtime error N at WHERE." and exits with N.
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
  // `reason`: what happened in plain Russian words (CP866), naming the file
  // or device; empty gives the general words of `code`.
  RunError(int code, std::string where, std::string reason = {});
  int code() const { return code_; }
  const std::string& where() const { return where_; }
  const std::string& reason() const { return reason_; }

 private:
  int code_;
  std::string where_;
  std::string reason_;
};

// Raises error `code`; `where` names the code location.
[[noreturn]] void ThrowRunError(int code,
                                const std::string& where,
                                std::string reason = {});

// "Runtime error 106 at ReadReal."
std::string RunErrorReport(const RunError& error);

// The general words of an error number (CP866), e.g. "Неверный формат
// числа" for 106.
std::string RunErrorWords(int code);

// The system's reason for `error_number` (an errno value) in a short Russian
// form where there is one, else the system's own text; CP866.
std::string SystemReason(int error_number);

}  // namespace matgame
