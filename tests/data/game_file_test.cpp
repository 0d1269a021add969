/*
 * Checks how a game is turned into file text, how that text is read back, and how unusable files
 * are refused. The text holds four header numbers, the second and fourth being the row and column
 * counts, then the values row by row. TwoByThree supplies the sample that the writing tests turn
 * into bytes and a reading test compares against. Failures come back in two ways: a missing file
 * or a bad count is a status in the result, while too few numbers or a malformed one throws
 * RunError. File names are relative, so a TempDir has to be alive before the first file is
 * touched.
 */
#include "data/game_file.h"

#include <gtest/gtest.h>

#include <cmath>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "rt/cp866.h"
#include "rt/real48.h"
#include "rt/run_error.h"
#include "tests/support/temp_dir.h"

namespace matgame {
namespace {

using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

// The values cover a negative number, a three-decimal fraction and a final zero. All are exact in
// binary and need at most three decimals, so a game read back from its own text can be compared
// with ==.
GameMatrix TwoByThree() {
  GameMatrix game(2, 3);
  game.at(1, 1) = 1;
  game.at(1, 2) = -2.5L;
  game.at(1, 3) = 3;
  game.at(2, 1) = 4;
  game.at(2, 2) = 5.125L;
  game.at(2, 3) = 0;
  return game;
}

TEST(GameFileWriting, TwoByThreeByteForByte) {
  TempDir dir;
  WriteGameFile("Dannie.txt", TwoByThree(), ValueLayout::kTrailingBlank);
  // A value is right-aligned in 8 characters with one blank after it: 1.000 gets three blanks in
  // front, -2.500 gets two.
  EXPECT_EQ(ReadBytes("Dannie.txt"),
            " 0  2  0  3 \r\n"
            "   1.000   -2.500    3.000 \r\n"
            "   4.000    5.125    0.000 \r\n");
  // This layout also puts a blank before the 8 characters, so a value takes 10 instead of 9 and
  // 1.000 has four blanks in front.
  EXPECT_EQ(GameFileBytes(TwoByThree(), ValueLayout::kBlankBothSides),
            " 0  2  0  3 \r\n"
            "    1.000    -2.500     3.000 \r\n"
            "    4.000     5.125     0.000 \r\n");
  // The counts stay, the values go: a formula that was not computed.
  EXPECT_EQ(GameFileBytes(TwoByThree(), ValueLayout::kEmptyRows),
            " 0  2  0  3 \r\n\r\n\r\n");
}

TEST(GameFileWriting, EmptyCountsAndWideValues) {
  GameMatrix none;
  EXPECT_EQ(GameFileBytes(none, ValueLayout::kTrailingBlank),
            " 0  0  0  0 \r\n");
  GameMatrix no_columns(2, 0);
  // Without columns a row still writes its line end, so two rows give two empty lines after the
  // header.
  EXPECT_EQ(GameFileBytes(no_columns, ValueLayout::kTrailingBlank),
            " 0  2  0  0 \r\n\r\n\r\n");
  GameMatrix wide(1, 2);
  // 12345.678 is 9 characters long, one more than the field. It is written in full rather than
  // cut, and the blank after it still separates it from the next value.
  wide.at(1, 1) = 12345.678L;
  wide.at(1, 2) = -0.0004L;  // rounds to zero: no minus sign
  EXPECT_EQ(GameFileBytes(wide, ValueLayout::kTrailingBlank),
            " 0  1  0  2 \r\n12345.678    0.000 \r\n");
  GameMatrix big(12, 10);
  // The first 14 bytes are the header line: four numbers of width 2, each followed by a blank,
  // plus the line end. A count of 12 fills its width, so the blank is what keeps the numbers
  // apart.
  EXPECT_EQ(GameFileBytes(big, ValueLayout::kTrailingBlank).substr(0, 14),
            " 0 12  0 10 \r\n");
}

TEST(GameFileWriting, ReplacesTheFileWhateverItsCase) {
  TempDir dir;
  WriteBytes("DANNIE.TXT", "old");
  WriteGameFile("Dannie.txt", TwoByThree(), ValueLayout::kTrailingBlank);
  // Where file names are case-sensitive, a plain write would leave DANNIE.TXT beside the new file.
  // Counting the entries catches that, and reading through the entry's own path leaves open which
  // spelling remains.
  int files = 0;
  std::string bytes;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    ++files;
    bytes = ReadBytes(entry.path());
  }
  EXPECT_EQ(files, 1);
  EXPECT_EQ(bytes, GameFileBytes(TwoByThree(), ValueLayout::kTrailingBlank));
}

TEST(GameFileReading, LineStructureDoesNotMatter) {
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"as written", GameFileBytes(TwoByThree(), ValueLayout::kTrailingBlank)},
      {"one line", " 0 2 0 3 1 -2.5 3 4 5.125 0"},
      {"one per line",
       "0\r\n2\r\n0\r\n3\r\n1\r\n-2.5\r\n3\r\n4\r\n5.125\r\n0\r\n"},
      {"tabs and lone line feeds", "0\t2\n0\t3\n\t1 -2.500\n3 4\n5.125e0 0\n"},
  };
  for (const Case& c : cases) {
    // A fresh directory for each case keeps the previous case's file from being read.
    TempDir dir;
    WriteBytes("dannie.txt", c.bytes);
    GameFileResult read = ReadGameFile("dannie.txt", HeaderNumbers::kReals);
    ASSERT_EQ(read.status, GameFileStatus::kOk) << c.name;
    const GameMatrix want = TwoByThree();
    EXPECT_EQ(read.game.RowCount(), 2) << c.name;
    EXPECT_EQ(read.game.ColumnCount(), 3) << c.name;
    for (int i = 1; i <= 2; ++i)
      for (int j = 1; j <= 3; ++j)
        EXPECT_EQ(read.game.at(i, j), want.at(i, j)) << c.name;
  }
}

// Missing numbers read as 0 would make another game: a file that ends
// early (Ctrl+Z ends the text too) is refused, naming its last line.
TEST(GameFileReading, ShortFileIsRefused) {
  struct Case {
    const char* bytes;
    const char* reason;
  };
  const Case cases[] = {
      {" 0  3  0  3 \r\n   1.000    2.000    3.000 \r\n"
       "   4.000    5.000    6.000 \r\n",
       "danform.txt, строка 3: не хватает чисел (нужно 13, в файле 10)"},
      {" 0  2  0  2 \r\n   7.000 \x1a   8.000   9.000   1.000",
       "danform.txt, строка 2: не хватает чисел (нужно 8, в файле 5)"},
      {" 0  2  0",
       "danform.txt, строка 1: не хватает чисел (нужно 4, в файле 3)"},
      {"", "danform.txt, строка 1: не хватает чисел (нужно 4, в файле 0)"},
      {" 0  1  0  2 \n 1 \n\n",
       "danform.txt, строка 3: не хватает чисел "
       "(нужно 6, в файле 5)"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    WriteBytes("danform.txt", c.bytes);
    // How the header is parsed must make no difference to the refusal or its wording.
    for (HeaderNumbers header :
         {HeaderNumbers::kReals, HeaderNumbers::kWholeFirstAndThird}) {
      try {
        ReadGameFile("danform.txt", header);
        // Reached only when the read returns normally; without it a missing exception would pass
        // unnoticed.
        ADD_FAILURE() << c.reason;
      } catch (const RunError& e) {
        EXPECT_EQ(e.code(), kDiskReadError);
        // The reason is held in code page 866 while the expected texts here are UTF-8, so it is
        // converted before comparing.
        EXPECT_EQ(Cp866ToUtf8(e.reason()), c.reason);
      }
    }
  }
  // Exactly enough: the game of zeros and a 0 x 0 game are games.
  TempDir dir;
  WriteBytes("danform.txt", " 0  0  0  0 \r\n");
  EXPECT_EQ(ReadGameFile("danform.txt", HeaderNumbers::kReals).status,
            GameFileStatus::kOk);
}

TEST(GameFileReading, OneByOneAndAWideValue) {
  TempDir dir;
  GameMatrix game(1, 1);
  game.at(1, 1) = 12345.678L;
  WriteGameFile("Dannie.txt", game, ValueLayout::kTrailingBlank);
  EXPECT_EQ(ReadBytes("Dannie.txt"), " 0  1  0  1 \r\n12345.678 \r\n");
  // Written under one case, read under another.
  GameFileResult read = ReadGameFile("dannie.txt", HeaderNumbers::kReals);
  ASSERT_EQ(read.status, GameFileStatus::kOk);
  EXPECT_EQ(read.game.RowCount(), 1);
  EXPECT_EQ(read.game.ColumnCount(), 1);
  EXPECT_EQ(read.game.at(1, 1), 12345.678L);
  // Column 2 would fit the 12 x 12 storage, but access is bounded by the game's own size, here 1 x
  // 1.
  EXPECT_THROW(read.game.at(1, 2), std::out_of_range);
}

// A well-formed number beyond every real reads as an infinite element; it
// stops the run with the overflow error where the element becomes a 48-bit
// real, as 1e400 does (the file is what the game-file fuzzer found).
TEST(GameFileReading, NumberBeyondTheRangeIsTheOverflowErrorOnUse) {
  TempDir dir;
  // The line breaks fall anywhere: the header is 0000, 2, 0, 3, so the game is 2 x 3. The values
  // are then 3 2 0 and 2 1e7000 2, which puts the huge number at row 2, column 2.
  WriteBytes("dannie.txt", "0000 \n 2\n0 3\n3 2 0 2 1e7000 \n 2\n");
  const GameFileResult read = ReadGameFile("dannie.txt", HeaderNumbers::kReals);
  ASSERT_EQ(read.status, GameFileStatus::kOk);
  EXPECT_EQ(read.game.RowCount(), 2);
  EXPECT_EQ(read.game.ColumnCount(), 3);
  EXPECT_TRUE(std::isinf(read.game.at(2, 2)));
  try {
    // Reading succeeded, so the error has to come from this conversion and not from ReadGameFile.
    ToReal48(read.game.at(2, 2));
    ADD_FAILURE() << "no overflow";
  } catch (const RunError& error) {
    EXPECT_EQ(error.code(), 205);
  }
}

TEST(GameFileReading, NotANumberStopsWithError106) {
  // The form of the text decides, not just its value: 0.0 is refused where a whole number is read,
  // and 1,5 is refused because the file takes only the decimal point, unlike the entry screen.
  struct Case {
    const char* bytes;
    HeaderNumbers header;
  } cases[] = {
      {" 0  1  0  2 \r\n 1.000 x.5 ", HeaderNumbers::kReals},
      {" 0  1  0  2 \r\n 1,5 2 ", HeaderNumbers::kReals},
      {" 0  zwei  0  2 ", HeaderNumbers::kReals},
      // The iterative method reads the first and third numbers whole.
      {" 0.5  1  0  1 \r\n 1 ", HeaderNumbers::kWholeFirstAndThird},
      {" 0  1  0.0  1 \r\n 1 ", HeaderNumbers::kWholeFirstAndThird},
  };
  for (const Case& c : cases) {
    TempDir dir;
    WriteBytes("dannie.txt", c.bytes);
    try {
      ReadGameFile("dannie.txt", c.header);
      ADD_FAILURE() << "no error for " << c.bytes;
    } catch (const RunError& error) {
      EXPECT_EQ(error.code(), 106) << c.bytes;
    }
  }
  // The other readers take a fractional first number as a real.
  TempDir dir;
  WriteBytes("dannie.txt", " 0.5  1  0  1 \r\n 4 ");
  GameFileResult read = ReadGameFile("dannie.txt", HeaderNumbers::kReals);
  EXPECT_EQ(read.status, GameFileStatus::kOk);
  EXPECT_EQ(read.game.at(1, 1), 4);
}

TEST(GameFileReading, CountsMustBeWholeNumbersUpTo12) {
  struct Case {
    const char* header;
    GameFileStatus status;
  } cases[] = {
      {" 0 12  0 12 ", GameFileStatus::kOk},
      {" 0  0  0  0 ", GameFileStatus::kOk},
      {" 0 13  0  2 ", GameFileStatus::kBadCount},
      {" 0  2  0 13 ", GameFileStatus::kBadCount},
      {" 0 99  0 99 ", GameFileStatus::kBadCount},
      {" 0 -1  0  2 ", GameFileStatus::kBadCount},
      {" 0 2.5  0  2 ", GameFileStatus::kBadCount},
      {" 0  2  0 1e9 ", GameFileStatus::kBadCount},
      {" 0 1e1  0  2 ", GameFileStatus::kOk},  // ten, written another way
  };
  for (const Case& c : cases) {
    TempDir dir;
    // Plenty of values: a reader that ignored the counts would run past
    // the 12 x 12 storage (the sanitizer build catches that).
    std::string bytes = c.header;
    // 200 values are more than the 144 of the largest game, so no case can fail for lack of
    // numbers and the status depends on the counts alone.
    for (int k = 0; k < 200; ++k)
      bytes += " 1";
    WriteBytes("dannie.txt", bytes);
    // The counts are the second and fourth numbers, so 1e1 is accepted as 10 even when the first
    // and third must be whole.
    for (HeaderNumbers header :
         {HeaderNumbers::kReals, HeaderNumbers::kWholeFirstAndThird}) {
      GameFileResult read = ReadGameFile("dannie.txt", header);
      EXPECT_EQ(read.status, c.status) << c.header;
      if (read.status == GameFileStatus::kBadCount) {
        // A refused count leaves the result holding the empty game, not a partly filled one.
        EXPECT_EQ(read.game, GameMatrix{}) << c.header;
      } else if (read.game.RowCount() == 12) {
        // The last element is number 148 of the file, so it comes from the appended ones.
        EXPECT_EQ(read.game.at(12, 12), 1);
      }
    }
  }
}

TEST(GameFileReading, MissingFile) {
  TempDir dir;
  // An absent file is reported by status, without an exception, which lets the caller ask again.
  EXPECT_EQ(ReadGameFile("dannie.txt", HeaderNumbers::kReals).status,
            GameFileStatus::kMissing);
}

}  // namespace
}  // namespace matgame
