// What the fuzz targets share: the check of an invariant, which names the
// broken one before the fuzzer reports the abort, and a scratch folder for
// the targets whose code writes files in the current folder.
#pragma once

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#define Check(ok)                                                              \
  do {                                                                         \
    if (!(ok)) {                                                               \
      std::fprintf(stderr, "invariant broken: %s (line %d)\n", #ok, __LINE__); \
      std::abort();                                                            \
    }                                                                          \
  } while (false)

namespace matgame::fuzz {

// Makes a folder of its own, anew (a crashed run leaves its folder behind,
// and a later process could be given the same number), the current one;
// removed at a normal exit. Call once, from the first input.
inline int EnterScratchFolder() {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "matgame-fuzz-XXXXXX").string();
  Check(mkdtemp(pattern.data()) != nullptr);
  std::filesystem::current_path(pattern);
  static const std::filesystem::path scratch = pattern;
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
  });
  return 0;
}

}  // namespace matgame::fuzz
