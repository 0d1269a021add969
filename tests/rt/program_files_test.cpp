/*
 * Checks where the program's text files are looked up and how they read once opened. A lookup
 * tries the current directory first, then the data folders in order, and ignores case in names.
 * The fixture tests pass FindProgramText their own folder list; the last two tests use the real
 * folders that ProgramDataFolders derives from the running binary's location.
 */
#include "rt/program_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/support/temp_dir.h"

namespace matgame {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;
using testing::WriteBytes;

class ProgramFilesTest : public ::testing::Test {
 protected:
  // The body runs after the member initialisers, so both paths are already set when the folders
  // are made.
  ProgramFilesTest() {
    fs::create_directories(installed_);
    fs::create_directories(build_copy_);
  }
  // Must stay the first member: the paths below are built from it, and folders_ copies those paths
  // in turn. The order within folders_ is the search order.
  TempDir dir;
  const fs::path installed_ = dir.path() / "share-installed";
  const fs::path build_copy_ = dir.path() / "share-build";
  const std::vector<fs::path> folders_{installed_, build_copy_};
};

TEST_F(ProgramFilesTest, CurrentDirectoryComesFirstInAnyCase) {
  WriteBytes("D4.TXT", "teacher's own\r\n");
  // The shipped copy matches the requested spelling exactly and still loses, so place counts
  // before spelling.
  WriteBytes(installed_ / "d4.txt", "shipped\r\n");
  auto found = FindProgramText("d4.txt", folders_);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->filename(), "D4.TXT");
}

TEST_F(ProgramFilesTest, DataFoldersAreSearchedInOrderInAnyCase) {
  WriteBytes(build_copy_ / "d2.txt", "build\r\n");
  auto found = FindProgramText("d2.txt", folders_);
  ASSERT_TRUE(found);
  EXPECT_EQ(*found, build_copy_ / "d2.txt");

  // The earlier folder now wins although only the later one has the name in the requested case.
  WriteBytes(installed_ / "D2.Txt", "installed\r\n");
  found = FindProgramText("d2.txt", folders_);
  ASSERT_TRUE(found);
  EXPECT_EQ(*found, installed_ / "D2.Txt");
}

// The same rule as for the working folder: the least variant in byte
// order, whatever case is asked for.
TEST_F(ProgramFilesTest, AmongCaseVariantsTheRuleOfEveryLookupHolds) {
  // Upper-case letters sort before lower-case ones in bytes (D is 0x44, d is 0x64), so D1.TXT is
  // chosen even when d1.txt is asked for and exists. The test needs a file system that keeps the
  // two names apart.
  WriteBytes(installed_ / "d1.txt", "lower\r\n");
  WriteBytes(installed_ / "D1.TXT", "upper\r\n");
  for (const char* name : {"d1.txt", "D1.txt"}) {
    auto found = FindProgramText(name, folders_);
    ASSERT_TRUE(found) << name;
    EXPECT_EQ(*found, installed_ / "D1.TXT") << name;
  }
  WriteBytes("tit.txt", "lower\r\n");
  WriteBytes("Tit.txt", "upper\r\n");
  EXPECT_EQ(FindProgramText("TIT.TXT", folders_), fs::path("Tit.txt"));
}

TEST_F(ProgramFilesTest, MissingEverywhereOrNamedWithAFolderIsNotFound) {
  EXPECT_FALSE(FindProgramText("d1.txt", folders_));
  WriteBytes(installed_ / "d1.txt", "x\r\n");
  // Joined to build_copy_, this name would reach the file just written, so the refusal comes from
  // the folder part in the name.
  EXPECT_FALSE(FindProgramText("../share-installed/d1.txt", {build_copy_}));
  EXPECT_FALSE(FindProgramText("", folders_));
  fs::create_directory(build_copy_ / "d3.txt");
  EXPECT_FALSE(FindProgramText("d3.txt", {build_copy_})) << "a folder";
}

TEST(ProgramDataFoldersTest, LieBesideTheRunningBinary) {
  // On Linux this link gives the path of the running executable. A binary in /x/bin yields
  // /x/share/matgame first, then /x/bin/share/matgame.
  const fs::path binary = fs::read_symlink("/proc/self/exe");
  const auto folders = ProgramDataFolders();
  ASSERT_EQ(folders.size(), 2u);
  EXPECT_EQ(folders[0],
            (binary.parent_path().parent_path() / "share" / "matgame"));
  EXPECT_EQ(folders[1], binary.parent_path() / "share" / "matgame");
}

// The whole road: a text that is only in the data folder beside the binary
// opens and reads by the program's rules; one in the current directory wins.
TEST(OpenProgramTextTest, ReadsFromTheCurrentDirectoryOrTheDataFolder) {
  const fs::path folder = ProgramDataFolders().at(1);
  // True only if the folder was newly created, so that cleanup leaves one that already existed in
  // place.
  const bool made = fs::create_directories(folder);
  // The process id keeps test runs at the same time from sharing a file.
  const std::string name = "probe-" + std::to_string(getpid()) + ".txt";
  // The literal is split because the a and f of "after" are hex digits and would otherwise join
  // the \x1a escape.
  WriteBytes(folder / name,
             "shipped\r\nline 2\x1a"
             "after\r\n");
  // A destructor does the cleanup so that it also runs when an ASSERT leaves the test early. The
  // error_code overloads keep it from throwing, and remove deletes a folder only if it is empty.
  struct Cleanup {
    fs::path path;
    bool made;
    ~Cleanup() {
      std::error_code ignored;
      fs::remove(path, ignored);
      if (made) {  // share/matgame beside the test binary, and share/
        fs::remove(path.parent_path(), ignored);
        fs::remove(path.parent_path().parent_path(), ignored);
      }
    }
  } cleanup{folder / name, made};

  TempDir dir;
  auto reader = OpenProgramText(name);
  ASSERT_TRUE(reader);
  std::string line;
  ASSERT_TRUE(reader->ReadLine(line));
  EXPECT_EQ(line, "shipped");
  ASSERT_TRUE(reader->ReadLine(line));
  EXPECT_EQ(line, "line 2");
  EXPECT_TRUE(reader->AtEnd()) << "Ctrl+Z ends the text";

  // The same name now exists in both places, so reading "own" shows that the current directory
  // wins.
  WriteBytes(name, "own\r\n");
  reader = OpenProgramText(name);
  ASSERT_TRUE(reader);
  ASSERT_TRUE(reader->ReadLine(line));
  EXPECT_EQ(line, "own");

  EXPECT_FALSE(OpenProgramText("no-such-" + name));
}

}  // namespace
}  // namespace matgame
