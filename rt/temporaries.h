// The program's temporaries by name: each begins ".matgame-PID-", so that a
// later run knows which process made it and whether that one has ended.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

namespace matgame {

inline constexpr std::string_view kTemporaryStart = ".matgame-";

// ".matgame-PID-" of this process.
std::string OwnTemporaryStart();
// The process a temporary's name gives, or 0 when it is not one of ours.
pid_t OwnerOfTemporary(std::string_view name);
// Whether a process that is not this one has ended.
bool HasEnded(pid_t pid);
bool SameFile(const struct stat& st, dev_t device, ino_t inode);

// An entry of a folder with its status (not followed through a link).
struct FolderEntry {
  std::string name;
  struct stat st;
};
// The entries of `folder` ("" for the current one) but "." and "..".
std::vector<FolderEntry> FolderEntries(const std::string& folder);

}  // namespace matgame
