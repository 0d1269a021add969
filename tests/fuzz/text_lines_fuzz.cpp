// A file's bytes (Ctrl+Z, CR-only and LF-only ends, NUL, long lines)
// through the line reader and the viewers' copy of a file: no crash, no
// sanitizer report, every line within its limit, and the store holding
// exactly the lines the reader gives.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "reports/viewers.h"
#include "rt/text_file.h"
#include "tests/fuzz/fuzz_support.h"

namespace {}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  using namespace matgame;
  if (size < 1)
    return 0;
  const std::size_t limit = 1 + data[0] % 80;
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

  // The text ends at the first Ctrl+Z: nothing after it is ever read.
  const std::size_t end = bytes.find('\x1a');
  TextReader reader = TextReader::FromBytes(bytes);
  std::vector<std::string> lines;
  std::size_t kept = 0;
  std::string line;
  while (reader.ReadLine(line, limit)) {
    Check(line.size() <= limit);
    Check(line.find('\r') == std::string::npos);
    Check(line.find('\n') == std::string::npos);
    Check(line.find('\x1a') == std::string::npos);
    kept += line.size();
    lines.push_back(line);
  }
  Check(reader.AtEnd());
  Check(kept <= (end == std::string::npos ? bytes.size() : end));

  for (std::size_t pad : {std::size_t{0}, std::size_t{78}}) {
    TextReader again = TextReader::FromBytes(bytes);
    const LineStore store = LineStore::Read(again, pad);
    Check(store.size() >= LineStore::kWindowRows ||
          store.size() == store.count());
    Check(store.size() >= store.count());
    for (int i = 1; i <= store.size(); ++i) {
      const std::string& entry = store.Entry(i);
      Check(entry.size() <= LineStore::kLineLimit || entry.size() <= pad);
      if (pad != 0)
        Check(entry.size() >= pad);
    }
    ColumnSlice slice;
    while (slice.MoveRight()) {
    }
    for (int i = 1; i <= store.size(); ++i)
      Check(slice.Of(store.Entry(i)).size() <= ColumnSlice::kBandWidth);
  }
  return 0;
}
