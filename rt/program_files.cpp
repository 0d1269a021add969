/*
 * Looks a text up under the name as given, then in the data folders beside the running binary.
 * FindProgramText returns a path from the folders it is handed, while OpenProgramText takes them
 * from ProgramDataFolders and returns a reader. Both ignore letter case and stop after the first
 * step when the name contains a slash.
 */
#include "rt/program_files.h"

#include <system_error>

namespace matgame {

namespace {

// The entry of `folder` named `name` in any letter case, by the rule every
// file lookup follows; a folder of that name is passed over.
std::optional<std::filesystem::path> FindInFolder(
    const std::filesystem::path& folder,
    std::string_view name) {
  std::optional<std::string> found =
      FindCaseVariant((folder / "").string(), name);
  std::error_code error;
  // With an error code a failed check does not throw: it counts as "not a folder" and the entry is
  // returned.
  if (!found || std::filesystem::is_directory(folder / *found, error))
    return std::nullopt;
  return folder / *found;
}

bool HasFolder(std::string_view name) {
  return name.find('/') != std::string_view::npos;
}

}  // namespace

std::vector<std::filesystem::path> ProgramDataFolders() {
  std::error_code error;
  const std::filesystem::path binary =
      std::filesystem::read_symlink("/proc/self/exe", error);
  if (error || binary.empty())
    return {};
  const std::filesystem::path dir = binary.parent_path();
  // The ".." is folded as text, so a binary in /usr/bin gives /usr/share/matgame.
  return {(dir / ".." / "share" / "matgame").lexically_normal(),
          dir / "share" / "matgame"};
}

std::optional<std::filesystem::path> FindProgramText(
    std::string_view name,
    const std::vector<std::filesystem::path>& folders) {
  if (name.empty())
    return std::nullopt;
  if (FileExists(name))
    return std::filesystem::path(ResolveFileName(name));
  if (HasFolder(name))
    return std::nullopt;
  for (const auto& folder : folders) {
    if (auto found = FindInFolder(folder, name))
      return found;
  }
  return std::nullopt;
}

std::optional<TextReader> OpenProgramText(std::string_view name) {
  // Only a missing file falls through to the data folders; one that exists but cannot be read
  // throws.
  if (auto reader = TextReader::Open(name))
    return reader;
  if (name.empty() || HasFolder(name))
    return std::nullopt;
  for (const auto& folder : ProgramDataFolders()) {
    auto found = FindInFolder(folder, name);
    if (!found)
      continue;
    std::optional<std::string> bytes =
        ReadWholeFile(found->string(), kTextFileLimit);
    // A file gone since the lookup leads on to the next folder. Error messages show the bare file
    // name passed here.
    if (bytes)
      return TextReader::FromBytes(std::move(*bytes),
                                   found->filename().string());
  }
  return std::nullopt;
}

}  // namespace matgame
