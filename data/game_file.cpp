#include "data/game_file.h"

#include "rt/number_text.h"
#include "rt/text_file.h"

namespace matgame {

std::string GameFileBytes(const GameMatrix& game, ValueLayout layout) {
  std::string bytes;
  for (int n : {0, game.RowCount(), 0, game.ColumnCount()}) {
    bytes += FormatFixed(n, 2, 0);
    bytes += ' ';
  }
  bytes += "\r\n";
  const int rows = game.RowCount();
  const int columns = game.ColumnCount();
  for (int i = 1; i <= rows; ++i) {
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
  // The first and third numbers are read for their format only.
  auto read_unused = [&] {
    if (header == HeaderNumbers::kWholeFirstAndThird)
      reader.ReadInteger();
    else
      reader.ReadReal();
  };
  read_unused();
  const long double rows = reader.ReadReal();
  read_unused();
  const long double columns = reader.ReadReal();
  std::optional<GameMatrix> game = GameMatrix::FromCounts(rows, columns);
  if (!game) {
    result.status = GameFileStatus::kBadCount;
    return result;
  }
  result.game = *game;
  for (int i = 1; i <= result.game.RowCount(); ++i)
    for (int j = 1; j <= result.game.ColumnCount(); ++j)
      result.game.at(i, j) = reader.ReadReal();
  result.status = GameFileStatus::kOk;
  return result;
}

}  // namespace matgame
