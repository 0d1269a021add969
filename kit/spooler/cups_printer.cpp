#include "kit/spooler/cups_printer.h"

#include <sys/socket.h>

#include <csignal>
#include <string>

#include "kit/spooler/cups_library.h"
#include "rt/cp866.h"

namespace matgame {

namespace {

constexpr const char* kJobTitle = "matgame";
constexpr int kConnectTimeoutMs = 10000;

// The words of a failure, with CUPS's own message (UTF-8) as it comes.
std::string Reason(std::string_view words, std::string_view detail) {
  std::string out(words);
  if (!detail.empty()) {
    out += " (CUPS: ";
    out += Utf8ToCp866(detail);
    out += ')';
  }
  return out;
}

class CupsPrinter : public PrinterDevice {
 public:
  CupsPrinter() {
    // A spooler that drops the connection must give an error, not end the
    // program by a signal.
    old_sigpipe_ = std::signal(SIGPIPE, SIG_IGN);
  }

  ~CupsPrinter() override {
    if (job_ != 0 && !finished_)
      CancelJob();
    if (http_ != nullptr)
      cups_->httpClose(http_);
    std::signal(SIGPIPE, old_sigpipe_);
  }

  CupsPrinter(const CupsPrinter&) = delete;
  CupsPrinter& operator=(const CupsPrinter&) = delete;

  bool Write(std::string_view utf8) override {
    if (job_ == 0 && !StartJob())
      return false;
    if (cups_->cupsWriteRequestData(http_, utf8.data(), utf8.size()) !=
            cups::kHttpStatusContinue ||
        cups_->httpFlushWrite(http_) < 0)
      return Fail("Печать прервана: службе печати не передана строка"_cp);
    return true;
  }

  bool Finish() override {
    if (job_ == 0)
      return true;  // nothing was printed, nothing was sent
    if (cups_->cupsFinishDocument(http_, dest_name_.c_str()) >
        cups::kIppStatusOkEventsComplete)
      return Fail("Печать прервана: служба печати не приняла задание"_cp);
    finished_ = true;
    return true;
  }

  std::string FailureReason() const override { return reason_; }

 private:
  bool StartJob() {
    std::string error;
    cups_ = cups::Load(error);
    if (cups_ == nullptr) {
      reason_ = std::string(
          "Печать невозможна: не загружается библиотека печати "_cp);
      reason_ += cups::kSoname;
      reason_ += " (" + error + ")";
      return false;
    }
    http_ = cups_->httpConnect2(cups_->cupsServer(), cups_->ippPort(), nullptr,
                                AF_UNSPEC, cups_->cupsEncryption(), 1,
                                kConnectTimeoutMs, nullptr);
    if (http_ == nullptr)
      return Fail("Печать невозможна: нет связи со службой печати"_cp,
                  cups_->cupsServer());
    cups::Dest* dest = cups_->cupsGetNamedDest(http_, nullptr, nullptr);
    if (dest == nullptr)
      return Fail("Печать невозможна: нет принтера по умолчанию"_cp);
    dest_name_ = dest->name;
    cups_->cupsFreeDests(1, dest);
    job_ =
        cups_->cupsCreateJob(http_, dest_name_.c_str(), kJobTitle, 0, nullptr);
    if (job_ == 0)
      return Fail("Печать невозможна: принтер не принимает задания"_cp);
    if (cups_->cupsStartDocument(http_, dest_name_.c_str(), job_, kJobTitle,
                                 cups::kFormatText,
                                 1) != cups::kHttpStatusContinue)
      return Fail("Печать невозможна: принтер не принимает задания"_cp);
    return true;
  }

  // Records why, with CUPS's message unless `detail` is given.
  bool Fail(std::string_view words, const char* detail = nullptr) {
    if (detail == nullptr)
      detail = cups_->cupsLastErrorString();
    reason_ = Reason(words, detail != nullptr ? detail : "");
    return false;
  }

  // The job was created but not completed: take it off the queue. The
  // connection that failed may be unusable, so CUPS's default one is used.
  void CancelJob() {
    if (http_ != nullptr) {
      cups_->httpClose(http_);
      http_ = nullptr;
    }
    cups_->cupsCancelJob2(nullptr, dest_name_.c_str(), job_, 0);
  }

  const cups::Library* cups_ = nullptr;
  cups::Http* http_ = nullptr;
  std::string dest_name_;
  int job_ = 0;
  bool finished_ = false;
  std::string reason_;
  void (*old_sigpipe_)(int) = SIG_DFL;
};

}  // namespace

std::unique_ptr<PrinterDevice> OpenCupsPrinter() {
  return std::make_unique<CupsPrinter>();
}

}  // namespace matgame
