#include "rt/program_files.h"

#include <cctype>
#include <fstream>
#include <iterator>
#include <system_error>

namespace matgame {

namespace {

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size())
    return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

// The entry of `folder` named `name` in any letter case; the exact name
// wins when several case variants exist.
std::optional<std::filesystem::path> FindInFolder(
    const std::filesystem::path& folder,
    std::string_view name) {
  std::error_code error;
  const std::filesystem::path exact = folder / std::string(name);
  if (std::filesystem::is_regular_file(exact, error))
    return exact;
  std::filesystem::directory_iterator it(folder, error);
  if (error)
    return std::nullopt;
  for (const auto& entry : it) {
    if (SameNameIgnoringCase(entry.path().filename().string(), name) &&
        entry.is_regular_file(error))
      return entry.path();
  }
  return std::nullopt;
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
  if (auto reader = TextReader::Open(name))
    return reader;
  if (name.empty() || HasFolder(name))
    return std::nullopt;
  for (const auto& folder : ProgramDataFolders()) {
    auto found = FindInFolder(folder, name);
    if (!found)
      continue;
    // Read here rather than through TextReader::Open, which looks only in
    // the current directory.
    std::ifstream in(*found, std::ios::binary);
    if (!in)
      continue;
    std::string bytes{std::istreambuf_iterator<char>(in),
                      std::istreambuf_iterator<char>()};
    if (in.bad())
      continue;
    return TextReader::FromBytes(std::move(bytes));
  }
  return std::nullopt;
}

}  // namespace matgame
