#include "methods/result_files.h"

#include <string>

#include "methods/solution_check.h"
#include "rt/text_file.h"

namespace matgame {

namespace {

// The longest line any result file has (a 12 x 12 simplex header is 262).
constexpr std::size_t kLineLimit = 4096;

}  // namespace

ResultFileText ResultFileFromText(std::string_view name, TextReader& reader) {
  ResultFileText file{std::string(name), {}};
  std::string line;
  // A file of millions of empty lines is held no further than a result
  // file of the program can reach.
  while (reader.ReadLine(line, kLineLimit)) {
    if (file.lines.size() == ResultFileText::kResultLineCount) {
      file.whole = false;
      break;
    }
    file.lines.push_back(line);
  }
  return file;
}

}  // namespace matgame
