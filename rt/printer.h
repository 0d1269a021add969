// The printer device "PRN". The program writes CP866 lines to it; each line
// reaches the printer back end as UTF-8 text the moment it is written. No
// heading, page break or form feed is ever added; a form feed or a tab in a
// line is sent as itself.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "rt/cp866.h"

namespace matgame {

// Said after every printer failure's reason: the report needs no printer.
inline constexpr std::string_view kSaveAsPdfHint =
    ". Отчет можно сохранить в PDF: меню \"Отчет\", пункт \"Отчет в PDF\"."_cp;

// A printer back end: the machine's spooler (chosen by the main program) or
// a recorder installed by a test.
class PrinterDevice {
 public:
  // A device destroyed before Finish succeeded cancels its job, so nothing
  // half printed stays queued.
  virtual ~PrinterDevice() = default;
  // Sends one printed line (UTF-8, its end included). False when the line
  // could not be sent; FailureReason says why.
  virtual bool Write(std::string_view utf8) = 0;
  // Ends the job. False when the job failed.
  virtual bool Finish() = 0;
  // Why the last Write or Finish failed, in plain Russian words (CP866),
  // naming the device and the back end's own message where there is one.
  virtual std::string FailureReason() const = 0;
  // After a Finish that succeeded, what the user is told of a job not yet
  // known to be printed ("Отправлено на принтер NAME, задание N", CP866);
  // empty when there is nothing to tell.
  virtual std::string Outcome() const { return {}; }
};

using PrinterDeviceFactory = std::function<std::unique_ptr<PrinterDevice>()>;

// Installs the device "PRN" opens; an empty factory leaves "PRN" without a
// device, so that printing is error 160. Returns the factory in force
// before.
PrinterDeviceFactory SetPrinterDeviceFactory(PrinterDeviceFactory factory);

// "PRN" opened for writing, like a text file.
class Printer {
 public:
  // Opens the device of the factory in force.
  static Printer Open();

  // `cp866`, turned into UTF-8, then a line end (LF). A device that fails
  // is run-time error 160 with the device's reason.
  void WriteLine(std::string_view cp866);
  // Ends the job; later writes are run-time error 103. Returns the
  // device's Outcome.
  std::string Close();

 private:
  explicit Printer(std::unique_ptr<PrinterDevice> device);
  std::unique_ptr<PrinterDevice> device_;
};

}  // namespace matgame
