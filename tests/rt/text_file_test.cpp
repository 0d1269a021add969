#include "rt/text_file.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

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
  EXPECT_EQ(Lines("a\rb\rc"), (Strings{"a", "b", "c"}));
  EXPECT_EQ(Lines("a\nb\n"), (Strings{"a", "b"}));
  EXPECT_EQ(Lines("a\r\r\nb"), (Strings{"a", "", "b"}));
  EXPECT_EQ(Lines("a\n\rb"), (Strings{"a", "", "b"}));  // LF CR is two ends
  EXPECT_EQ(Lines("\r\n\r\n"), (Strings{"", ""}));
  EXPECT_EQ(Lines(""), Strings{});
}

TEST(TextReader, CtrlZEndsTheText) {
  EXPECT_EQ(Lines("a\r\nb\x1A"
                  "c\r\nd\r\n"),
            (Strings{"a", "b"}));
  EXPECT_EQ(Lines("\x1A"
                  "a\r\n"),
            Strings{});
  TextReader reader = TextReader::FromBytes("1 2\x1A 3");
  EXPECT_EQ(reader.ReadReal(), 1);
  EXPECT_EQ(reader.ReadReal(), 2);
  EXPECT_EQ(reader.ReadReal(), 0);
  EXPECT_TRUE(reader.AtEnd());
}

TEST(TextReader, LongLineKeepsItsHead) {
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
  EXPECT_EQ(values, (std::vector<long double>{0, 3, 0, 4, 1.5L, -2.25L, 7, 8}));
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_EQ(reader.ReadReal(), 0);  // no token left
  EXPECT_EQ(reader.ReadInteger(), 0);
}

TEST(TextReader, LinesAndNumbersShareThePosition) {
  TextReader reader = TextReader::FromBytes("5 6\r\nnext line\r\n");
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
    EXPECT_EQ(ErrorCodeOf([&] {
                while (!reader.AtEnd())
                  reader.ReadReal();
              }),
              106)
        << text;
  }
  TextReader reader = TextReader::FromBytes("2 1.5");
  EXPECT_EQ(reader.ReadInteger(), 2);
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
  EXPECT_EQ(ResolveFileName("other.txt"), "other.txt");
  EXPECT_TRUE(FileExists("DANNIE.txt"));
  EXPECT_FALSE(FileExists("danform.txt"));
  EXPECT_FALSE(TextReader::Open("danform.txt").has_value());
  fs::create_directory("folder");
  EXPECT_FALSE(TextReader::Open("folder").has_value());
  EXPECT_FALSE(FileExists("FOLDER"));
}

TEST(TextFiles, EraseRemovesTheVariantOrStops) {
  TempDir dir;
  WriteBytes("F.TXT", "x");
  EraseFile("f.txt");
  EXPECT_EQ(FolderEntries(), Strings{});
  EXPECT_EQ(ErrorCodeOf([] { EraseFile("f.txt"); }), 2);
}

TEST(TextWriter, WritesCrLfAndCreatesTheGivenName) {
  TempDir dir;
  {
    TextWriter writer("Dannie.txt");
    writer.Write(" 0  1 ");
    writer.WriteLine();
    writer.WriteLine("   1.500 ");
    writer.Commit();
  }
  EXPECT_EQ(FolderEntries(), Strings{"Dannie.txt"});
  EXPECT_EQ(ReadBytes("Dannie.txt"), " 0  1 \r\n   1.500 \r\n");
}

TEST(TextWriter, ReplacesTheExistingCaseVariant) {
  TempDir dir;
  WriteBytes("dannie.txt", "old contents that are longer\r\n");
  {
    TextWriter writer("Dannie.txt");
    writer.WriteLine("new");
    writer.Commit();
  }
  EXPECT_EQ(FolderEntries(), Strings{"dannie.txt"});
  EXPECT_EQ(ReadBytes("dannie.txt"), "new\r\n");
}

TEST(TextWriter, AbandonedWriteKeepsTheOldFile) {
  TempDir dir;
  const std::string old_bytes = " 0  2  0  2 \r\n   1.000    2.000 \r\n\x1A";
  WriteBytes("danform.txt", old_bytes);
  {
    TextWriter writer("DANFORM.TXT");
    writer.WriteLine("half");
    // The temporary lies in the same folder while the write goes on.
    EXPECT_EQ(FolderEntries().size(), 2u);
  }
  EXPECT_EQ(FolderEntries(), Strings{"danform.txt"});
  EXPECT_EQ(ReadBytes("danform.txt"), old_bytes);

  // A run-time error in the middle of writing leaves no temporary either.
  EXPECT_EQ(ErrorCodeOf([] {
              TextWriter writer("danform.txt");
              writer.WriteLine("half");
              ThrowRunError(106, "ReadReal");
            }),
            106);
  EXPECT_EQ(FolderEntries(), Strings{"danform.txt"});
  EXPECT_EQ(ReadBytes("danform.txt"), old_bytes);
}

TextWriter OpenResult(const char* name) {
  TextWriter writer(name);
  writer.Write("head ");
  return writer;
}

TEST(TextWriter, MovedWriterCarriesTheFile) {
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

TEST(TextWriter, CreateFailuresAreRunErrors) {
  TempDir dir;
  fs::create_directory("Simpl.txt");
  // Tests run as root, so a folder in the way stands for a file that cannot
  // be written.
  EXPECT_EQ(ErrorCodeOf([] { TextWriter writer("simpl.txt"); }), 5);
  EXPECT_EQ(ErrorReasonOf([] { TextWriter writer("simpl.txt"); }),
            "Нет доступа на запись: simpl.txt (это папка)");
  EXPECT_EQ(ErrorCodeOf([] { TextWriter writer("missing/x.txt"); }), 3);
  WriteBytes("plain", "");
  EXPECT_EQ(ErrorCodeOf([] { TextWriter writer("plain/x.txt"); }), 3);
  EXPECT_EQ(FolderEntries(), (Strings{"Simpl.txt", "plain"}));
}

TEST(TextWriter, CommitOverAFolderIsError101AndLeavesNoTemporary) {
  TempDir dir;
  std::optional<TextWriter> writer;
  writer.emplace("r.txt");
  writer->WriteLine("x");
  fs::create_directory("R.TXT");  // appears in the way before the rename
  EXPECT_EQ(ErrorCodeOf([&] { writer->Commit(); }), 101);
  writer.reset();
  EXPECT_EQ(FolderEntries(), Strings{"R.TXT"});
  EXPECT_TRUE(fs::is_directory("R.TXT"));
}

TEST(TextWriter, WriteFailureIsError101) {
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
            "BIG.TXT не записан: файл слишком велик, прежний файл сохранён");
  EXPECT_EQ(FolderEntries(), Strings{"big.txt"});
  EXPECT_EQ(ReadBytes("big.txt"), "old");
}

TEST(TextWriter, UseAfterCommitIsError103) {
  TempDir dir;
  TextWriter writer("out.txt");
  writer.Commit();
  EXPECT_EQ(ErrorCodeOf([&] { writer.Write("x"); }), 103);
  EXPECT_EQ(ErrorCodeOf([&] { writer.Commit(); }), 103);
  EXPECT_EQ(ReadBytes("out.txt"), "");
  EXPECT_EQ(FolderEntries(), Strings{"out.txt"});
}

}  // namespace
}  // namespace matgame
