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
#include <vector>

#define Check(ok)                                                              \
  do {                                                                         \
    if (!(ok)) {                                                               \
      std::fprintf(stderr, "invariant broken: %s (line %d)\n", #ok, __LINE__); \
      std::abort();                                                            \
    }                                                                          \
  } while (false)

namespace matgame::fuzz {

// For the targets whose code writes files in the current folder: each
// input works in a folder of the process's own, and the process's directory
// is the current one again when the input is done, so that what libFuzzer
// writes there between inputs (a corpus given by a relative path) lands
// where the user asked.
class InScratchFolder {
 public:
  InScratchFolder() { std::filesystem::current_path(Folder()); }
  ~InScratchFolder() { std::filesystem::current_path(Home()); }
  InScratchFolder(const InScratchFolder&) = delete;
  InScratchFolder& operator=(const InScratchFolder&) = delete;

 private:
  static const std::filesystem::path& Home() {
    static const std::filesystem::path home = std::filesystem::current_path();
    return home;
  }
  // Made anew (a crashed run leaves its folder behind, and a later process
  // could be given the same number); removed at a normal exit.
  static const std::filesystem::path& Folder() {
    (void)Home();
    static const std::filesystem::path folder = [] {
      std::string pattern =
          (std::filesystem::temp_directory_path() / "matgame-fuzz-XXXXXX")
              .string();
      Check(mkdtemp(pattern.data()) != nullptr);
      std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(Folder(), ignored);
      });
      return std::filesystem::path(pattern);
    }();
    return folder;
  }
};

// For LLVMFuzzerInitialize of those targets: a crash inside an input is
// written while the scratch folder is current, so libFuzzer's artifact
// prefix is made absolute (the process's directory when none is given).
inline void ArtifactsInTheProcessDirectory(int* argc, char*** argv) {
  static std::vector<std::string> kept;
  static std::vector<char*> args;
  const std::string home = std::filesystem::current_path().string() + "/";
  const std::string option = "-artifact_prefix=";
  bool given = false;
  for (int i = 0; i < *argc; ++i) {
    std::string arg = (*argv)[i];
    if (arg.starts_with(option)) {
      given = true;
      if (!arg.substr(option.size()).starts_with("/"))
        arg = option + home + arg.substr(option.size());
    }
    kept.push_back(arg);
  }
  if (!given)
    kept.insert(kept.begin() + 1, option + home);
  for (std::string& arg : kept)
    args.push_back(arg.data());
  args.push_back(nullptr);
  *argc = static_cast<int>(kept.size());
  *argv = args.data();
}

}  // namespace matgame::fuzz
