// The game-file reader on arbitrary bytes: it must never read past the
// 12 x 12 storage, must refuse bad counts, and whatever it accepts must
// write back into a file that reads again with the same counts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "data/game_file.h"
#include "rt/real48.h"
#include "rt/run_error.h"
#include "rt/text_file.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

void ReadOnce(const std::string& bytes, matgame::HeaderNumbers header) {
  using namespace matgame;
  TextReader reader = TextReader::FromBytes(bytes);
  GameFileResult read;
  try {
    read = ReadGameText(reader, header);
  } catch (const RunError& error) {
    // Not a number, or too few of them.
    Check(error.code() == kInvalidNumericFormat ||
          error.code() == kDiskReadError);
    return;
  }
  Check(read.status != GameFileStatus::kMissing);
  if (read.status == GameFileStatus::kBadCount) {
    Check(read.game.RowCount() == 0 && read.game.ColumnCount() == 0);
    return;
  }
  const GameMatrix& game = read.game;
  for (int count : {game.RowCount(), game.ColumnCount()})
    Check(count >= 0 && count <= GameMatrix::kMaxSize);

  // The program writes a game only as 48-bit reals: a number beyond their
  // range (it reads as an infinite element) stops it with 205 first.
  GameMatrix stored = game;
  try {
    for (int i = 1; i <= stored.RowCount(); ++i)
      for (int j = 1; j <= stored.ColumnCount(); ++j)
        stored.at(i, j) = ToReal48(stored.at(i, j));
  } catch (const RunError& error) {
    Check(error.code() == kFloatingPointOverflow);
    return;
  }
  TextReader again =
      TextReader::FromBytes(GameFileBytes(stored, ValueLayout::kTrailingBlank));
  GameFileResult back = ReadGameText(again, header);
  Check(back.status == GameFileStatus::kOk);
  Check(back.game.RowCount() == game.RowCount() &&
        back.game.ColumnCount() == game.ColumnCount());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  ReadOnce(bytes, matgame::HeaderNumbers::kReals);
  ReadOnce(bytes, matgame::HeaderNumbers::kWholeFirstAndThird);
  return 0;
}
