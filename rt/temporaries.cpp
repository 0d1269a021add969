/*
 * Ties temporaries to the process that made them and clears away those whose process has ended.
 * The process number is written into the name and parsed back from it, and the cleanup works on
 * one listing of the folder taken beforehand. Folder strings are joined to names as they are, so a
 * non-empty one must end in a slash.
 */
#include "rt/temporaries.h"

#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "rt/text_file.h"

namespace matgame {

std::string OwnTemporaryStart() {
  return std::string(kTemporaryStart) + std::to_string(getpid()) + "-";
}

pid_t OwnerOfTemporary(std::string_view name) {
  if (!name.starts_with(kTemporaryStart))
    return 0;
  name.remove_prefix(kTemporaryStart.size());
  const std::size_t dash = name.find('-');
  // At most nine digits are taken, so the sum below cannot overflow: ".matgame-4321-scratch" has
  // its dash at 4 and gives 4321.
  if (dash == 0 || dash == std::string_view::npos || dash > 9)
    return 0;
  pid_t pid = 0;
  for (char c : name.substr(0, dash)) {
    if (c < '0' || c > '9')
      return 0;
    pid = pid * 10 + (c - '0');
  }
  return pid;
}

bool HasEnded(pid_t pid) {
  // Signal 0 only probes. A process of another user fails with EPERM, not ESRCH, and so counts as
  // running.
  return pid != getpid() && kill(pid, 0) != 0 && errno == ESRCH;
}

bool SameFile(const struct stat& st, dev_t device, ino_t inode) {
  return st.st_dev == device && st.st_ino == inode;
}

std::vector<FolderEntry> FolderEntries(const std::string& folder) {
  std::vector<FolderEntry> entries;
  DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
  if (dir == nullptr)
    return entries;
  while (dirent* entry = readdir(dir)) {
    FolderEntry e{entry->d_name, {}};
    if (e.name != "." && e.name != ".." &&
        lstat((folder + e.name).c_str(), &e.st) == 0)
      entries.push_back(std::move(e));
  }
  closedir(dir);
  return entries;
}

void RemoveDeadRunsFiles(const std::string& folder) {
  const std::vector<FolderEntry> entries = FolderEntries(folder);
  for (const FolderEntry& e : entries) {
    const pid_t pid = OwnerOfTemporary(e.name);
    if (pid == 0 || !HasEnded(pid))
      continue;
    // A scratch file's second name: the same file under its own name goes
    // first.
    if (e.name.ends_with("-scratch") && S_ISREG(e.st.st_mode))
      for (const FolderEntry& other : entries)
        if (OwnerOfTemporary(other.name) == 0 &&
            SameFile(other.st, e.st.st_dev, e.st.st_ino))
          unlink((folder + other.name).c_str());
    // Last, because this name alone marks the scratch file as ours: a cleanup cut short before
    // here can be finished by a later run.
    unlink((folder + e.name).c_str());
  }
}

}  // namespace matgame
