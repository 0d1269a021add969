#include "rt/text_file.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "rt/run_error.h"
#include "tests/support/error_code.h"
#include "tests/support/temp_dir.h"

namespace matgame {
namespace {

using testing::ErrorCodeOf;
using testing::ErrorReasonOf;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;
namespace fs = std::filesystem;

// Reads until ReadLine returns false, then checks that the failed call left `line` empty and the
// reader at its end, so each test of line splitting checks the end state too.
std::vector<std::string> Lines(std::string bytes, std::size_t limit = 255) {
  TextReader reader = TextReader::FromBytes(std::move(bytes));
  std::vector<std::string> lines;
  std::string line;
  while (reader.ReadLine(line, limit))
    lines.push_back(line);
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_TRUE(line.empty());
  return lines;
}

// Sorted, since a directory is listed in no fixed order. Byte order puts capitals first:
// "Dannie.txt" comes before "dannie.txt". A leftover temporary of whatever name would show up
// here.
std::vector<std::string> FolderEntries() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator("."))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

using Strings = std::vector<std::string>;

TEST(TextReader, LineEnds) {
  EXPECT_EQ(Lines("a\r\nb\r\n"), (Strings{"a", "b"}));
  // The last line counts even without a line end after it.
  EXPECT_EQ(Lines("a\rb\rc"), (Strings{"a", "b", "c"}));
  EXPECT_EQ(Lines("a\nb\n"), (Strings{"a", "b"}));
  // The first CR stands alone and the second pairs with the LF: two ends, so one empty line
  // between a and b.
  EXPECT_EQ(Lines("a\r\r\nb"), (Strings{"a", "", "b"}));
  EXPECT_EQ(Lines("a\n\rb"), (Strings{"a", "", "b"}));  // LF CR is two ends
  // A line end closes a line and opens no new one: two pairs make two empty lines, not three.
  EXPECT_EQ(Lines("\r\n\r\n"), (Strings{"", ""}));
  EXPECT_EQ(Lines(""), Strings{});
}

TEST(TextReader, CtrlZEndsTheText) {
  // The literal is split because a hex escape takes every hex digit after it: \x1Ac would be one
  // escape, not 0x1A and a c.
  EXPECT_EQ(Lines("a\r\nb\x1A"
                  "c\r\nd\r\n"),
            (Strings{"a", "b"}));
  EXPECT_EQ(Lines("\x1A"
                  "a\r\n"),
            Strings{});
  TextReader reader = TextReader::FromBytes("1 2\x1A 3");
  EXPECT_EQ(reader.ReadReal(), 1);
  EXPECT_EQ(reader.ReadReal(), 2);
  // The 3 after the 0x1A is out of reach; the read gives 0, as at the end of any text.
  EXPECT_EQ(reader.ReadReal(), 0);
  EXPECT_TRUE(reader.AtEnd());
}

TEST(TextReader, LongLineKeepsItsHead) {
  // What exceeds the limit is dropped with its line, not handed to the next read: after "abc"
  // comes "xy", not "def".
  EXPECT_EQ(Lines("abcdefgh\r\nxy\r\n", 3), (Strings{"abc", "xy"}));
  EXPECT_EQ(Lines(std::string(300, 'q') + "\r\nz"),
            (Strings{std::string(255, 'q'), "z"}));
}

TEST(TextReader, NumbersAcrossLinesAndBlanks) {
  TextReader reader =
      TextReader::FromBytes(" 0  3\t 0  4 \r\n   1.500\r\n\r\n  -2.25\n7\r8");
  std::vector<long double> values;
  for (int i = 0; i < 8; ++i)
    values.push_back(reader.ReadReal());
  // Exact comparison works here, as all eight values have exact binary forms.
  EXPECT_EQ(values, (std::vector<long double>{0, 3, 0, 4, 1.5L, -2.25L, 7, 8}));
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_EQ(reader.ReadReal(), 0);  // no token left
  EXPECT_EQ(reader.ReadInteger(), 0);
}

TEST(TextReader, LinesAndNumbersShareThePosition) {
  TextReader reader = TextReader::FromBytes("5 6\r\nnext line\r\n");
  // A number read stops right after its token, so the next ReadLine gets the rest of that line,
  // leading blank included.
  EXPECT_EQ(reader.ReadInteger(), 5);
  std::string line;
  ASSERT_TRUE(reader.ReadLine(line));
  EXPECT_EQ(line, " 6");
  ASSERT_TRUE(reader.ReadLine(line));
  EXPECT_EQ(line, "next line");
  EXPECT_FALSE(reader.ReadLine(line));
}

TEST(TextReader, BadTokenIsError106) {
  for (const char* text : {"1 x 2", "1,5", "--1", "1.5.", "12a"}) {
    TextReader reader = TextReader::FromBytes(text);
    // Tokens are read until one fails, since the bad one need not be the first: "1 x 2" gives 1
    // before it raises. A token is judged whole, so "12a" is not taken as 12.
    EXPECT_EQ(ErrorCodeOf([&] {
                while (!reader.AtEnd())
                  reader.ReadReal();
              }),
              106)
        << text;
  }
  TextReader reader = TextReader::FromBytes("2 1.5");
  EXPECT_EQ(reader.ReadInteger(), 2);
  // ReadReal would accept 1.5; for an integer it is a bad token.
  EXPECT_EQ(ErrorCodeOf([&] { reader.ReadInteger(); }), 106);
}

TEST(TextReader, BadTokenNamesTheFileTheLineAndTheToken) {
  TempDir dir;
  // Lines end at CR LF, a lone CR and a lone LF alike.
  WriteBytes("Dannie.txt", " 0  2 \r\n 1 \r 2 \n\n 1,5 \r\n");
  std::optional<TextReader> reader = TextReader::Open("dannie.txt");
  ASSERT_TRUE(reader);
  auto read_all = [&] {
    while (!reader->AtEnd())
      reader->ReadReal();
  };
  EXPECT_EQ(ErrorReasonOf(read_all),
            "Dannie.txt, строка 5: \"1,5\" - не число");
  // A long token is cut; bytes in memory have no file name.
  TextReader in_memory = TextReader::FromBytes(std::string(30, 'x'));
  EXPECT_EQ(ErrorReasonOf([&] { in_memory.ReadInteger(); }),
            "строка 1: \"xxxxxxxxxxxxxxxxxxxx...\" - не число");
}

TEST(TextFiles, OpenFindsAnyCaseVariant) {
  TempDir dir;
  WriteBytes("Dannie.txt", " 0  1  0  1 \r\n   2.000 \r\n");
  for (const char* name : {"dannie.txt", "DANNIE.TXT", "Dannie.txt"}) {
    std::optional<TextReader> reader = TextReader::Open(name);
    ASSERT_TRUE(reader.has_value()) << name;
    EXPECT_EQ(reader->ReadReal(), 0);
    EXPECT_EQ(reader->ReadReal(), 1);
    EXPECT_EQ(reader->ReadReal(), 0);
    EXPECT_EQ(reader->ReadReal(), 1);
    EXPECT_EQ(reader->ReadReal(), 2);
  }
  EXPECT_EQ(ResolveFileName("dannie.TXT"), "Dannie.txt");
  // With no variant on disk the name comes back as given.
  EXPECT_EQ(ResolveFileName("other.txt"), "other.txt");
  EXPECT_TRUE(FileExists("DANNIE.txt"));
  EXPECT_FALSE(FileExists("danform.txt"));
  EXPECT_FALSE(TextReader::Open("danform.txt").has_value());
  fs::create_directory("folder");
  EXPECT_FALSE(FileExists("FOLDER"));
}

// Both variants present: every reader and writer, whatever case it names,
// takes the same one (the least in byte order), so a game written by one
// action is the game the next one reads.
TEST(TextFiles, ReadersAndWritersAgreeAmongCaseVariants) {
  TempDir dir;
  WriteBytes("dannie.txt", "lower\r\n");
  WriteBytes("Dannie.txt", "upper\r\n");
  // 'D' (0x44) sorts before 'd' (0x64), so "Dannie.txt" is chosen even when "dannie.txt" is named
  // exactly.
  for (const char* name : {"dannie.txt", "Dannie.txt", "DANNIE.TXT"})
    EXPECT_EQ(ResolveFileName(name), "Dannie.txt") << name;
  {
    TextWriter writer("dannie.txt");
    writer.WriteLine("new");
    writer.Commit();
  }
  std::string line;
  std::optional<TextReader> reader = TextReader::Open("DANNIE.txt");
  ASSERT_TRUE(reader);
  reader->ReadLine(line);
  EXPECT_EQ(line, "new");
  EXPECT_EQ(ReadBytes("dannie.txt"), "lower\r\n");  // the other one untouched
  EXPECT_EQ(FolderEntries(), (Strings{"Dannie.txt", "dannie.txt"}));
}

// What is read must be a regular file, opened without waiting: a FIFO in
// the file's place would hang the program, /dev/zero would fill memory.
TEST(TextFiles, OnlyRegularFilesAreRead) {
  TempDir dir;
  fs::create_directory("folder.txt");
  ASSERT_EQ(mkfifo("fifo.txt", 0644), 0);
  fs::create_symlink("/dev/zero", "zero.txt");
  fs::create_symlink("/dev/null", "null.txt");
  for (const char* name : {"FOLDER.TXT", "fifo.txt", "zero.txt", "null.txt"}) {
    // The reason shows the name found on disk: "FOLDER.TXT" is reported as "folder.txt". The other
    // names are in lower case already.
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
    // Something unreadable in the file's place raises an error, while a missing file gives an
    // empty optional, so callers can tell the two apart.
    EXPECT_EQ(ErrorCodeOf([&] { TextReader::Open(name); }), 5) << name;
    EXPECT_EQ(ErrorReasonOf([&] { TextReader::Open(name); }),
              lower + " - не обычный файл");
  }
  // A symlink to a regular file is read as the file.
  WriteBytes("real.txt", "1 2");
  fs::create_symlink("real.txt", "link.txt");
  EXPECT_TRUE(TextReader::Open("link.txt"));
}

TEST(TextFiles, ReadsStopAtTheirLimit) {
  TempDir dir;
  WriteBytes("ten.txt", "0123456789");
  // The limit is inclusive: ten bytes pass at 10 and raise error 100 at 9.
  EXPECT_EQ(ReadWholeFile("ten.txt", 10), "0123456789");
  EXPECT_EQ(ErrorCodeOf([] { ReadWholeFile("ten.txt", 9); }), 100);
  WriteBytes("big.txt", std::string(kGameFileLimit + 1, ' '));
  EXPECT_EQ(ErrorReasonOf([] { TextReader::Open("big.txt", kGameFileLimit); }),
            "big.txt: файл слишком велик (больше 1024 КБ)");
  EXPECT_TRUE(TextReader::Open("big.txt"));  // under the viewers' limit
  EXPECT_EQ(ReadWholeFile("missing.txt", 10), std::nullopt);
}

TEST(TextFiles, EraseRemovesTheVariantOrStops) {
  TempDir dir;
  WriteBytes("F.TXT", "x");
  EraseFile("f.txt");
  EXPECT_EQ(FolderEntries(), Strings{});
  // The file is gone by now, and erasing a missing file is an error, not a silent success.
  EXPECT_EQ(ErrorCodeOf([] { EraseFile("f.txt"); }), 2);
}

// Each writer test runs with the unnamed temporary and with the named one
// of file systems without O_TMPFILE.
class TextWriterTest : public ::testing::TestWithParam<bool> {
 protected:
  // The switch is static and so outlives the test; TearDown must set it back to false, or later
  // tests would run with named temporaries.
  void SetUp() override {
    TextWriter::UseNamedTemporariesForTesting(GetParam());
  }
  void TearDown() override { TextWriter::UseNamedTemporariesForTesting(false); }
};

// Becomes the suffix of the test name, so it must differ for each value and use only letters,
// digits and underscores.
std::string TemporaryKind(const ::testing::TestParamInfo<bool>& param) {
  return param.param ? "Named" : "Unnamed";
}

INSTANTIATE_TEST_SUITE_P(Temporaries,
                         TextWriterTest,
                         ::testing::Values(false, true),
                         TemporaryKind);

TEST_P(TextWriterTest, WritesCrLfAndCreatesTheGivenName) {
  TempDir dir;
  {
    TextWriter writer("Dannie.txt");
    writer.Write(" 0  1 ");
    writer.WriteLine();
    writer.WriteLine("   1.500 ");
    writer.Commit();
  }
  // The writer is already destroyed, so the listing also shows that its destructor left nothing
  // beside the file.
  EXPECT_EQ(FolderEntries(), Strings{"Dannie.txt"});
  EXPECT_EQ(ReadBytes("Dannie.txt"), " 0  1 \r\n   1.500 \r\n");
}

TEST_P(TextWriterTest, ReplacesTheExistingCaseVariant) {
  TempDir dir;
  // Longer than the new text on purpose: had the file been overwritten in place without
  // truncation, old bytes would follow "new".
  WriteBytes("dannie.txt", "old contents that are longer\r\n");
  {
    TextWriter writer("Dannie.txt");
    writer.WriteLine("new");
    writer.Commit();
  }
  EXPECT_EQ(FolderEntries(), Strings{"dannie.txt"});
  EXPECT_EQ(ReadBytes("dannie.txt"), "new\r\n");
}

TEST_P(TextWriterTest, AbandonedWriteKeepsTheOldFile) {
  TempDir dir;
  const std::string old_bytes = " 0  2  0  2 \r\n   1.000    2.000 \r\n\x1A";
  WriteBytes("danform.txt", old_bytes);
  {
    TextWriter writer("DANFORM.TXT");
    writer.WriteLine("half");
    // Nothing with a name lies in the folder while the write goes on.
    EXPECT_EQ(FolderEntries(), Strings{"danform.txt"});
  }
  EXPECT_EQ(FolderEntries(), Strings{"danform.txt"});
  EXPECT_EQ(ReadBytes("danform.txt"), old_bytes);

  // A run-time error in the middle of writing leaves no temporary either.
  EXPECT_EQ(ErrorCodeOf([] {
              // The throw destroys the writer before ErrorCodeOf catches it, so the destructor has
              // to discard the half-written text.
              TextWriter writer("danform.txt");
              writer.WriteLine("half");
              ThrowRunError(106, "ReadReal");
            }),
            106);
  EXPECT_EQ(FolderEntries(), Strings{"danform.txt"});
  EXPECT_EQ(ReadBytes("danform.txt"), old_bytes);
}

// Text written before the return must survive it. The compiler may build the result in place, so
// the test that calls this also moves the writer explicitly.
TextWriter OpenResult(const char* name) {
  TextWriter writer(name);
  writer.Write("head ");
  return writer;
}

TEST_P(TextWriterTest, MovedWriterCarriesTheFile) {
  TempDir dir;
  {
    TextWriter writer = OpenResult("iter.txt");
    TextWriter moved(std::move(writer));
    moved.WriteLine("tail");
    moved.Commit();
  }  // the moved-from writer must not remove anything
  EXPECT_EQ(FolderEntries(), Strings{"iter.txt"});
  EXPECT_EQ(ReadBytes("iter.txt"), "head tail\r\n");
}

TEST_P(TextWriterTest, CreateFailuresAreRunErrors) {
  TempDir dir;
  fs::create_directory("Simpl.txt");
  // Tests run as root, so a folder in the way stands for a file that cannot
  // be written.
  EXPECT_EQ(ErrorCodeOf([] { TextWriter writer("simpl.txt"); }), 5);
  // The reason keeps the name as given, "simpl.txt", though the folder on disk is "Simpl.txt".
  EXPECT_EQ(ErrorReasonOf([] { TextWriter writer("simpl.txt"); }),
            "Нет доступа на запись: simpl.txt (это папка)");
  // A name on disk is UTF-8; the box shows it in its own characters.
  fs::create_directory("титул.txt");
  EXPECT_EQ(ErrorReasonOf([] { TextWriter writer("титул.txt"); }),
            "Нет доступа на запись: титул.txt (это папка)");
  // A missing parent and a parent that is a plain file both give 3.
  EXPECT_EQ(ErrorCodeOf([] { TextWriter writer("missing/x.txt"); }), 3);
  WriteBytes("plain", "");
  EXPECT_EQ(ErrorCodeOf([] { TextWriter writer("plain/x.txt"); }), 3);
  EXPECT_EQ(FolderEntries(), (Strings{"Simpl.txt", "plain", "титул.txt"}));
}

TEST_P(TextWriterTest, CommitOverAFolderIsError101AndLeavesNoTemporary) {
  TempDir dir;
  // The optional lets the test destroy the writer at a chosen moment, so the listing after reset()
  // covers its destructor too. The writer must be built while the name is still free; otherwise
  // the constructor would fail with 5 and Commit would not be reached.
  std::optional<TextWriter> writer;
  writer.emplace("r.txt");
  writer->WriteLine("x");
  fs::create_directory("R.TXT");  // appears in the way before the rename
  EXPECT_EQ(ErrorCodeOf([&] { writer->Commit(); }), 101);
  writer.reset();
  EXPECT_EQ(FolderEntries(), Strings{"R.TXT"});
  EXPECT_TRUE(fs::is_directory("R.TXT"));
}

// What stands under the name (any case) decides as its status would: the
// folder's listing names a link by itself, so a link to a folder is still a
// folder in the way and a link to a file is replaced, not written through.
TEST_P(TextWriterTest, WhatStandsUnderTheNameDecidesAsItsStatusWould) {
  struct Case {
    const char* what;
    std::function<void()> make;
    int error;            // of the writer made, or of its Commit; 0: none
    const char* written;  // the name the new bytes are under; "": none
    Strings after;
  };
  const std::vector<Case> cases = {
      {"nothing", [] {}, 0, "out.txt", {"out.txt"}},
      {"a file",
       [] { WriteBytes("OUT.TXT", "old"); },
       0,
       "OUT.TXT",
       {"OUT.TXT"}},
      {"a folder", [] { fs::create_directory("Out.txt"); }, 5, "", {"Out.txt"}},
      {"a link to a folder",
       [] {
         fs::create_directory("d");
         fs::create_directory_symlink("d", "OUT.txt");
       },
       5,
       "",
       {"OUT.txt", "d"}},
      {"a link to a file",
       [] {
         WriteBytes("f", "kept");
         fs::create_symlink("f", "out.TXT");
       },
       0,
       "out.TXT",
       {"f", "out.TXT"}},
      // Listed as nothing when the writer was made, a folder at Commit.
      {"a folder made after the writer", [] {}, 101, "", {"oUT.txt"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    c.make();
    if (c.error == 5) {
      EXPECT_EQ(ErrorCodeOf([] { TextWriter writer("out.txt"); }), 5);
    } else {
      TextWriter writer("out.txt");
      writer.WriteLine("new");
      if (c.error == 101) {
        fs::create_directory("oUT.txt");
        EXPECT_EQ(ErrorCodeOf([&] { writer.Commit(); }), 101);
      } else {
        writer.Commit();
      }
    }
    if (*c.written != '\0') {
      EXPECT_FALSE(fs::is_symlink(c.written));
      EXPECT_EQ(ReadBytes(c.written), "new\r\n");
    }
    if (fs::exists("f")) {
      EXPECT_EQ(ReadBytes("f"), "kept");
    }
    EXPECT_EQ(FolderEntries(), c.after);
  }
}

TEST_P(TextWriterTest, WriteFailureIsError101) {
  TempDir dir;
  WriteBytes("big.txt", "old");
  // A file size limit makes write fail with EFBIG even for root.
  rlimit old_limit{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old_limit;
  small.rlim_cur = 16;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  auto write = [] {
    TextWriter writer("BIG.TXT");
    for (int i = 0; i < 10; ++i)
      writer.WriteLine("0123456789");
    writer.Commit();
  };
  int code = ErrorCodeOf(write);
  std::string reason = ErrorReasonOf(write);
  setrlimit(RLIMIT_FSIZE, &old_limit);
  std::signal(SIGXFSZ, old_handler);
  EXPECT_EQ(code, 101);
  EXPECT_EQ(reason,
            "BIG.TXT не записан: файл слишком велик, прежний файл сохранен");
  EXPECT_EQ(FolderEntries(), Strings{"big.txt"});
  EXPECT_EQ(ReadBytes("big.txt"), "old");
}

TEST_P(TextWriterTest, UseAfterCommitIsError103) {
  TempDir dir;
  TextWriter writer("out.txt");
  // Commit with nothing written still creates an empty file. It also closes the writer: a later
  // Write or Commit raises 103 and leaves the file as it was.
  writer.Commit();
  EXPECT_EQ(ErrorCodeOf([&] { writer.Write("x"); }), 103);
  EXPECT_EQ(ErrorCodeOf([&] { writer.Commit(); }), 103);
  EXPECT_EQ(ReadBytes("out.txt"), "");
  EXPECT_EQ(FolderEntries(), Strings{"out.txt"});
}

TEST_P(TextWriterTest, TheFileIsWrittenOnlyAtCommit) {
  TempDir dir;
  TextWriter writer("simpl.txt");
  writer.WriteLine("line");
  // Holds for the named temporary as well: it may not appear before Commit.
  EXPECT_EQ(FolderEntries(), Strings{});
  writer.Commit();
  EXPECT_EQ(FolderEntries(), Strings{"simpl.txt"});
  EXPECT_EQ(ReadBytes("simpl.txt"), "line\r\n");
}

// A signal that ends the program in the middle of a Commit: its handler
// removes the named temporary. SIGXFSZ, raised by the write itself past a
// file size limit, stands for it.
extern "C" void RemoveAndExit(int) {
  RemovePendingTemporary();
  // _exit, because destructors and exit handlers must not run inside a signal handler. The 3 tells
  // the parent that the handler ran.
  _exit(3);
}

TEST(TextWriterSignal, EndingSignalDuringCommitLeavesNoTemporary) {
  TempDir dir;
  WriteBytes("iter.txt", "old");
  for (bool named : {true, false}) {
    // The limit and the handler are set in a child, so they end with it and the test process keeps
    // its own.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      TextWriter::UseNamedTemporariesForTesting(named);
      std::signal(SIGXFSZ, RemoveAndExit);
      rlimit small{16, 16};
      setrlimit(RLIMIT_FSIZE, &small);
      TextWriter writer("iter.txt");
      writer.Write(std::string(100, 'x'));
      writer.Commit();
      // Reached only if no signal came; the 0 then fails the check for 3. _exit also keeps the
      // child from running on into the rest of the test.
      _exit(0);
    }
    int status = 0;
    // The child must have ended before the folder is examined.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << named;
    EXPECT_EQ(FolderEntries(), Strings{"iter.txt"}) << named;
    EXPECT_EQ(ReadBytes("iter.txt"), "old");
  }
}

TEST(CheckCanWrite, TrialCreateLeavesNothingAndFindsWhatStandsInTheWay) {
  TempDir dir;
  CheckCanWrite("Dannie.txt");
  CheckCanWrite();
  EXPECT_EQ(FolderEntries(), Strings{});
  fs::create_directory("DANNIE.TXT");
  // The folder differs in case from the name asked for and still blocks it. The codes match those
  // of the TextWriter constructor: 5 for a folder in the way, 3 for a missing parent.
  EXPECT_EQ(ErrorCodeOf([] { CheckCanWrite("Dannie.txt"); }), 5);
  EXPECT_EQ(ErrorCodeOf([] { CheckCanWrite("missing/t.txt"); }), 3);
  EXPECT_EQ(FolderEntries(), Strings{"DANNIE.TXT"});
}

// The working folder removed while the program is in it: every write says
// that the folder is gone, not that access is denied, with or without
// O_TMPFILE.
TEST(CheckCanWrite, AWorkingFolderRemovedIsSaidToBeGone) {
  for (bool named : {false, true}) {
    SCOPED_TRACE(named ? "named temporaries" : "unnamed files");
    TextWriter::UseNamedTemporariesForTesting(named);
    TempDir dir;
    fs::remove(dir.path());
    EXPECT_EQ(ErrorReasonOf([] { CheckCanWrite(); }), "Рабочая папка удалена");
    EXPECT_EQ(ErrorCodeOf([] { CheckCanWrite(); }), 3);
    EXPECT_EQ(ErrorReasonOf([] {
                TextWriter out("Dannie.txt");
                out.WriteLine("1");
                out.Commit();
              }),
              "Рабочая папка удалена: Dannie.txt не записан");
    fs::create_directory(dir.path());  // for TempDir to remove
  }
  TextWriter::UseNamedTemporariesForTesting(false);
}

}  // namespace
}  // namespace matgame