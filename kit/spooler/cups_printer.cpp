#include "kit/spooler/cups_printer.h"

#include <sys/socket.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>

#include "kit/spooler/cups_library.h"
#include "rt/cp866.h"

namespace matgame {

namespace {

constexpr const char* kJobTitle = "matgame";
// A spooler that takes the connection and then says nothing must not hold
// the screen: the connection and every answer wait at most this long.
constexpr int kConnectTimeoutMs = 3000;
constexpr double kAnswerTimeoutSeconds = 3.0;
// How long an accepted job is followed, and how often it is asked after.
constexpr int kFollowMs = 3000;
constexpr int kFollowStepMs = 200;

constexpr std::string_view kNoAnswer = "служба печати не отвечает"_cp;

// The spooler has been silent for the whole timeout: stop waiting, and say
// so to the printer that set it.
int GiveUpWaiting(cups::Http*, void* silent) {
  *static_cast<bool*>(silent) = true;
  return 0;
}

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
      return Fail("Печать прервана: "_cp,
                  "службе печати не передана строка"_cp);
    return true;
  }

  bool Finish() override {
    if (job_ == 0)
      return true;  // nothing was printed, nothing was sent
    if (cups_->cupsFinishDocument(http_, dest_name_.c_str()) >
        cups::kIppStatusOkEventsComplete)
      return Fail("Печать прервана: "_cp,
                  "служба печати не приняла задание"_cp);
    return FollowJob();
  }

  std::string FailureReason() const override { return reason_; }
  std::string Outcome() const override { return outcome_; }

 private:
  // A connection to the spooler of CUPS's settings whose every wait is
  // bounded; nullptr when none is made.
  cups::Http* Connect() {
    cups::Http* http = cups_->httpConnect2(
        cups_->cupsServer(), cups_->ippPort(), nullptr, AF_UNSPEC,
        cups_->cupsEncryption(), 1, kConnectTimeoutMs, nullptr);
    if (http != nullptr)
      cups_->httpSetTimeout(http, kAnswerTimeoutSeconds, GiveUpWaiting,
                            &silent_);
    return http;
  }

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
    constexpr std::string_view kCannot = "Печать невозможна: "_cp;
    http_ = Connect();
    if (http_ == nullptr)
      return Fail(kCannot, "нет связи со службой печати"_cp,
                  cups_->cupsServer());
    cups::Dest* dest = cups_->cupsGetNamedDest(http_, nullptr, nullptr);
    if (dest == nullptr)
      return Fail(kCannot, "нет принтера по умолчанию"_cp);
    dest_name_ = dest->name;
    cups_->cupsFreeDests(1, dest);
    job_ =
        cups_->cupsCreateJob(http_, dest_name_.c_str(), kJobTitle, 0, nullptr);
    if (job_ == 0)
      return Fail(kCannot, "принтер не принимает задания"_cp);
    if (cups_->cupsStartDocument(http_, dest_name_.c_str(), job_, kJobTitle,
                                 cups::kFormatText,
                                 1) != cups::kHttpStatusContinue)
      return Fail(kCannot, "принтер не принимает задания"_cp);
    return true;
  }

  // Records why: `words` after `prefix`, or that the spooler fell silent;
  // with CUPS's message unless `detail` is given.
  bool Fail(std::string_view prefix,
            std::string_view words,
            const char* detail = nullptr) {
    if (silent_) {
      reason_ = std::string(prefix) + std::string(kNoAnswer);
      return false;
    }
    if (detail == nullptr)
      detail = cups_->cupsLastErrorString();
    reason_ = Reason(std::string(prefix) + std::string(words),
                     detail != nullptr ? detail : "");
    return false;
  }

  // What the spooler says of a job or a printer: its state (0 when it does
  // not answer) and why, in its own words.
  struct State {
    int state = 0;
    std::string why;
  };

  State Ask(int operation,
            const char* uri_name,
            const std::string& uri,
            const char* message_name,
            const char* reasons_name) {
    cups::Ipp* request = cups_->ippNewRequest(operation);
    if (request == nullptr)
      return {};
    cups_->ippAddString(request, cups::kTagOperation, cups::kTagUri, uri_name,
                        nullptr, uri.c_str());
    if (operation == cups::kOpGetJobAttributes)
      cups_->ippAddInteger(request, cups::kTagOperation, cups::kTagInteger,
                           "job-id", job_);
    cups::Ipp* response = cups_->cupsDoRequest(http_, request, "/");
    if (response == nullptr)
      return {};
    State out;
    const char* state_name =
        operation == cups::kOpGetJobAttributes ? "job-state" : "printer-state";
    if (cups::Attribute* a =
            cups_->ippFindAttribute(response, state_name, cups::kTagZero))
      out.state = cups_->ippGetInteger(a, 0);
    if (cups::Attribute* a =
            cups_->ippFindAttribute(response, message_name, cups::kTagZero)) {
      const char* text = cups_->ippGetString(a, 0, nullptr);
      out.why = text != nullptr ? text : "";
    }
    if (out.why.empty())
      if (cups::Attribute* a =
              cups_->ippFindAttribute(response, reasons_name, cups::kTagZero))
        for (int i = 0; i < cups_->ippGetCount(a); ++i) {
          const char* reason = cups_->ippGetString(a, i, nullptr);
          if (reason == nullptr || std::string_view(reason) == "none")
            continue;
          if (!out.why.empty())
            out.why += ", ";
          out.why += reason;
        }
    cups_->ippDelete(response);
    return out;
  }

  // The job was accepted: followed for a few seconds, so that a job the
  // printer's back end stopped or aborted, or a stopped printer, is a
  // failure with the spooler's reason, not silence. A job still waiting is
  // reported as sent.
  bool FollowJob() {
    const std::string job_uri = "ipp://localhost/jobs/" + std::to_string(job_);
    const std::string printer_uri = "ipp://localhost/printers/" + dest_name_;
    const std::string number = std::to_string(job_);
    const std::string printer = Utf8ToCp866(dest_name_);
    constexpr std::string_view kFailed = "Печать не удалась: "_cp;
    for (int waited = 0;; waited += kFollowStepMs) {
      const State job = Ask(cups::kOpGetJobAttributes, "job-uri", job_uri,
                            "job-printer-state-message", "job-state-reasons");
      if (job.state == cups::kJobCompleted) {
        finished_ = true;
        return true;
      }
      std::string_view ended;
      if (job.state == cups::kJobStopped)
        ended = " остановлено"_cp;
      else if (job.state == cups::kJobAborted)
        ended = " прервано"_cp;
      else if (job.state == cups::kJobCanceled)
        ended = " отменено"_cp;
      if (!ended.empty()) {
        reason_ = Reason(std::string(kFailed) + std::string("задание "_cp) +
                             number + std::string(ended),
                         job.why);
        return false;
      }
      if (job.state != 0) {
        const State queue =
            Ask(cups::kOpGetPrinterAttributes, "printer-uri", printer_uri,
                "printer-state-message", "printer-state-reasons");
        if (queue.state == cups::kPrinterStopped) {
          reason_ = Reason(std::string(kFailed) + std::string("принтер "_cp) +
                               printer + std::string(" остановлен"_cp),
                           queue.why);
          return false;
        }
      }
      // Still waiting (or the spooler no longer says): it has the job.
      if (job.state == 0 || waited >= kFollowMs) {
        finished_ = true;
        outcome_ = std::string("Отправлено на принтер "_cp) + printer +
                   std::string(", задание "_cp) + number;
        return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(kFollowStepMs));
    }
  }

  // The job was created but not completed: take it off the queue. The
  // connection that failed may be unusable, so a new one is made.
  void CancelJob() {
    if (http_ != nullptr) {
      cups_->httpClose(http_);
      http_ = nullptr;
    }
    silent_ = false;
    cups::Http* http = Connect();
    if (http == nullptr)
      return;
    cups_->cupsCancelJob2(http, dest_name_.c_str(), job_, 0);
    cups_->httpClose(http);
  }

  const cups::Library* cups_ = nullptr;
  cups::Http* http_ = nullptr;
  std::string dest_name_;
  int job_ = 0;
  bool finished_ = false;
  bool silent_ = false;  // a wait for the spooler's answer timed out
  std::string reason_;
  std::string outcome_;
  void (*old_sigpipe_)(int) = SIG_DFL;
};

}  // namespace

std::unique_ptr<PrinterDevice> OpenCupsPrinter() {
  return std::make_unique<CupsPrinter>();
}

}  // namespace matgame
