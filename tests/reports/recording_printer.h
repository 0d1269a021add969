// A stand-in for the spooler: installed as the device "PRN" opens, it keeps
// every job and exactly the bytes that reached it, write by write.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "rt/printer.h"

namespace matgame::testing {

struct RecordedJob {
  std::vector<std::string> writes;  // one per printed line, line end included
  bool closed = false;              // finished
  bool cancelled = false;           // destroyed unfinished
};

class RecordingPrinter {
 public:
  RecordingPrinter()
      : previous_(SetPrinterDeviceFactory([this] { return Open(); })) {}
  ~RecordingPrinter() { SetPrinterDeviceFactory(std::move(previous_)); }
  RecordingPrinter(const RecordingPrinter&) = delete;
  RecordingPrinter& operator=(const RecordingPrinter&) = delete;

  // Every time "PRN" was opened, in order.
  const std::deque<RecordedJob>& jobs() const { return jobs_; }

  // From now on a job refuses its line `lines` + 1 (0: its first line), or
  // its finish when it has fewer lines, giving `reason` (CP866).
  void FailAfter(std::size_t lines, std::string reason) {
    fail_after_ = lines;
    reason_ = std::move(reason);
  }
  // From now on a finished job tells the user `outcome` (CP866), as a job
  // the spooler still holds does.
  void ReportOutcome(std::string outcome) { outcome_ = std::move(outcome); }

 private:
  class Device : public PrinterDevice {
   public:
    Device(RecordedJob* job, const RecordingPrinter* owner)
        : job_(job), owner_(owner) {}
    ~Device() override { job_->cancelled = !job_->closed; }
    bool Write(std::string_view utf8) override {
      if (Failing(job_->writes.size()))
        return false;
      job_->writes.emplace_back(utf8);
      return true;
    }
    bool Finish() override {
      if (owner_->fail_after_)
        return false;
      job_->closed = true;
      return true;
    }
    std::string FailureReason() const override { return owner_->reason_; }
    std::string Outcome() const override { return owner_->outcome_; }

   private:
    bool Failing(std::size_t written) const {
      return owner_->fail_after_ && written >= *owner_->fail_after_;
    }
    RecordedJob* job_;
    const RecordingPrinter* owner_;
  };

  std::unique_ptr<PrinterDevice> Open() {
    jobs_.emplace_back();
    return std::make_unique<Device>(&jobs_.back(), this);
  }

  std::deque<RecordedJob> jobs_;  // addresses stay put as jobs are added
  std::optional<std::size_t> fail_after_;
  std::string reason_;
  std::string outcome_;
  PrinterDeviceFactory previous_;
};

}  // namespace matgame::testing
