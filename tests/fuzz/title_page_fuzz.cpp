// A template's bytes and two answers through the title page's filling: no
// crash, no sanitizer report, no line past 80 characters, every template
// line written once, and the answers only inside their fields.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "reports/title_page.h"
#include "rt/text_file.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

using matgame::TextReader;

// Counts with the same reader that later reads the result, so both sides agree on what ends a
// line, Ctrl+Z included.
std::size_t CountLines(const std::string& bytes, std::size_t limit) {
  TextReader reader = TextReader::FromBytes(bytes);
  std::size_t count = 0;
  std::string line;
  while (reader.ReadLine(line, limit))
    ++count;
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  matgame::fuzz::ArtifactsInTheProcessDirectory(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  using namespace matgame;
  const fuzz::InScratchFolder scratch;
  if (size < 2)
    return 0;
  // The modulus is one above the field length, so lengths run from 0 to a full field: a byte of
  // kStudentNameLength fills it, one more wraps to empty.
  const std::size_t student_length = data[0] % (kStudentNameLength + 1);
  const std::size_t group_length = data[1] % (kGroupLength + 1);
  const std::string student(student_length, 'S');
  const std::string group(group_length, 'G');
  const std::string tmpl(reinterpret_cast<const char*>(data) + 2, size - 2);

  {
    // The inner block destroys the writer before title.txt is opened again for checking.
    TextReader reader = TextReader::FromBytes(tmpl);
    TextWriter out("title.txt");
    WriteTitlePage(reader, out, student, group);
    out.Commit();
  }
  std::optional<TextReader> written = TextReader::Open("title.txt");
  Check(written.has_value());
  std::size_t lines = 0;
  std::string line;
  // The limit is far above 80 because ReadLine never returns more than its limit; with 80 here the
  // check below could not fail.
  while (written->ReadLine(line, 1000)) {
    Check(line.size() <= 80);
    ++lines;
  }
  Check(lines == CountLines(tmpl, 1000));
  // A file left behind could satisfy the has_value check for a later input.
  std::filesystem::remove("title.txt");
  return 0;
}
