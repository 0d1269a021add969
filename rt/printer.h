// The printer device "PRN". The program writes CP866 lines to it; each line
// reaches the machine's print spooler (its default destination) as UTF-8
// text the moment it is written. No heading, page break or form feed is
// ever added.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

namespace matgame {

// Where printed text goes: the spooler, or a stand-in installed by a test.
// Receives UTF-8 bytes only, one call per printed line (its end included).
class PrinterDevice {
 public:
  virtual ~PrinterDevice() = default;
  virtual void Write(std::string_view utf8) = 0;
  // Ends the print job. A device destroyed without Close abandons the job.
  virtual void Close() = 0;
};

using PrinterDeviceFactory = std::function<std::unique_ptr<PrinterDevice>()>;

// The device of the spooler's default destination. Nothing is sent before
// the first Write, which creates the job: no spooler, no destination or a
// refused job is run-time error 160, as is any later refusal.
std::unique_ptr<PrinterDevice> OpenSpoolerDevice();

// Replaces the device "PRN" opens (tests install a recorder); an empty
// factory restores the spooler. Returns the factory in force before.
PrinterDeviceFactory SetPrinterDeviceFactory(PrinterDeviceFactory factory);

// "PRN" opened for writing, like a text file.
class Printer {
 public:
  // Opens the device of the factory in force.
  static Printer Open();

  // `cp866`, turned into UTF-8, then a line end (LF).
  void WriteLine(std::string_view cp866);
  // Ends the job; later writes are run-time error 103.
  void Close();

 private:
  explicit Printer(std::unique_ptr<PrinterDevice> device);
  std::unique_ptr<PrinterDevice> device_;
};

}  // namespace matgame
