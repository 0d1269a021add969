// The atomic write seen through its system calls: each one made to fail in
// turn, and the order in which the bytes and the name reach the disk.
#include "rt/system_calls.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "rt/text_file.h"
#include "tests/support/error_code.h"
#include "tests/support/temp_dir.h"

namespace matgame {
namespace {

using testing::ErrorCodeOf;
using testing::ErrorReasonOf;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;
using Strings = std::vector<std::string>;

enum class Call { kOpen, kMkostemp, kWrite, kFsync, kLinkat, kRename, kClose };

const char* CallName(Call call) {
  static const char* const kNames[] = {"open",   "mkostemp", "write", "fsync",
                                       "linkat", "rename",   "close"};
  return kNames[static_cast<int>(call)];
}

// The calls as a test sees them: every one logged, and the nth of one kind
// failing with EIO (and those after it, with `and_later`).
struct Fake {
  WriteCalls real = SystemWriteCalls();
  Call failing = Call::kOpen;
  int nth = 0;  // 0: nothing fails
  bool and_later = false;
  int counts[7] = {};
  bool failed = false;
  std::set<int> folders;  // descriptors of folders opened
  Strings log;

  // False when this call is to fail.
  bool Pass(Call call) {
    const int n = ++counts[static_cast<int>(call)];
    if (nth > 0 && call == failing && (n == nth || (and_later && n > nth))) {
      failed = true;
      errno = EIO;
      return false;
    }
    return true;
  }
};
Fake* g_fake = nullptr;

WriteCalls FakeCalls() {
  return {
      .open =
          [](const char* path, int flags, mode_t mode) {
            if (!g_fake->Pass(Call::kOpen))
              return -1;
            const int fd = g_fake->real.open(path, flags, mode);
            if (fd >= 0 && (flags & O_DIRECTORY) != 0 &&
                (flags & O_TMPFILE) != O_TMPFILE)
              g_fake->folders.insert(fd);
            return fd;
          },
      .mkostemp =
          [](char* path_template, int flags) {
            return g_fake->Pass(Call::kMkostemp)
                       ? g_fake->real.mkostemp(path_template, flags)
                       : -1;
          },
      .write = [](int fd, const void* bytes, std::size_t count) -> ssize_t {
        g_fake->log.push_back("write");
        return g_fake->Pass(Call::kWrite) ? g_fake->real.write(fd, bytes, count)
                                          : -1;
      },
      .fsync =
          [](int fd) {
            g_fake->log.push_back(g_fake->folders.contains(fd) ? "fsync folder"
                                                               : "fsync file");
            return g_fake->Pass(Call::kFsync) ? g_fake->real.fsync(fd) : -1;
          },
      .linkat =
          [](int from_folder, const char* from, int to_folder, const char* to,
             int flags) {
            g_fake->log.push_back("link");
            return g_fake->Pass(Call::kLinkat)
                       ? g_fake->real.linkat(from_folder, from, to_folder, to,
                                             flags)
                       : -1;
          },
      .rename =
          [](const char* from, const char* to) {
            g_fake->log.push_back("rename");
            return g_fake->Pass(Call::kRename) ? g_fake->real.rename(from, to)
                                               : -1;
          },
      .close =
          [](int fd) {
            g_fake->folders.erase(fd);
            // The descriptor is released even when the close reports an
            // error, as the kernel does.
            const int result = g_fake->real.close(fd);
            return g_fake->Pass(Call::kClose) ? result : -1;
          },
  };
}

// Puts the fake in place for one test, and the system's calls back after.
class TextWriterCallsTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    TextWriter::UseNamedTemporariesForTesting(GetParam());
    g_fake = &fake_;
    saved_ = ReplaceWriteCallsForTesting(FakeCalls());
  }
  void TearDown() override {
    ReplaceWriteCallsForTesting(saved_);
    g_fake = nullptr;
    TextWriter::UseNamedTemporariesForTesting(false);
  }

  static Strings FolderEntries() {
    Strings names;
    for (const auto& entry : std::filesystem::directory_iterator("."))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  Fake fake_;
  WriteCalls saved_{};
  TempDir dir_;
};

INSTANTIATE_TEST_SUITE_P(Temporaries,
                         TextWriterCallsTest,
                         ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& param) {
                           return param.param ? "Named" : "Unnamed";
                         });

void WriteNew() {
  TextWriter writer("iter.txt");
  writer.WriteLine("new");
  writer.Commit();
}

// Every call made to fail in turn. Until the file has its name a failure
// keeps the earlier file and leaves no temporary; after it (the closing of
// the unnamed file, the sync of the folder) the new file stands, and the
// failure is still reported, never passed over as success. A folder that
// cannot be opened has nothing to sync through: the write succeeds.
TEST_P(TextWriterCallsTest, EachFailingCallKeepsTheEarlierFileOrIsReported) {
  enum Outcome { kOldKept, kNewButReported, kWritten };
  struct Case {
    Call call;
    int nth;
    bool and_later;
    Outcome unnamed;
    Outcome named;
  };
  const Case cases[] = {
      // Unnamed: the file's open, then the folder's; named: the folder's.
      {Call::kOpen, 1, false, kOldKept, kWritten},
      {Call::kOpen, 2, false, kWritten, kWritten},
      // Named: the creation's trial, then the temporary.
      {Call::kMkostemp, 1, false, kWritten, kOldKept},
      {Call::kMkostemp, 2, false, kWritten, kOldKept},
      {Call::kWrite, 1, false, kOldKept, kOldKept},
      // The file's sync, then the folder's.
      {Call::kFsync, 1, false, kOldKept, kOldKept},
      {Call::kFsync, 2, false, kNewButReported, kNewButReported},
      // The link through /proc has a second way; both failing.
      {Call::kLinkat, 1, true, kOldKept, kWritten},
      {Call::kRename, 1, false, kOldKept, kOldKept},
      // Unnamed: the file's close once it has its name, then the folder's.
      // Named: the creation's trial, then the temporary's before its rename.
      {Call::kClose, 1, false, kNewButReported, kWritten},
      {Call::kClose, 2, false, kWritten, kOldKept},
  };
  for (const Case& c : cases) {
    const std::string what =
        std::string(CallName(c.call)) + " " + std::to_string(c.nth);
    WriteBytes("iter.txt", "old");
    fake_ = Fake{};
    fake_.failing = c.call;
    fake_.nth = c.nth;
    fake_.and_later = c.and_later;
    const int code = ErrorCodeOf(WriteNew);
    const Outcome outcome = GetParam() ? c.named : c.unnamed;
    if (outcome != kWritten) {
      EXPECT_TRUE(fake_.failed) << what;
    }
    EXPECT_EQ(FolderEntries(), Strings{"iter.txt"}) << what;
    if (outcome == kOldKept) {
      EXPECT_NE(code, 0) << what;
      EXPECT_EQ(ReadBytes("iter.txt"), "old") << what;
    } else {
      EXPECT_EQ(code, outcome == kNewButReported ? 101 : 0) << what;
      EXPECT_EQ(ReadBytes("iter.txt"), "new\r\n") << what;
    }
  }
}

TEST_P(TextWriterCallsTest, FailureAfterTheNameSaysTheFileIsWrittenButUnsure) {
  WriteBytes("iter.txt", "old");
  fake_.failing = Call::kFsync;
  fake_.nth = 2;
  EXPECT_EQ(ErrorReasonOf(WriteNew),
            "iter.txt записан, но диск не подтвердил запись: "
            "ошибка ввода-вывода");
}

// The bytes are synced before the file gets its name (the link or the
// rename), and the folder after it, so that neither a half file nor a lost
// name can follow a crash; a scratch file is synced not at all.
TEST_P(TextWriterCallsTest, DataIsSyncedBeforeTheNameAndTheFolderAfter) {
  for (bool earlier : {false, true}) {
    std::filesystem::remove("iter.txt");
    if (earlier)
      WriteBytes("iter.txt", "old");
    fake_ = Fake{};
    WriteNew();
    const Strings& log = fake_.log;
    const auto first_name = std::find_if(log.begin(), log.end(), [](auto& e) {
      return e == "link" || e == "rename";
    });
    const auto last_name = std::find_if(log.rbegin(), log.rend(), [](auto& e) {
                             return e == "link" || e == "rename";
                           }).base();
    ASSERT_NE(first_name, log.end()) << earlier;
    const auto file_sync = std::find(log.begin(), log.end(), "fsync file");
    EXPECT_LT(file_sync, first_name) << earlier;
    EXPECT_EQ(std::count(log.begin(), log.end(), "fsync file"), 1) << earlier;
    EXPECT_NE(std::find(last_name, log.end(), "fsync folder"), log.end())
        << earlier;
  }
  fake_ = Fake{};
  TextWriter scratch("f.txt", TextWriter::Kind::kScratch);
  scratch.WriteLine("1");
  scratch.Commit();
  EXPECT_EQ(std::count(fake_.log.begin(), fake_.log.end(), "fsync file") +
                std::count(fake_.log.begin(), fake_.log.end(), "fsync folder"),
            0);
}

// A temporary whose path the signal handlers could not hold is never made:
// the write fails loudly, and the earlier file stays. The folder's path is
// as long as a file's may be, so the temporary's name alone passes it.
TEST_P(TextWriterCallsTest, TemporaryTooLongToTrackFailsTheWrite) {
  std::string folder;
  while (folder.size() < 4080) {
    folder +=
        std::string(std::min<std::size_t>(200, 4080 - folder.size()), 'd') +
        "/";
    std::filesystem::create_directory(folder);
  }
  const std::string name = folder + "x";  // shorter than any path limit
  WriteBytes(name, "old");
  const int code = ErrorCodeOf([&] {
    TextWriter writer(name);
    writer.WriteLine("new");
    writer.Commit();
  });
  EXPECT_EQ(code, 101);
  EXPECT_EQ(ReadBytes(name), "old");
  Strings left;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    left.push_back(entry.path().filename().string());
  EXPECT_EQ(left, Strings{"x"});
}

// Killed at the rename that puts the new file in place: the old file stays,
// and so does the temporary, named after the process. A later run removes
// it, and nothing of a running process nor any other file.
TEST_P(TextWriterCallsTest, KilledAtTheRenameLeavesATemporaryALaterRunRemoves) {
  ReplaceWriteCallsForTesting(saved_);
  WriteBytes("iter.txt", "old");
  const std::string running =
      ".matgame-" + std::to_string(getppid()) + "-Ab3dE9";
  const Strings others = {".matgame-abcdef", "notes.txt", running};
  for (const std::string& name : others)
    WriteBytes(name, "kept");
  const pid_t child = fork();
  if (child == 0) {
    WriteCalls calls = SystemWriteCalls();
    calls.rename = [](const char*, const char*) {
      raise(SIGKILL);
      return -1;
    };
    ReplaceWriteCallsForTesting(calls);
    WriteNew();
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  Strings left = FolderEntries();
  const std::string dead = ".matgame-" + std::to_string(child) + "-";
  ASSERT_EQ(
      std::count_if(left.begin(), left.end(),
                    [&](const std::string& n) { return n.starts_with(dead); }),
      1)
      << ::testing::PrintToString(left);
  RemoveDeadRunsFiles();
  Strings expected = others;
  expected.push_back("iter.txt");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(FolderEntries(), expected);
  EXPECT_EQ(ReadBytes("iter.txt"), "old");
  for (const std::string& name : others)
    EXPECT_EQ(ReadBytes(name), "kept") << name;
}

Strings Entries() {
  Strings names;
  for (const auto& entry : std::filesystem::directory_iterator("."))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A file under the scratch file's name that the program did not write, in
// any letter case, is never replaced nor erased: the step stops, saying so.
TEST(ScratchFileTest, NeverTakesAFileItDidNotWrite) {
  for (const char* name : {"f.txt", "F.TXT", "F.txt"}) {
    SCOPED_TRACE(name);
    TempDir dir;
    WriteBytes(name, "the student's");
    EXPECT_EQ(ErrorCodeOf([] { ScratchFile lp("f.txt", "1 1\r\n"); }), 5);
    EXPECT_EQ(ErrorReasonOf([] { ScratchFile lp("f.txt", "1 1\r\n"); }),
              std::string("Рабочий файл f.txt не записан: в папке есть файл ") +
                  name + ", не созданный программой; он не тронут");
    EXPECT_EQ(Entries(), Strings{name});
    EXPECT_EQ(ReadBytes(name), "the student's");
  }
}

// Another copy's scratch file, under its two names as a copy makes it.
void MakeCopysScratch(pid_t copy) {
  WriteBytes("f.txt", "the other game");
  std::filesystem::create_hard_link(
      "f.txt", ".matgame-" + std::to_string(copy) + "-scratch");
}

// Another copy in the same folder: its file is waited for while it runs
// (and the file made then is this copy's own); one that outlasts the wait
// stops the step, saying so; once that copy has ended, its file is removed
// and the step goes on.
TEST(ScratchFileTest, WaitsForARunningCopyAndRemovesTheFileOfAnEndedOne) {
  TempDir dir;
  const pid_t quick = fork();
  if (quick == 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    unlink("f.txt");
    unlink((".matgame-" + std::to_string(getpid()) + "-scratch").c_str());
    _exit(0);
  }
  MakeCopysScratch(quick);
  {
    ScratchFile mine("f.txt", "mine");
    EXPECT_EQ(ReadBytes("f.txt"), "mine");
    TextReader reader = mine.Reopen();
    std::string line;
    reader.ReadLine(line);
    EXPECT_EQ(line, "mine");
  }
  EXPECT_EQ(Entries(), Strings{});
  waitpid(quick, nullptr, 0);

  const pid_t slow = fork();
  if (slow == 0) {
    pause();
    _exit(0);
  }
  MakeCopysScratch(slow);
  EXPECT_EQ(ErrorReasonOf([] { ScratchFile lp("f.txt", "mine"); }),
            "Рабочий файл f.txt занят другой копией программы в этой папке; "
            "повторите позже");
  EXPECT_EQ(ReadBytes("f.txt"), "the other game");
  kill(slow, SIGKILL);
  waitpid(slow, nullptr, 0);
  {
    ScratchFile mine("f.txt", "mine");
    EXPECT_EQ(ReadBytes("f.txt"), "mine");
    EXPECT_EQ(Entries().size(), 2u);  // its two names
  }
  EXPECT_EQ(Entries(), Strings{});
}

// Where the file system has no hard links (a FAT stick), the file takes its
// name by a rename that replaces nothing, and is erased as well.
TEST(ScratchFileTest, WithoutHardLinksItIsMadeAndErasedAllTheSame) {
  TempDir dir;
  WriteCalls calls = SystemWriteCalls();
  calls.linkat = [](int, const char*, int, const char*, int) {
    errno = EPERM;
    return -1;
  };
  const WriteCalls saved = ReplaceWriteCallsForTesting(calls);
  {
    ScratchFile lp("f.txt", "1 1\r\n");
    EXPECT_EQ(Entries(), Strings{"f.txt"});
    std::string line;
    lp.Reopen().ReadLine(line);
    EXPECT_EQ(line, "1 1");
  }
  EXPECT_EQ(Entries(), Strings{});
  WriteBytes("F.TXT", "the student's");
  EXPECT_EQ(ErrorCodeOf([] { ScratchFile lp("f.txt", "1 1\r\n"); }), 5);
  EXPECT_EQ(Entries(), Strings{"F.TXT"});
  ReplaceWriteCallsForTesting(saved);
}

// The handler of a signal that ends the program removes the step's scratch
// file under both its names, and nothing else.
TEST(ScratchFileTest, TheEndingSignalsHandlerRemovesIt) {
  TempDir dir;
  WriteBytes("notes.txt", "kept");
  ScratchFile lp("f.txt", "1 1\r\n");
  EXPECT_EQ(Entries().size(), 3u);
  RemovePendingTemporary();
  EXPECT_EQ(Entries(), Strings{"notes.txt"});
}

}  // namespace
}  // namespace matgame
