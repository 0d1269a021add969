/*
 * Converts between a GameMatrix and its text form, a header of four numbers followed by the values
 * row by row. Writing builds the whole text in memory before handing it to the writer. Reading
 * takes numbers in the same order and settles the counts before it touches a value, so the matrix
 * has its size before it is filled.
 */
#include "data/game_file.h"

#include "rt/number_text.h"
#include "rt/text_file.h"

namespace matgame {

std::string GameFileBytes(const GameMatrix& game, ValueLayout layout) {
  std::string bytes;
  // A 3 x 12 game gives " 0  3  0 12 ".
  for (int n : {0, game.RowCount(), 0, game.ColumnCount()}) {
    bytes += FormatFixed(n, 2, 0);
    bytes += ' ';
  }
  bytes += "\r\n";
  const int rows = game.RowCount();
  const int columns = game.ColumnCount();
  for (int i = 1; i <= rows; ++i) {
    // The layout test in the loop condition leaves kEmptyRows with a bare line break for each row.
    for (int j = 1; j <= columns && layout != ValueLayout::kEmptyRows; ++j) {
      if (layout == ValueLayout::kBlankBothSides)
        bytes += ' ';
      bytes += FormatFixed(game.at(i, j), 8, 3);
      bytes += ' ';
    }
    bytes += "\r\n";
  }
  return bytes;
}

void WriteGameFile(std::string_view name,
                   const GameMatrix& game,
                   ValueLayout layout) {
  TextWriter writer(name);
  writer.Write(GameFileBytes(game, layout));
  writer.Commit();
}

GameFileResult ReadGameFile(std::string_view name, HeaderNumbers header) {
  std::optional<TextReader> reader = TextReader::Open(name, kGameFileLimit);
  if (!reader)
    return {GameFileStatus::kMissing, {}};
  return ReadGameText(*reader, header);
}

GameFileResult ReadGameText(TextReader& reader, HeaderNumbers header) {
  GameFileResult result;
  // A file that ends early is refused: its missing numbers read as 0 would
  // make another game.
  long long wanted = kGameFileHeaderNumbers;
  long long found = 0;
  // Captures wanted and found by reference, so an error reports their values at that moment. It
  // must run before each read.
  auto present = [&] {
    if (!reader.HasToken())
      reader.ThrowTooFewNumbers(wanted, found);
    ++found;
  };
  // The first and third numbers are read for their format only.
  auto read_unused = [&] {
    present();
    if (header == HeaderNumbers::kWholeFirstAndThird)
      reader.ReadInteger();
    else
      reader.ReadReal();
  };
  auto read = [&] {
    present();
    return reader.ReadReal();
  };
  read_unused();
  const long double rows = read();
  read_unused();
  const long double columns = read();
  std::optional<GameMatrix> game = GameMatrix::FromCounts(rows, columns);
  if (!game) {
    result.status = GameFileStatus::kBadCount;
    return result;
  }
  result.game = *game;
  // From here the expected total includes the values: a 2 x 3 game wants 4 + 6 = 10 numbers, and a
  // file ending after seven reports 7 found.
  wanted += static_cast<long long>(result.game.RowCount()) *
            result.game.ColumnCount();
  for (int i = 1; i <= result.game.RowCount(); ++i)
    for (int j = 1; j <= result.game.ColumnCount(); ++j)
      result.game.at(i, j) = read();
  result.status = GameFileStatus::kOk;
  return result;
}

}  // namespace matgame
