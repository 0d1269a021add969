#include "kit/terminal/terminal_output.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <string>
#include <thread>

#include "kit/terminal/terminal_backend.h"

namespace matgame {
namespace {

struct Pipe {
  int read_end = -1, write_end = -1;
  Pipe() {
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    read_end = fds[0];
    write_end = fds[1];
  }
  ~Pipe() {
    if (read_end >= 0)
      close(read_end);
    if (write_end >= 0)
      close(write_end);
  }
};

double ThreadCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) /
             1e6;
}

// A full terminal (a non-blocking pipe nobody reads for a while) is waited
// for, not asked again and again: every byte arrives in order, and the
// writer's thread spends a small part of the wait on the processor.
TEST(TerminalOutput, FullTerminalIsWaitedForWithoutSpinning) {
  Pipe p;
  fcntl(p.write_end, F_SETFL, fcntl(p.write_end, F_GETFL) | O_NONBLOCK);
  std::string bytes;
  for (int i = 0; bytes.size() < 300'000; ++i)
    bytes += std::to_string(i) + ' ';
  std::string received;
  std::thread reader([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    char buffer[4096];
    for (ssize_t n; (n = read(p.read_end, buffer, sizeof buffer)) > 0;)
      received.append(buffer, static_cast<std::size_t>(n));
  });
  const double cpu_before = ThreadCpuSeconds();
  const int error = WriteAllTo(p.write_end, bytes.data(), bytes.size());
  const double cpu = ThreadCpuSeconds() - cpu_before;
  close(p.write_end);
  p.write_end = -1;
  reader.join();
  EXPECT_EQ(error, 0);
  EXPECT_EQ(received, bytes);
  // Asking again at once would keep the processor busy the whole 0.4 s.
  EXPECT_LT(cpu, 0.15);
}

// Any other failure is given back, at once.
TEST(TerminalOutput, OtherFailuresAreReported) {
  auto old = std::signal(SIGPIPE, SIG_IGN);
  {
    Pipe p;
    close(p.read_end);
    p.read_end = -1;
    EXPECT_EQ(WriteAllTo(p.write_end, "abc", 3), EPIPE);
  }
  std::signal(SIGPIPE, old);
  EXPECT_EQ(WriteAllTo(-1, "abc", 3), EBADF);
  EXPECT_EQ(WriteAllTo(-1, "", 0), 0);  // nothing to write, nothing tried
}

// A sequence longer than the store is refused when it is set, not cut.
TEST(TerminalOutput, SequenceTooLongForItsStoreFailsAtSetUp) {
  SequenceStore store;
  const std::string fits(SequenceStore::kRoom, 'x');
  store.Set(fits);
  EXPECT_EQ(std::string(store.data(), store.size()), fits);
  EXPECT_THROW(store.Set(fits + "y"), TerminalSetupError);
  EXPECT_EQ(std::string(store.data(), store.size()), fits);
}

}  // namespace
}  // namespace matgame
