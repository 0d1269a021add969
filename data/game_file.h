// The one writer and the one reader of game files (header " 0  R  0  C ",
// then one line per row, values fixed 8:3). Every action reads games here.
#pragma once

#include <string>
#include <string_view>

#include "data/game_matrix.h"
#include "rt/text_file.h"

namespace matgame {

// How the values of a row are written: the matrix entry and the reduction
// write "value ", the formula entry " value ", and a formula that is not
// computed leaves every row an empty line.
enum class ValueLayout { kTrailingBlank, kBlankBothSides, kEmptyRows };

// Writes the game by replace-by-rename: a failed write keeps the old file.
void WriteGameFile(std::string_view name,
                   const GameMatrix& game,
                   ValueLayout layout);

// The bytes WriteGameFile writes (tests, and writers that add to them).
std::string GameFileBytes(const GameMatrix& game, ValueLayout layout);

// The iterative method reads the first and third header numbers as whole
// numbers (a fractional one is run-time error 106); the others read reals.
enum class HeaderNumbers { kReals, kWholeFirstAndThird };

enum class GameFileStatus {
  kOk,
  kMissing,   // cannot be opened: the caller shows ReportNoDataFile
  kBadCount,  // a count that is not a whole number 0..12: refused
};

struct GameFileResult {
  GameFileStatus status = GameFileStatus::kMissing;
  GameMatrix game;
};

// The numbers before a game file's values: 0, the rows, 0, the columns.
inline constexpr int kGameFileHeaderNumbers = 4;

// Reads a game file. A value that is not a number stops the program with
// run-time error 106, a file that ends before the header and every value
// with run-time error 100 ("не хватает чисел", naming the file and its last
// line); nothing beyond 12 x 12 is ever stored.
GameFileResult ReadGameFile(std::string_view name, HeaderNumbers header);
// The same from text already open (never kMissing).
GameFileResult ReadGameText(TextReader& reader, HeaderNumbers header);

}  // namespace matgame
