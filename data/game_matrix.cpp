#include "data/game_matrix.h"

namespace matgame {

std::string_view DataFileName(DataSource source) {
  switch (source) {
    case DataSource::FromMatrix:
      return "dannie.txt";
    case DataSource::FromFormula:
      return "danform.txt";
    case DataSource::Leave:
      break;
  }
  return {};
}

}  // namespace matgame
