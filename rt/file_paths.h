// What the reading and the writing of text files share: paths as the file
// system and as the screen see them.
#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace matgame {

// Whether anything (a dangling link too) has that path.
bool Exists(const std::string& path);
bool IsDirectory(const std::string& path);
// The folder part of a name ("" for the current directory) and the rest.
std::pair<std::string, std::string> SplitFolder(std::string_view name);
// A file name as the box shows it: names on disk are UTF-8 (a title page
// may be named in Russian), the screen is CP866.
std::string ShownFileName(std::string_view path);

}  // namespace matgame
