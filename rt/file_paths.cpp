/*
 * Looks paths up in the file system, splits names and recodes them for the screen, keeping no
 * state.
 */
#include "rt/file_paths.h"

#include <sys/stat.h>

#include "rt/cp866.h"

namespace matgame {

bool Exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

bool IsDirectory(const std::string& path) {
  struct stat st;
  // stat follows links, unlike lstat above, so a link to a directory counts.
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::pair<std::string, std::string> SplitFolder(std::string_view name) {
  std::size_t slash = name.rfind('/');
  if (slash == std::string_view::npos)
    return {"", std::string(name)};
  // The slash stays with the folder: "a/b" gives "a/" and "b".
  return {std::string(name.substr(0, slash + 1)),
          std::string(name.substr(slash + 1))};
}

std::string ShownFileName(std::string_view path) {
  return Utf8ToCp866(path);
}

}  // namespace matgame
