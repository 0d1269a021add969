#include "rt/printer.h"

#include <string>
#include <utility>

#include "rt/cp866.h"
#include "rt/run_error.h"

namespace matgame {

namespace {

constexpr const char* kWhere = "PRN";

// "PRN" when the program has no printer back end.
class NoDevice : public PrinterDevice {
 public:
  bool Write(std::string_view) override { return false; }
  bool Finish() override { return false; }
  std::string FailureReason() const override {
    return std::string("Печать невозможна: принтер не подключен"_cp);
  }
};

PrinterDeviceFactory& InstalledFactory() {
  static PrinterDeviceFactory factory;
  return factory;
}

// Without paper the student still has a way to hand the report in.
[[noreturn]] void DeviceFault(const PrinterDevice& device) {
  ThrowRunError(kDeviceWriteFault, kWhere,
                device.FailureReason() + std::string(kSaveAsPdfHint));
}

// The line as UTF-8 for paper: control codes come out as their screen
// glyphs, so no escape sequence reaches the printer, except the two that
// mean layout on paper: a form feed starts a new page, a tab is a tab.
std::string PrintedText(std::string_view cp866) {
  std::string out;
  out.reserve(cp866.size() * 2 + 1);
  std::size_t start = 0;
  for (std::size_t i = 0; i <= cp866.size(); ++i) {
    if (i < cp866.size() && cp866[i] != '\f' && cp866[i] != '\t')
      continue;
    out += Cp866ToUtf8(cp866.substr(start, i - start));
    if (i < cp866.size())
      out.push_back(cp866[i]);
    start = i + 1;
  }
  out.push_back('\n');
  return out;
}

}  // namespace

PrinterDeviceFactory SetPrinterDeviceFactory(PrinterDeviceFactory factory) {
  return std::exchange(InstalledFactory(), std::move(factory));
}

Printer::Printer(std::unique_ptr<PrinterDevice> device)
    : device_(std::move(device)) {}

Printer Printer::Open() {
  const PrinterDeviceFactory& factory = InstalledFactory();
  std::unique_ptr<PrinterDevice> device;
  if (factory)
    device = factory();
  if (!device)
    device = std::make_unique<NoDevice>();
  return Printer(std::move(device));
}

void Printer::WriteLine(std::string_view cp866) {
  if (!device_)
    ThrowRunError(kFileNotOpen, kWhere);
  if (!device_->Write(PrintedText(cp866)))
    DeviceFault(*device_);
}

std::string Printer::Close() {
  if (!device_)
    return {};
  // Destroyed on the way out whatever happens: a failed job is cancelled.
  std::unique_ptr<PrinterDevice> device = std::move(device_);
  if (!device->Finish())
    DeviceFault(*device);
  return device->Outcome();
}

}  // namespace matgame
