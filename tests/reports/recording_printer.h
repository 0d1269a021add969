// A stand-in for the spooler: installed as the device "PRN" opens, it keeps
// every job and exactly the bytes that reached it, write by write.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "rt/printer.h"

namespace matgame::testing {

struct RecordedJob {
  std::vector<std::string> writes;  // one per printed line, line end included
  bool closed = false;
};

class RecordingPrinter {
 public:
  RecordingPrinter()
      : previous_(SetPrinterDeviceFactory(
            [this] { return std::make_unique<Device>(Open()); })) {}
  ~RecordingPrinter() { SetPrinterDeviceFactory(std::move(previous_)); }
  RecordingPrinter(const RecordingPrinter&) = delete;
  RecordingPrinter& operator=(const RecordingPrinter&) = delete;

  // Every time "PRN" was opened, in order.
  const std::deque<RecordedJob>& jobs() const { return jobs_; }

 private:
  class Device : public PrinterDevice {
   public:
    explicit Device(RecordedJob* job) : job_(job) {}
    void Write(std::string_view utf8) override {
      job_->writes.emplace_back(utf8);
    }
    void Close() override { job_->closed = true; }

   private:
    RecordedJob* job_;
  };

  RecordedJob* Open() {
    jobs_.emplace_back();
    return &jobs_.back();
  }

  std::deque<RecordedJob> jobs_;  // addresses stay put as jobs are added
  PrinterDeviceFactory previous_;
};

}  // namespace matgame::testing
