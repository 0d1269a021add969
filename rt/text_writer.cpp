// The writing half of rt/text_file.h: TextWriter and what it needs.
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <utility>

#include "rt/cp866.h"
#include "rt/file_paths.h"
#include "rt/run_error.h"
#include "rt/system_calls.h"
#include "rt/text_file.h"

namespace matgame {

namespace {

// The run-time error of a failed create, as the old file system reported it.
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

// "Нет доступа на запись: NAME", "Диск заполнен: NAME не записан, ..." and
// the like: the plain words of a failed create or write of `name` (of the
// working folder when empty).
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
  if (!name.empty() && Exists(ResolveFileName(name)))
    text += ", прежний файл сохранен"_cp;
  return text;
}

mode_t NewFileMode() {
  // umask can only be read by setting it; the program has one thread.
  mode_t mask = umask(022);
  umask(mask);
  return static_cast<mode_t>(0666 & ~mask);
}

}  // namespace

std::string TextFileBytes(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines)
    bytes += line + "\r\n";
  return bytes;
}

namespace {

bool g_named_temporaries = false;

// The named temporary of a Commit in progress, for the signal handlers.
char g_pending[4096];
volatile std::sig_atomic_t g_has_pending = 0;

// Whether a temporary's path fits the store the signal handlers read; one
// that does not is refused before it is made (CheckTrackable).
bool FitsPending(const std::string& path) {
  return path.size() < sizeof g_pending;
}

void SetPending(const std::string& path) {
  std::memcpy(g_pending, path.c_str(), path.size() + 1);
  // The path is whole before a handler can see the flag raised.
  std::atomic_signal_fence(std::memory_order_release);
  g_has_pending = 1;
}

void ClearPending() {
  g_has_pending = 0;
  std::atomic_signal_fence(std::memory_order_release);
}

// True when the folder `name` is to go in has been removed while the
// program is in it: the system then says "no access" (EPERM) or "no such
// file", which would send the user to look at the permissions.
bool FolderGone(const std::string& name) {
  const std::string folder = SplitFolder(name).first;
  struct stat st;
  return stat(folder.empty() ? "." : folder.c_str(), &st) == 0 &&
         st.st_nlink == 0;
}

[[noreturn]] void ThrowWriteError(int code,
                                  const char* where,
                                  int error,
                                  const std::string& name) {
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

// A failure once the new file has its name: it is in place, but the disk
// has not confirmed it.
[[noreturn]] void ThrowUnconfirmed(int error, const std::string& name) {
  ThrowRunError(kDiskWriteError, "TextWriter::Commit",
                ShownFileName(name) +
                    std::string(" записан, но диск не подтвердил запись: "_cp) +
                    SystemReason(error));
}

// A temporary that a signal handler could not remove is never made: the
// write fails before it, saying so.
void CheckTrackable(const std::string& temporary, const std::string& name) {
  if (!FitsPending(temporary))
    ThrowWriteError(kDiskWriteError, "TextWriter::Commit", ENAMETOOLONG, name);
}

// Syncs the folder of `target`, so that the name given to the file lasts
// as the file's bytes do. A folder that cannot be opened for reading has
// nothing to sync through; a file system that cannot sync (EINVAL) is not
// an error. 0, or the errno of the failure.
int SyncFolder(const std::string& target) {
  const WriteCalls& calls = CurrentWriteCalls();
  const std::string folder = SplitFolder(target).first;
  const int fd = calls.open(folder.empty() ? "." : folder.c_str(),
                            O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (fd < 0)
    return 0;
  const int error = calls.fsync(fd) == 0 || errno == EINVAL ? 0 : errno;
  calls.close(fd);  // read only: its close has nothing to lose
  return error;
}

// A file without a name in `folder`, or -1 where the file system has none
// (then a trial named temporary shows that the folder takes files).
int OpenUnnamed(const std::string& folder, const std::string& name) {
  const bool has_folder = !folder.empty();
  if (!g_named_temporaries) {
    int fd = CurrentWriteCalls().open(has_folder ? folder.c_str() : ".",
                                      O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd >= 0)
      return fd;
    // Kernels without O_TMPFILE say EISDIR, file systems EOPNOTSUPP.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
      const int error = errno;
      ThrowWriteError(CreateErrorCode(error, has_folder), "TextWriter", error,
                      name);
    }
  }
  std::string trial = folder + ".matgame-XXXXXX";
  int fd = CurrentWriteCalls().mkostemp(trial.data(), O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    ThrowWriteError(CreateErrorCode(error, has_folder), "TextWriter", error,
                    name);
  }
  unlink(trial.c_str());
  CurrentWriteCalls().close(fd);  // a trial: nothing was written to lose
  return -1;
}

// Writes all of `bytes` to `fd`: one write, repeated only for the rest of a
// short one. 0, or the errno of the failure.
int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = CurrentWriteCalls().write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0)
      return errno;
    if (n == 0)
      return ENOSPC;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

// A fresh name for the temporary link: ".matgame-" and six letters.
std::string TemporaryName(const std::string& folder) {
  static constexpr char kLetters[] =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  static unsigned long long counter = 0;
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  unsigned long long x = static_cast<unsigned long long>(now.tv_nsec) ^
                         (static_cast<unsigned long long>(getpid()) << 32) ^
                         (++counter * 0x9E3779B97F4A7C15ULL);
  std::string name = folder + ".matgame-";
  for (int i = 0; i < 6; ++i) {
    name += kLetters[x % (sizeof kLetters - 1)];
    x /= sizeof kLetters - 1;
  }
  return name;
}

}  // namespace

void RemovePendingTemporary() {
  if (g_has_pending) {
    std::atomic_signal_fence(std::memory_order_acquire);
    unlink(g_pending);
  }
}

void TextWriter::UseNamedTemporariesForTesting(bool on) {
  g_named_temporaries = on;
}

TextWriter::TextWriter(std::string_view name, Kind kind)
    : target_(name), kind_(kind) {
  auto [folder, base] = SplitFolder(name);
  if (base.empty() || IsDirectory(ResolveFileName(name)))
    ThrowWriteError(kFileAccessDenied, "TextWriter", EISDIR, target_);
  fd_ = OpenUnnamed(folder, target_);
}

TextWriter::TextWriter(TextWriter&& other) noexcept
    : target_(std::move(other.target_)),
      bytes_(std::move(other.bytes_)),
      kind_(other.kind_),
      fd_(std::exchange(other.fd_, -1)),
      committed_(std::exchange(other.committed_, true)) {}

TextWriter::~TextWriter() {
  if (fd_ >= 0)
    CurrentWriteCalls().close(fd_);  // an unnamed file vanishes with it
}

void TextWriter::Write(std::string_view bytes) {
  if (committed_)
    ThrowRunError(kFileNotOpen, "TextWriter::Write");
  bytes_ += bytes;
}

void TextWriter::WriteLine(std::string_view bytes) {
  Write(bytes);
  Write("\r\n");
}

void TextWriter::Commit() {
  if (committed_)
    ThrowRunError(kFileNotOpen, "TextWriter::Commit");
  committed_ = true;
  // Resolved now, not when created: the variant on disk at this moment is
  // the one replaced, so no second case variant is left beside it.
  const std::string target = ResolveFileName(target_);
  if (IsDirectory(target))
    ThrowWriteError(kDiskWriteError, "TextWriter::Commit", EISDIR, target_);
  if (fd_ >= 0)
    CommitUnnamed(target);
  else
    CommitNamed(target);
}

void TextWriter::CommitUnnamed(const std::string& target) {
  const WriteCalls& calls = CurrentWriteCalls();
  const int fd = std::exchange(fd_, -1);
  auto fail = [&](int error) {
    calls.close(fd);
    ThrowWriteError(kDiskWriteError, "TextWriter::Commit", error, target_);
  };
  if (int error = WriteAll(fd, bytes_))
    fail(error);
  // fsync before the file gets its name, so that a crash leaves the old
  // file or the whole new one; a file system that cannot sync (EINVAL) is
  // not an error.
  if (kind_ == Kind::kKept && calls.fsync(fd) != 0 && errno != EINVAL)
    fail(errno);
  const std::string proc_path = "/proc/self/fd/" + std::to_string(fd);
  auto link_as = [&](const std::string& path) {
    if (calls.linkat(AT_FDCWD, proc_path.c_str(), AT_FDCWD, path.c_str(),
                     AT_SYMLINK_FOLLOW) == 0)
      return 0;
    if (errno == EEXIST)
      return EEXIST;
    // Without /proc: the descriptor itself (needs the capability).
    if (calls.linkat(fd, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) == 0)
      return 0;
    return errno;
  };
  // No earlier file: the link itself puts the file in place.
  int error = Exists(target) ? EEXIST : link_as(target);
  if (error == EEXIST) {
    auto [folder, base] = SplitFolder(target);
    std::string temp;
    int attempts = 0;
    do {
      temp = TemporaryName(folder);
      if (!FitsPending(temp))
        fail(ENAMETOOLONG);
      error = link_as(temp);
    } while (error == EEXIST && ++attempts < 100);
    if (error == 0) {
      SetPending(temp);
      if (calls.rename(temp.c_str(), target.c_str()) != 0) {
        error = errno;
        unlink(temp.c_str());
      }
      ClearPending();
    }
  }
  if (error != 0)
    fail(error);
  // The file has its name now: a failed close or folder sync cannot bring
  // the old one back, but is said rather than passed over.
  if (calls.close(fd) != 0)
    error = errno;
  if (error == 0 && kind_ == Kind::kKept)
    error = SyncFolder(target);
  if (error != 0)
    ThrowUnconfirmed(error, target_);
}

void TextWriter::CommitNamed(const std::string& target) {
  const WriteCalls& calls = CurrentWriteCalls();
  auto [folder, base] = SplitFolder(target);
  std::string temp = folder + ".matgame-XXXXXX";
  CheckTrackable(temp, target_);
  int fd = calls.mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    ThrowWriteError(kDiskWriteError, "TextWriter::Commit", error, target_);
  }
  SetPending(temp);
  int error = fchmod(fd, NewFileMode()) == 0 ? 0 : errno;
  if (error == 0)
    error = WriteAll(fd, bytes_);
  if (error == 0 && kind_ == Kind::kKept && calls.fsync(fd) != 0 &&
      errno != EINVAL)
    error = errno;
  if (calls.close(fd) != 0 && error == 0)
    error = errno;
  if (error == 0 && calls.rename(temp.c_str(), target.c_str()) != 0)
    error = errno;
  if (error != 0)
    unlink(temp.c_str());
  ClearPending();
  if (error != 0)
    ThrowWriteError(kDiskWriteError, "TextWriter::Commit", error, target_);
  if (kind_ == Kind::kKept && (error = SyncFolder(target)) != 0)
    ThrowUnconfirmed(error, target_);
}

void CheckCanWrite(std::string_view name) {
  if (!name.empty()) {
    TextWriter trial(name);
    return;
  }
  const int fd = OpenUnnamed("", "");
  if (fd >= 0)
    close(fd);
}

}  // namespace matgame
