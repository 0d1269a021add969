// The printer device against a real print spooler: a private CUPS daemon
// that the test starts itself, with its configuration, spool and socket in
// a temporary folder, reached through CUPS_SERVER as the program would be.
// Its PDF queue writes into that folder too: cups-pdf reads its settings
// only from /etc/cups, so the daemon runs in a mount namespace of its own
// where a private cups-pdf.conf is bound over that file. The machine's own
// CUPS settings are never touched.
#include <cups/cups.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "kit/console.h"
#include "kit/headless/headless_backend.h"
#include "kit/spooler/cups_printer.h"
#include "reports/printing.h"
#include "reports/title_page.h"
#include "rt/cp866.h"
#include "rt/printer.h"
#include "rt/run_error.h"
#include "rt/text_file.h"
#include "tests/support/error_code.h"
#include "tests/support/temp_dir.h"

namespace matgame {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::ErrorCodeOf;
using testing::ErrorReasonOf;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

constexpr const char* kCupsd = "/usr/sbin/cupsd";
constexpr const char* kCupsPdfBackend = "/usr/lib/cups/backend/cups-pdf";
constexpr const char* kCupsPdfConf = "/etc/cups/cups-pdf.conf";
constexpr const char* kPdfModel = "lsb/usr/cups-pdf/CUPS-PDF_noopt.ppd";
constexpr const char* kMachineCupsLogs = "/var/log/cups";
constexpr const char* kServerBin = "/usr/lib/cups";

// Runs a program (no shell) and gives its exit status; output to `log`.
int RunProgram(const std::vector<std::string>& args, const fs::path& log) {
  pid_t pid = fork();
  if (pid == 0) {
    FILE* out = std::fopen(log.c_str(), "a");
    if (out != nullptr) {
      dup2(fileno(out), 1);
      dup2(fileno(out), 2);
    }
    std::vector<char*> argv;
    for (const std::string& arg : args)
      argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool WaitFor(const std::function<bool()>& done, std::chrono::seconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline)
      return false;
    std::this_thread::sleep_for(50ms);
  }
  return true;
}

std::optional<fs::path> FirstFile(
    const fs::path& folder,
    const std::function<bool(const fs::path&)>& wanted) {
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error))
    if (wanted(entry.path()))
      return entry.path();
  return std::nullopt;
}

// True when something accepts connections on the socket `path`: a daemon
// has made its socket some time before it listens on it.
bool Answers(const std::string& path) {
  const int s = socket(AF_UNIX, SOCK_STREAM, 0);
  if (s < 0)
    return false;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  path.copy(address.sun_path, sizeof(address.sun_path) - 1);
  const bool ok =
      connect(s, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
  close(s);
  return ok;
}

// Points the CUPS library of this process (and the programs it starts) at
// `server`, as a user's CUPS_SERVER does.
void UseServer(const std::string& server) {
  setenv("CUPS_SERVER", server.c_str(), 1);
  cupsSetServer(nullptr);  // forget a server read before: read it again
}

// The reason this machine cannot run the private daemon, if any.
std::optional<std::string> MissingForPrivateDaemon() {
  if (geteuid() != 0)
    return "cupsd's PDF backend runs only as root";
  for (const char* path : {kCupsd, kCupsPdfBackend, kCupsPdfConf})
    if (!fs::exists(path))
      return std::string(path) + " is missing (tools/packages-test.txt)";
  if (RunProgram({"pdfinfo", "-v"}, "/dev/null") == 127)
    return "pdfinfo is missing (poppler-utils)";
  if (RunProgram({"unshare", "-m", "true"}, "/dev/null") != 0)
    return "no mount namespace here (unshare -m fails), so cups-pdf's "
           "settings cannot be made private";
  return std::nullopt;
}

class PrivateCups {
 public:
  // A daemon with nothing configured; AddPdfQueue makes a default queue.
  // `settings`: more lines of cupsd.conf. `backends`: printer back ends of
  // the test's own (name and shell script) beside the machine's, for
  // AddQueue.
  explicit PrivateCups(
      const std::string& settings = "",
      const std::vector<std::pair<std::string, std::string>>& backends = {})
      : root_(MakeRoot()) {
    for (const char* sub :
         {"etc", "spool", "cache", "state", "log", "pdf", "pdf-spool"})
      fs::create_directory(root_ / sub);
    std::string server_bin;
    if (!backends.empty()) {
      // The machine's programs, and a back end folder with the test's ones
      // beside the machine's.
      const fs::path bin = root_ / "bin";
      fs::create_directories(bin / "backend");
      for (const auto& entry : fs::directory_iterator(kServerBin)) {
        if (entry.path().filename() == "backend")
          continue;
        fs::create_directory_symlink(entry.path(),
                                     bin / entry.path().filename());
      }
      for (const auto& entry :
           fs::directory_iterator(fs::path(kServerBin) / "backend"))
        fs::create_symlink(entry.path(),
                           bin / "backend" / entry.path().filename());
      for (const auto& [name, script] : backends) {
        Write("bin/backend/" + name, "#!/bin/sh\n" + script);
        chmod((bin / "backend" / name).c_str(), 0755);
      }
      server_bin = "ServerBin " + bin.string() + "\n";
    }
    fs::create_directory(root_ / "tmp");
    // Filters run as the spooler's own user: they need to reach these.
    chmod(root_.c_str(), 0755);
    chmod((root_ / "tmp").c_str(), 01777);
    Write("etc/cupsd.conf",
          "Listen " + Socket() +
              "\n"
              "LogLevel debug\nBrowsing No\nWebInterface No\n"
              "DefaultAuthType None\n"
              "PreserveJobFiles Yes\nPreserveJobHistory Yes\n" +
              settings +
              "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
              "<Policy default>\n  <Limit All>\n    Order deny,allow\n"
              "    Allow all\n  </Limit>\n</Policy>\n");
    Write("etc/cups-files.conf",
          "ServerRoot " + Path("etc") + "\nRequestRoot " + Path("spool") +
              "\nTempDir " + Path("tmp") + "\nCacheDir " + Path("cache") +
              "\nStateDir " + Path("state") + "\nErrorLog " +
              Path("log/error_log") + "\nAccessLog " + Path("log/access_log") +
              "\nPageLog " + Path("log/page_log") + "\nPrintcap " +
              Path("printcap") + "\nSystemGroup root\nFileDevice No\n" +
              server_bin);
    // cups-pdf's own log would otherwise go to the machine's log folder.
    Write("cups-pdf.conf", "Out " + Path("pdf") + "\nAnonDirName " +
                               Path("pdf") + "\nSpool " + Path("pdf-spool") +
                               "\nLog " + Path("log") + "\nGrp root\n");

    const std::string script = "mount --bind " + Path("cups-pdf.conf") + " " +
                               kCupsPdfConf + " && exec " + kCupsd + " -f -c " +
                               Path("etc/cupsd.conf") + " -s " +
                               Path("etc/cups-files.conf");
    pid_ = fork();
    if (pid_ == 0) {
      // A test that dies without its destructor still ends the daemon.
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      FILE* out = std::fopen(Path("log/daemon").c_str(), "w");
      if (out != nullptr) {
        dup2(fileno(out), 1);
        dup2(fileno(out), 2);
      }
      // unshare and sh both exec: this process becomes the daemon.
      execlp("unshare", "unshare", "-m", "sh", "-c", script.c_str(),
             static_cast<char*>(nullptr));
      _exit(127);
    }
    started_ = WaitFor(
                   [&] {
                     int status = 0;
                     if (waitpid(pid_, &status, WNOHANG) == pid_) {
                       pid_ = -1;
                       return true;  // it ended: started_ is false below
                     }
                     return Answers(Socket());
                   },
                   10s) &&
               pid_ > 0;
    UseServer(Socket());
  }

  ~PrivateCups() {
    Stop();
    unsetenv("CUPS_SERVER");
    cupsSetServer(nullptr);
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }

  // Stops the daemon this test started, by its process id.
  void Stop() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      int status = 0;
      const bool ended =
          WaitFor([&] { return waitpid(pid_, &status, WNOHANG) == pid_; }, 10s);
      if (!ended) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
      }
      pid_ = -1;
    }
  }

  PrivateCups(const PrivateCups&) = delete;
  PrivateCups& operator=(const PrivateCups&) = delete;

  bool started() const { return started_; }
  std::string Socket() const { return Path("cups.sock"); }
  std::string Path(const std::string& sub) const { return root_ / sub; }
  std::string Log() const {
    return ReadBytes(root_ / "log/daemon") +
           ReadBytes(root_ / "log/error_log").substr(0, 4000);
  }

  // A PDF queue, the default destination.
  bool AddPdfQueue() {
    const fs::path log = root_ / "log/lpadmin";
    return RunProgram({"lpadmin", "-p", "pdf", "-E", "-v", "cups-pdf:/", "-m",
                       kPdfModel},
                      log) == 0 &&
           RunProgram({"lpadmin", "-d", "pdf"}, log) == 0;
  }

  // A raw queue on the back end `backend`, the default destination.
  bool AddQueue(const std::string& name, const std::string& backend) {
    const fs::path log = root_ / "log/lpadmin";
    return RunProgram({"lpadmin", "-p", name, "-E", "-v", backend + ":/"},
                      log) == 0 &&
           RunProgram({"lpadmin", "-d", name}, log) == 0;
  }

  // The documents the spooler kept, as it received them.
  std::optional<fs::path> SpooledDocument() const {
    return FirstFile(root_ / "spool", [](const fs::path& p) {
      return p.filename().string().starts_with("d");
    });
  }
  std::optional<fs::path> Pdf() const {
    return FirstFile(root_ / "pdf",
                     [](const fs::path& p) { return p.extension() == ".pdf"; });
  }

  // The pages of the PDF the queue makes, once it is there; 0 when it does
  // not come.
  int PdfPages() const {
    const fs::path info = root_ / "log/pdfinfo";
    const bool made = WaitFor(
        [&] {
          auto pdf = Pdf();
          std::error_code ignored;
          fs::remove(info, ignored);
          return pdf && RunProgram({"pdfinfo", pdf->string()}, info) == 0;
        },
        60s);
    const std::string text = made ? ReadBytes(info) : "";
    const std::size_t pages = text.find("Pages:");
    return pages == std::string::npos ? 0 : std::atoi(text.c_str() + pages + 6);
  }

 private:
  static fs::path MakeRoot() {
    std::string pattern =
        (fs::temp_directory_path() / "matgame-cups-XXXXXX").string();
    return mkdtemp(pattern.data());
  }
  void Write(const std::string& sub, const std::string& text) {
    std::ofstream(root_ / sub) << text;
  }

  fs::path root_;
  pid_t pid_ = -1;
  bool started_ = false;
};

// The machine's own CUPS settings and logs, to see that nothing changed
// them.
std::string MachineCupsSettings() {
  std::string all;
  for (const char* name : {"/etc/cups/cupsd.conf", "/etc/cups/cups-files.conf",
                           "/etc/cups/printers.conf", kCupsPdfConf})
    all += std::string(name) + ":" + ReadBytes(name) + "\n";
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(kMachineCupsLogs, error))
    all += entry.path().string() + ":" + ReadBytes(entry.path()) + "\n";
  return all;
}

class SpoolerTest : public ::testing::Test {
 protected:
  SpoolerTest() : before_(SetPrinterDeviceFactory(OpenCupsPrinter)) {}
  ~SpoolerTest() override { SetPrinterDeviceFactory(before_); }

  PrinterDeviceFactory before_;
  TempDir dir;
  HeadlessBackend backend;
  Console console{backend};
};

TEST_F(SpoolerTest, ResultFileReachesThePdfQueueAsUtf8Lines) {
  if (auto missing = MissingForPrivateDaemon())
    GTEST_SKIP() << *missing;
  const std::string machine_before = MachineCupsSettings();
  {
    PrivateCups cups;
    ASSERT_TRUE(cups.started()) << cups.Log();
    ASSERT_TRUE(cups.AddPdfQueue()) << ReadBytes(cups.Path("log/lpadmin"));

    WriteBytes("2x2.txt", std::string("Цена игры V =  1.500"_cp) + "\r\n" +
                              std::string(100, '=') + "\r\n" +
                              std::string("Стратегии: │═│"_cp) + "\r\n");
    backend.Type("\r");  // the analytic method's results
    backend.Type("Y");
    backend.Type(" ");  // the printer is ready
    PrintResults(console);
    EXPECT_EQ(backend.KeysLeft(), 0u);

    ASSERT_TRUE(
        WaitFor([&] { return cups.SpooledDocument().has_value(); }, 10s))
        << cups.Log();
    EXPECT_EQ(
        ReadBytes(*cups.SpooledDocument()),
        "Цена игры V =  1.500\n" + std::string(80, '=') + "\nСтратегии: │═│\n");

    // cups-pdf has made its page.
    EXPECT_EQ(cups.PdfPages(), 1) << cups.Log();
  }
  EXPECT_EQ(MachineCupsSettings(), machine_before);
}

// The title page made from the template that comes with the program fills
// one sheet, not one and a bit.
TEST_F(SpoolerTest, ShippedTitlePageIsOnePage) {
  if (auto missing = MissingForPrivateDaemon())
    GTEST_SKIP() << *missing;
  WriteBytes("tit.txt", ReadBytes(std::string(MATGAME_TEXT_DIR) + "/tit.txt"));
  PrivateCups cups;
  ASSERT_TRUE(cups.started()) << cups.Log();
  ASSERT_TRUE(cups.AddPdfQueue()) << ReadBytes(cups.Path("log/lpadmin"));
  backend.Type("page.txt\rЛемтов Т.Т.\r439-1\r");
  backend.Type("Y");  // print it
  backend.Type(" ");  // the printer is ready
  backend.Type(" ");  // the return box
  MakeTitlePage(console);
  EXPECT_EQ(backend.KeysLeft(), 0u);
  ASSERT_TRUE(WaitFor([&] { return cups.SpooledDocument().has_value(); }, 10s))
      << cups.Log();
  // Each line of the page as UTF-8 with its line end, and nothing else.
  std::string expected;
  TextReader page = TextReader::FromBytes(ReadBytes("page.txt"));
  for (std::string line; !page.AtEnd();) {
    page.ReadLine(line);
    expected += Cp866ToUtf8(line) + "\n";
  }
  EXPECT_NE(expected.find("Лемтов Т.Т."), std::string::npos);
  EXPECT_EQ(ReadBytes(*cups.SpooledDocument()), expected);
  EXPECT_EQ(cups.PdfPages(), 1) << cups.Log();
}

// A form feed in the text starts a new sheet; a tab reaches the spooler as
// a tab.
TEST_F(SpoolerTest, FormFeedStartsANewPage) {
  if (auto missing = MissingForPrivateDaemon())
    GTEST_SKIP() << *missing;
  PrivateCups cups;
  ASSERT_TRUE(cups.started()) << cups.Log();
  ASSERT_TRUE(cups.AddPdfQueue()) << ReadBytes(cups.Path("log/lpadmin"));
  WriteBytes("d3.txt", "first\tpage\r\n\x0C\r\nsecond page\r\n");
  backend.Type("Y  ");
  PrintMainPart(console);
  ASSERT_TRUE(WaitFor([&] { return cups.SpooledDocument().has_value(); }, 10s))
      << cups.Log();
  EXPECT_EQ(ReadBytes(*cups.SpooledDocument()),
            "first\tpage\n\x0C\nsecond page\n");
  EXPECT_EQ(cups.PdfPages(), 2) << cups.Log();
}

TEST_F(SpoolerTest, NoDestinationIsError160) {
  if (auto missing = MissingForPrivateDaemon())
    GTEST_SKIP() << *missing;
  PrivateCups cups;  // no queue at all
  ASSERT_TRUE(cups.started()) << cups.Log();
  WriteBytes("d3.txt", "text\r\n");
  backend.Type("Y ");
  const std::string reason = ErrorReasonOf([&] { PrintMainPart(console); });
  EXPECT_TRUE(reason.starts_with(
      "Печать невозможна: нет принтера по умолчанию (CUPS: "))
      << reason;
  // Where the report goes without a printer.
  EXPECT_TRUE(reason.ends_with(Cp866ToUtf8(kSaveAsPdfHint))) << reason;
}

// The spooler takes the job but refuses its document half way (it is
// larger than the spooler allows): the job is cancelled, none stays queued.
TEST_F(SpoolerTest, JobThatFailsHalfWayIsCancelled) {
  if (auto missing = MissingForPrivateDaemon())
    GTEST_SKIP() << *missing;
  PrivateCups cups("MaxRequestSize 64k\n");
  ASSERT_TRUE(cups.started()) << cups.Log();
  ASSERT_TRUE(cups.AddPdfQueue()) << ReadBytes(cups.Path("log/lpadmin"));
  std::string text;
  for (int i = 0; i < 4000; ++i)
    text += std::string(79, 'x') + "\r\n";
  WriteBytes("d3.txt", text);
  backend.Type("Y ");
  EXPECT_EQ(ErrorCodeOf([&] { PrintMainPart(console); }), 160);
  cups_job_t* jobs = nullptr;
  const int active =
      cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0, CUPS_WHICHJOBS_ACTIVE);
  cupsFreeJobs(active, jobs);
  EXPECT_EQ(active, 0) << cups.Log();
  const int all =
      cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0, CUPS_WHICHJOBS_ALL);
  ASSERT_EQ(all, 1) << cups.Log();
  EXPECT_EQ(jobs[0].state, IPP_JSTATE_CANCELED);
  cupsFreeJobs(all, jobs);
}

// The default queue is there but takes no jobs.
TEST_F(SpoolerTest, RefusedJobIsError160) {
  if (auto missing = MissingForPrivateDaemon())
    GTEST_SKIP() << *missing;
  PrivateCups cups;
  ASSERT_TRUE(cups.started()) << cups.Log();
  ASSERT_TRUE(cups.AddPdfQueue()) << ReadBytes(cups.Path("log/lpadmin"));
  ASSERT_EQ(RunProgram({"cupsreject", "pdf"}, cups.Path("log/lpadmin")), 0);
  WriteBytes("d3.txt", "text\r\n");
  backend.Type("Y ");
  const std::string reason = ErrorReasonOf([&] { PrintMainPart(console); });
  EXPECT_TRUE(reason.starts_with(
      "Печать невозможна: принтер не принимает задания (CUPS: "))
      << reason;
  EXPECT_FALSE(cups.SpooledDocument().has_value());
}

TEST_F(SpoolerTest, NoSpoolerIsError160) {
  UseServer((dir.path() / "no-spooler.sock").string());
  WriteBytes("d3.txt", "text\r\n");
  backend.Type("Y ");
  EXPECT_EQ(ErrorReasonOf([&] { PrintMainPart(console); }),
            "Печать невозможна: нет связи со службой печати (CUPS: " +
                (dir.path() / "no-spooler.sock").string() + ")" +
                Cp866ToUtf8(kSaveAsPdfHint));
  unsetenv("CUPS_SERVER");
  cupsSetServer(nullptr);
}

// A spooler that takes the connection and hangs up at once.
TEST_F(SpoolerTest, SpoolerThatHangsUpIsError160) {
  const std::string path = (dir.path() / "hang-up.sock").string();
  const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(path.size(), sizeof(address.sun_path));
  path.copy(address.sun_path, path.size());
  ASSERT_EQ(
      bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)),
      0);
  ASSERT_EQ(listen(listener, 8), 0);
  std::thread hang_up([listener] {
    for (;;) {
      const int connection = accept(listener, nullptr, nullptr);
      if (connection < 0)
        return;
      close(connection);
    }
  });
  UseServer(path);
  WriteBytes("d3.txt", "text\r\n");
  backend.Type("Y ");
  EXPECT_EQ(ErrorCodeOf([&] { PrintMainPart(console); }), 160);
  shutdown(listener, SHUT_RDWR);
  close(listener);
  hang_up.join();
  unsetenv("CUPS_SERVER");
  cupsSetServer(nullptr);
}

// The spooler goes away in the middle of a job: the lines that follow are
// an error, never a signal that ends the program.
TEST_F(SpoolerTest, SpoolerGoneMidJobIsError160) {
  if (auto missing = MissingForPrivateDaemon())
    GTEST_SKIP() << *missing;
  PrivateCups cups;
  ASSERT_TRUE(cups.started()) << cups.Log();
  ASSERT_TRUE(cups.AddPdfQueue()) << ReadBytes(cups.Path("log/lpadmin"));
  Printer printer = Printer::Open();
  printer.WriteLine("first line");
  cups.Stop();
  EXPECT_EQ(ErrorCodeOf([&] {
              for (int i = 0; i < 100000; ++i)
                printer.WriteLine(std::string(80, 'x'));
              printer.Close();
            }),
            160);
}

// A spooler that takes the connection and then says nothing: the wait for
// its answer is bounded, and the box says that it does not answer.
TEST_F(SpoolerTest, SpoolerThatDoesNotAnswerIsSaidSo) {
  const int listener = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(
      bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)),
      0);
  socklen_t length = sizeof(address);
  ASSERT_EQ(
      getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
  // The kernel accepts the connections of its backlog; nobody reads them.
  ASSERT_EQ(listen(listener, 8), 0);
  UseServer("127.0.0.1:" + std::to_string(ntohs(address.sin_port)));
  WriteBytes("d3.txt", "text\r\n");
  backend.Type("Y ");
  const auto start = std::chrono::steady_clock::now();
  const std::string reason = ErrorReasonOf([&] { PrintMainPart(console); });
  EXPECT_TRUE(
      reason.starts_with("Печать невозможна: служба печати не отвечает"))
      << reason;
  // Not CUPS's own minute: a hang, not a speed, is what this bound catches.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 30s);
  close(listener);
  unsetenv("CUPS_SERVER");
  cupsSetServer(nullptr);
}

// A back end that fails: by the spooler's error policy it stops the
// printer (keeping the job) or aborts the job. Either is a failure with the
// spooler's reason, and no job stays queued.
TEST_F(SpoolerTest, JobTheBackEndFailsIsError160WithTheReason) {
  if (auto missing = MissingForPrivateDaemon())
    GTEST_SKIP() << *missing;
  struct Case {
    const char* policy;
    std::string reason;
  };
  const Case cases[] = {
      {"stop-printer", "Печать не удалась: принтер broken остановлен (CUPS: "},
      {"abort-job", "Печать не удалась: задание 1 прервано (CUPS: "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.policy);
    PrivateCups cups(std::string("ErrorPolicy ") + c.policy + "\n",
                     {{"failing", "[ $# -eq 0 ] && exit 0\nexit 1\n"}});
    ASSERT_TRUE(cups.started()) << cups.Log();
    ASSERT_TRUE(cups.AddQueue("broken", "failing"))
        << ReadBytes(cups.Path("log/lpadmin")) << cups.Log();
    WriteBytes("d3.txt", "text\r\n");
    backend.Type("Y ");
    const std::string reason = ErrorReasonOf([&] { PrintMainPart(console); });
    EXPECT_TRUE(reason.starts_with(c.reason)) << reason << cups.Log();
    cups_job_t* jobs = nullptr;
    const int active = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0,
                                    CUPS_WHICHJOBS_ACTIVE);
    cupsFreeJobs(active, jobs);
    EXPECT_EQ(active, 0) << cups.Log();
  }
}

// A job the printer is still busy with when the following ends is reported
// as sent, with the printer and the job's number.
TEST_F(SpoolerTest, JobStillPrintingIsReportedAsSent) {
  if (auto missing = MissingForPrivateDaemon())
    GTEST_SKIP() << *missing;
  PrivateCups cups("", {{"slow", "[ $# -eq 0 ] && exit 0\nsleep 30\n"}});
  ASSERT_TRUE(cups.started()) << cups.Log();
  ASSERT_TRUE(cups.AddQueue("busy", "slow"))
      << ReadBytes(cups.Path("log/lpadmin")) << cups.Log();
  Printer printer = Printer::Open();
  printer.WriteLine("text");
  const std::string outcome = printer.Close();
  cups_job_t* jobs = nullptr;
  const int active =
      cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0, CUPS_WHICHJOBS_ACTIVE);
  ASSERT_EQ(active, 1) << cups.Log();
  EXPECT_EQ(outcome, std::string("Отправлено на принтер busy, задание "_cp) +
                         std::to_string(jobs[0].id));
  cupsFreeJobs(active, jobs);
}

// A job that the queue prints at once is not reported: the print just ends.
TEST_F(SpoolerTest, JobPrintedAtOnceNeedsNoReport) {
  if (auto missing = MissingForPrivateDaemon())
    GTEST_SKIP() << *missing;
  PrivateCups cups("",
                   {{"quick", "[ $# -eq 0 ] && exit 0\ncat > /dev/null\n"}});
  ASSERT_TRUE(cups.started()) << cups.Log();
  ASSERT_TRUE(cups.AddQueue("quick", "quick"))
      << ReadBytes(cups.Path("log/lpadmin")) << cups.Log();
  Printer printer = Printer::Open();
  printer.WriteLine("text");
  EXPECT_EQ(printer.Close(), "");
}

TEST_F(SpoolerTest, NothingToPrintSendsNothing) {
  UseServer((dir.path() / "no-spooler.sock").string());
  WriteBytes("d3.txt", "");
  backend.Type("Y  ");
  PrintMainPart(console);  // no line, so no job and no error
  EXPECT_EQ(backend.KeysLeft(), 0u);
  unsetenv("CUPS_SERVER");
  cupsSetServer(nullptr);
}

}  // namespace
}  // namespace matgame
