// The most memory a file within the size limits makes the program hold: the
// peak of the heap over what was held before, counted by this binary's own
// operator new and GMP's allocation functions, for the readers a user
// reaches with a hostile file.
#include <malloc.h>

#include <gmp.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <new>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/report_pdf.h"
#include "app/teacher_commands.h"
#include "kit/headless/headless_backend.h"
#include "kit/keys.h"
#include "methods/check_screen.h"
#include "methods/result_files.h"
#include "methods/solution_check.h"
#include "reports/viewers.h"
#include "rt/text_file.h"
#include "tests/support/console_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

std::atomic<std::size_t> g_live{0};
std::atomic<std::size_t> g_peak{0};

void* Counted(void* p) {
  if (p == nullptr)
    throw std::bad_alloc();
  const std::size_t live = g_live += malloc_usable_size(p);
  std::size_t peak = g_peak.load();
  while (live > peak && !g_peak.compare_exchange_weak(peak, live)) {
  }
  return p;
}

void Uncounted(void* p) {
  if (p == nullptr)
    return;
  g_live -= malloc_usable_size(p);
  std::free(p);
}

// GMP's numbers (the exact solution's fractions) through the same count.
void* GmpAllocate(std::size_t size) {
  return Counted(std::malloc(size));
}
void* GmpReallocate(void* p, std::size_t, std::size_t size) {
  if (p != nullptr)
    g_live -= malloc_usable_size(p);
  return Counted(std::realloc(p, size));
}
void GmpFree(void* p, std::size_t) {
  Uncounted(p);
}
const bool kGmpCounted = [] {
  mp_set_memory_functions(GmpAllocate, GmpReallocate, GmpFree);
  return true;
}();

}  // namespace

void* operator new(std::size_t size) {
  return Counted(std::malloc(size == 0 ? 1 : size));
}
void* operator new[](std::size_t size) {
  return Counted(std::malloc(size == 0 ? 1 : size));
}
void* operator new(std::size_t size, std::align_val_t align) {
  const auto a = static_cast<std::size_t>(align);
  return Counted(std::aligned_alloc(a, (size + a - 1) / a * a));
}
void* operator new[](std::size_t size, std::align_val_t align) {
  return operator new(size, align);
}
void operator delete(void* p) noexcept {
  Uncounted(p);
}
void operator delete[](void* p) noexcept {
  Uncounted(p);
}
void operator delete(void* p, std::size_t) noexcept {
  Uncounted(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  Uncounted(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
  Uncounted(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
  Uncounted(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
  Uncounted(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
  Uncounted(p);
}

namespace matgame {
namespace {

using testing::TempDir;
using testing::WriteBytes;

constexpr std::size_t kMiB = std::size_t{1} << 20;
// What any one file within the limits may make the program hold.
constexpr std::size_t kMemoryBound = 64 * kMiB;

// The heap's peak while `run` runs, above what was held before it.
std::size_t PeakHeapOf(const std::function<void()>& run) {
  const std::size_t before = g_live.load();
  g_peak = before;
  run();
  return g_peak.load() - before;
}

// Texts of exactly `size` bytes that cost a reader the most: millions of
// empty lines, of one-letter lines, or lines past every reader's limit.
struct HostileText {
  std::string_view name;
  std::string (*make)(std::size_t size);
};
const HostileText kHostileTexts[] = {
    {"carriage returns",
     [](std::size_t size) { return std::string(size, '\r'); }},
    {"one letter a line",
     [](std::size_t size) {
       std::string text;
       while (text.size() < size)
         text += "7\r";
       return text;
     }},
    {"long lines", [](std::size_t size) {
       std::string text;
       while (text.size() < size)
         text += std::string(5000, '9') + "\r\n";
       text.resize(size);
       return text;
     }}};

class MemoryBoundTest : public testing::ConsoleTest {
 protected:
  TempDir dir;
};

TEST_F(MemoryBoundTest, EveryViewerOfAFileAtTheLimitHoldsLessThanTheBound) {
  for (const HostileText& text : kHostileTexts) {
    SCOPED_TRACE(text.name);
    WriteBytes("simpl.txt", text.make(kTextFileLimit));
    struct Viewer {
      std::string_view name;
      void (*view)(Console&, std::string_view);
    };
    for (const Viewer& viewer :
         {Viewer{"wide", ViewWideTextFile}, Viewer{"plain", ViewTextFile}}) {
      SCOPED_TRACE(viewer.name);
      // To the last screenful and back out: the whole file was read.
      backend.PressExtended(kScanEnd);
      backend.Type("\x1b");
      const std::size_t peak =
          PeakHeapOf([&] { viewer.view(console, "simpl.txt"); });
      EXPECT_LT(peak, kMemoryBound);
      EXPECT_NE(Shown(40, viewer.name == "wide" ? 4 : 3, 39).find("/"),
                std::string::npos);
    }
  }
}

TEST_F(MemoryBoundTest,
       TheCheckOfAFolderOfFilesAtTheLimitHoldsLessThanTheBound) {
  WriteBytes("Dannie.txt", "0\r\n2\r\n0\r\n2\r\n1\r\n2\r\n3\r\n4\r\n");
  for (const HostileText& text : kHostileTexts) {
    SCOPED_TRACE(text.name);
    for (std::string_view name : CheckedResultFiles())
      WriteBytes(std::string(name), text.make(kTextFileLimit));
    std::ostringstream out, err;
    CommandIo io{out, err, false};
    int code = -1;
    const std::size_t peak = PeakHeapOf([&] {
      const std::string_view args[] = {"."};
      code = RunCheckCommand(args, io);
    });
    EXPECT_LT(peak, kMemoryBound);
    // Read whole, judged: none is a result, and a file that cannot be
    // checked counts against the folder.
    EXPECT_EQ(code, kWrongResultCode) << out.str() << err.str();
    EXPECT_NE(out.str().find("не проверены: 2x2.txt"), std::string::npos)
        << out.str();
  }
}

TEST_F(MemoryBoundTest, SolvingAGameFileAtTheLimitHoldsLessThanTheBound) {
  for (const HostileText& text : kHostileTexts) {
    SCOPED_TRACE(text.name);
    WriteBytes("Dannie.txt", text.make(kGameFileLimit));
    std::ostringstream out, err;
    CommandIo io{out, err, false};
    const std::size_t peak = PeakHeapOf([&] {
      const std::string_view args[] = {"Dannie.txt"};
      RunSolveCommand(args, io);
    });
    EXPECT_LT(peak, kMemoryBound);
  }
}

// The PDF report of a folder whose result file, title page template and
// main part are at the limit (the heap of the program's own code; cairo's
// own allocations are not counted).
TEST_F(MemoryBoundTest, TheReportOfAFileAtTheLimitHoldsLessThanTheBound) {
  // The folder's own texts come before the program's.
  WriteBytes("tit.txt", "TITLE\r\n");
  WriteBytes("d3.txt", "MAIN PART\r\n");
  for (const HostileText& text : kHostileTexts) {
    SCOPED_TRACE(text.name);
    for (const char* name : {"simpl.txt", "tit.txt", "d3.txt"})
      WriteBytes(name, text.make(kTextFileLimit));
    std::ostringstream out, err;
    CommandIo io{out, err, false};
    int code = -1;
    const std::size_t peak = PeakHeapOf([&] {
      const std::string_view args[] = {".", "-o", "report.pdf"};
      code = RunReportCommand(args, io);
    });
    EXPECT_LT(peak, kMemoryBound);
    EXPECT_EQ(code, 0) << err.str();
  }
}

TEST_F(MemoryBoundTest, TheCheckSaysAFileOfMoreLinesThanAnyResultIsNotChecked) {
  WriteBytes("Dannie.txt", "0\r\n2\r\n0\r\n2\r\n1\r\n2\r\n3\r\n4\r\n");
  const std::string lines(ResultFileText::kResultLineCount + 1, '\r');
  WriteBytes("simpl.txt", lines);
  std::vector<ResultFileText> files = ReadResultFiles();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_FALSE(files[0].whole);
  ExactGame game;
  TextReader reader = TextReader::FromBytes("0 2 0 2 1 2 3 4");
  ASSERT_EQ(ReadExactGame(reader, game), ExactGameStatus::kOk);
  const ExactSolution solution = SolveExactly(game);
  const FileVerdict verdict = CheckResultFile(game, solution, files[0]);
  EXPECT_EQ(verdict.verdict, Verdict::kNotChecked);
  ASSERT_EQ(verdict.reasons.size(), 1u);
  EXPECT_NE(
      verdict.reasons[0].find(std::to_string(ResultFileText::kResultLineCount)),
      std::string::npos);
  // One line fewer is read whole.
  WriteBytes("simpl.txt", lines.substr(1));
  files = ReadResultFiles();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_TRUE(files[0].whole);
  EXPECT_EQ(files[0].lines.size(), ResultFileText::kResultLineCount);
}

}  // namespace
}  // namespace matgame
