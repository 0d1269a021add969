/*
 * Does the descriptor work beneath TextWriter and ScratchFile and turns errno values into run-time
 * errors with Russian texts. WriteAll and SyncFolder return the errno instead of throwing, so a
 * caller can first close the descriptor and unlink its temporary, then pass the saved number on.
 * ThrowWriteError serves failures before the new file has its name, ThrowUnconfirmed those after
 * it.
 */
#include "rt/write_support.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "rt/cp866.h"
#include "rt/file_paths.h"
#include "rt/run_error.h"
#include "rt/system_calls.h"
#include "rt/text_file.h"

namespace matgame {

namespace {

// True when the folder `name` is to go in has been removed while the
// program is in it: the system then says "no access" (EPERM) or "no such
// file", which would send the user to look at the permissions.
bool FolderGone(const std::string& name) {
  const std::string folder = SplitFolder(name).first;
  struct stat st;
  // A removed folder that is still the working one answers stat on "." with a link count of 0. A
  // folder whose path no longer resolves fails stat and counts as not gone here.
  return stat(folder.empty() ? "." : folder.c_str(), &st) == 0 &&
         st.st_nlink == 0;
}

}  // namespace

int CreateErrorCode(int error, bool has_folder) {
  switch (error) {
    case ENOENT:
      return has_folder ? kPathNotFound : kFileNotFound;
    case ENOTDIR:
      return kPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
      return kFileAccessDenied;
    default:
      return kDiskWriteError;
  }
}

std::string WriteFailure(int error, const std::string& name) {
  const std::string shown =
      name.empty() ? std::string("рабочая папка"_cp) : ShownFileName(name);
  std::string text;
  if (error == ENOSPC || error == EDQUOT) {
    text = "Диск заполнен: "_cp;
    text += shown;
    text += " не записан"_cp;
  } else if (error == EACCES || error == EPERM || error == EROFS ||
             error == EISDIR) {
    text = "Нет доступа на запись: "_cp;
    text += shown;
    // EROFS and EISDIR are not about permissions, so the system's reason is added for them.
    if (error != EACCES && error != EPERM) {
      text += " (";
      text += SystemReason(error);
      text += ')';
    }
    return text;
  } else {
    text = shown;
    text += " не записан: "_cp;
    text += SystemReason(error);
  }
  // Looked up through ResolveFileName, so an earlier file under another case variant counts too.
  if (!name.empty() && Exists(ResolveFileName(name)))
    text += ", прежний файл сохранен"_cp;
  return text;
}

// With a umask of 027 the result is 0640. CommitNamed needs this because mkostemp makes its file
// 0600 whatever the umask.
mode_t NewFileMode() {
  // umask can only be read by setting it; the program has one thread.
  mode_t mask = umask(022);
  umask(mask);
  return static_cast<mode_t>(0666 & ~mask);
}

[[noreturn]] void ThrowWriteError(int code,
                                  const char* where,
                                  int error,
                                  const std::string& name) {
  // Checked first, and it overrides the caller's `code` with kPathNotFound.
  if (FolderGone(name)) {
    const std::string folder = SplitFolder(name).first;
    std::string text = folder.empty()
                           ? std::string("Рабочая папка удалена"_cp)
                           : std::string("Папка "_cp) + ShownFileName(folder) +
                                 std::string(" удалена"_cp);
    if (!name.empty())
      text += ": " + ShownFileName(name) + std::string(" не записан"_cp);
    ThrowRunError(kPathNotFound, where, std::move(text));
  }
  ThrowRunError(code, where, WriteFailure(error, name));
}

[[noreturn]] void ThrowUnconfirmed(int error, const std::string& name) {
  ThrowRunError(kDiskWriteError, "TextWriter::Commit",
                ShownFileName(name) +
                    std::string(" записан, но диск не подтвердил запись: "_cp) +
                    SystemReason(error));
}

int SyncFolder(const std::string& target) {
  const WriteCalls& calls = CurrentWriteCalls();
  const std::string folder = SplitFolder(target).first;
  const int fd = calls.open(folder.empty() ? "." : folder.c_str(),
                            O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (fd < 0)
    return 0;
  // The errno is taken before close, which may overwrite it.
  const int error = calls.fsync(fd) == 0 || errno == EINVAL ? 0 : errno;
  calls.close(fd);  // read only: its close has nothing to lose
  return error;
}

// If 4 of 10 bytes are written, the next call starts at the fifth with 6 left. Empty input returns
// 0 without a write.
int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = CurrentWriteCalls().write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0)
      return errno;
    // Taken as a full disk, since retrying a write that makes no progress could loop forever.
    if (n == 0)
      return ENOSPC;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

}  // namespace matgame
