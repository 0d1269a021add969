#include "rt/printer.h"

#include <cups/cups.h>

#include <csignal>
#include <string>
#include <utility>

#include "rt/cp866.h"
#include "rt/run_error.h"

namespace matgame {

namespace {

constexpr const char* kWhere = "PRN";
constexpr const char* kJobTitle = "matgame";
constexpr int kConnectTimeoutMs = 10000;

[[noreturn]] void DeviceWriteFault() {
  ThrowRunError(kDeviceWriteFault, kWhere);
}

// A job on the default destination of the spooler that CUPS names (its own
// settings, CUPS_SERVER included). The job is created at the first line, so
// a print of nothing sends nothing; each line is flushed to the spooler as
// it is written.
class SpoolerDevice : public PrinterDevice {
 public:
  SpoolerDevice() {
    // A spooler that drops the connection must give an error, not end the
    // program by a signal.
    old_sigpipe_ = std::signal(SIGPIPE, SIG_IGN);
  }

  ~SpoolerDevice() override {
    if (job_ != 0 && !finished_)
      cupsCancelJob2(http_, dest_name_.c_str(), job_, 0);
    if (http_ != nullptr)
      httpClose(http_);
    std::signal(SIGPIPE, old_sigpipe_);
  }

  SpoolerDevice(const SpoolerDevice&) = delete;
  SpoolerDevice& operator=(const SpoolerDevice&) = delete;

  void Write(std::string_view utf8) override {
    if (finished_)
      DeviceWriteFault();
    if (job_ == 0)
      StartJob();
    if (cupsWriteRequestData(http_, utf8.data(), utf8.size()) !=
            HTTP_STATUS_CONTINUE ||
        httpFlushWrite(http_) < 0)
      DeviceWriteFault();
  }

  void Close() override {
    if (job_ == 0 || finished_)
      return;
    finished_ = true;
    if (cupsFinishDocument(http_, dest_name_.c_str()) >
        IPP_STATUS_OK_EVENTS_COMPLETE)
      DeviceWriteFault();
  }

 private:
  void StartJob() {
    http_ = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC,
                         cupsEncryption(), 1, kConnectTimeoutMs, nullptr);
    if (http_ == nullptr)
      DeviceWriteFault();
    cups_dest_t* dest = cupsGetNamedDest(http_, nullptr, nullptr);
    if (dest == nullptr)
      DeviceWriteFault();
    dest_name_ = dest->name;
    cupsFreeDests(1, dest);
    job_ = cupsCreateJob(http_, dest_name_.c_str(), kJobTitle, 0, nullptr);
    if (job_ == 0)
      DeviceWriteFault();
    if (cupsStartDocument(http_, dest_name_.c_str(), job_, kJobTitle,
                          CUPS_FORMAT_TEXT, 1) != HTTP_STATUS_CONTINUE)
      DeviceWriteFault();
  }

  http_t* http_ = nullptr;
  std::string dest_name_;
  int job_ = 0;
  bool finished_ = false;
  void (*old_sigpipe_)(int) = SIG_DFL;
};

PrinterDeviceFactory& InstalledFactory() {
  static PrinterDeviceFactory factory;
  return factory;
}

}  // namespace

std::unique_ptr<PrinterDevice> OpenSpoolerDevice() {
  return std::make_unique<SpoolerDevice>();
}

PrinterDeviceFactory SetPrinterDeviceFactory(PrinterDeviceFactory factory) {
  return std::exchange(InstalledFactory(), std::move(factory));
}

Printer::Printer(std::unique_ptr<PrinterDevice> device)
    : device_(std::move(device)) {}

Printer Printer::Open() {
  const PrinterDeviceFactory& factory = InstalledFactory();
  return Printer(factory ? factory() : OpenSpoolerDevice());
}

void Printer::WriteLine(std::string_view cp866) {
  if (!device_)
    ThrowRunError(kFileNotOpen, kWhere);
  // Control codes come out as their screen glyphs: only text reaches the
  // spooler, never a form feed or an escape sequence.
  std::string line = Cp866ToUtf8(cp866);
  line += '\n';
  device_->Write(line);
}

void Printer::Close() {
  if (!device_)
    return;
  std::unique_ptr<PrinterDevice> device = std::move(device_);
  device->Close();
}

}  // namespace matgame
