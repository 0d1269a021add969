// The writing half of rt/text_file.h: TextWriter and what it needs.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <optional>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include "rt/cp866.h"
#include "rt/file_paths.h"
#include "rt/run_error.h"
#include "rt/system_calls.h"
#include "rt/temporaries.h"
#include "rt/text_file.h"
#include "rt/write_support.h"

namespace matgame {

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

// The scratch file of a step, for the signal handlers: its second name
// (state 1) and, once it has its name, that name and the file's identity
// (state 2), so that a handler never removes a file that is not it.
struct PendingScratch {
  char link[4096];
  char name[4096];
  dev_t device;
  ino_t inode;
};
PendingScratch g_scratch;
volatile std::sig_atomic_t g_scratch_state = 0;

void SetScratchState(int state) {
  std::atomic_signal_fence(std::memory_order_release);
  g_scratch_state = state;
  std::atomic_signal_fence(std::memory_order_release);
}

// A temporary that a signal handler could not remove is never made: the
// write fails before it, saying so.
void CheckTrackable(const std::string& temporary, const std::string& name) {
  if (!FitsPending(temporary))
    ThrowWriteError(kDiskWriteError, "TextWriter::Commit", ENAMETOOLONG, name);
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
  std::string trial = folder + OwnTemporaryStart() + "XXXXXX";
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

// A fresh name for the temporary link: ".matgame-PID-" and six letters.
std::string TemporaryName(const std::string& folder) {
  static constexpr char kLetters[] =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  static unsigned long long counter = 0;
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  unsigned long long x = static_cast<unsigned long long>(now.tv_nsec) ^
                         (static_cast<unsigned long long>(getpid()) << 32) ^
                         (++counter * 0x9E3779B97F4A7C15ULL);
  std::string name = folder + OwnTemporaryStart();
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
  const int scratch = g_scratch_state;
  std::atomic_signal_fence(std::memory_order_acquire);
  if (scratch == 2) {
    struct stat st;
    if (lstat(g_scratch.name, &st) == 0 &&
        SameFile(st, g_scratch.device, g_scratch.inode))
      unlink(g_scratch.name);
  }
  if (scratch != 0 && g_scratch.link[0] != '\0')
    unlink(g_scratch.link);
}

namespace {

// Once a process for each folder it writes in.
void RemoveDeadRunsFilesOnce(const std::string& folder) {
  static std::set<std::string> done;
  if (done.insert(folder).second)
    RemoveDeadRunsFiles(folder);
}

// Whose the file at `path` is: no copy's, a running copy's scratch file or
// the scratch file of a copy that has ended; or gone while it was looked
// at.
enum class Owner { kNone, kRunning, kEnded, kGone };

Owner OwnerOf(const std::string& folder, const std::string& path) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0)
    return Owner::kGone;
  if (!S_ISREG(st.st_mode))
    return Owner::kNone;
  for (const FolderEntry& e : FolderEntries(folder)) {
    const pid_t pid = OwnerOfTemporary(e.name);
    if (pid != 0 && e.name.ends_with("-scratch") &&
        SameFile(e.st, st.st_dev, st.st_ino))
      return HasEnded(pid) || pid == getpid() ? Owner::kEnded : Owner::kRunning;
  }
  // A copy erases the file's name before its second one: with the file
  // still there, no second name was ever its.
  struct stat again;
  if (lstat(path.c_str(), &again) != 0 ||
      !SameFile(again, st.st_dev, st.st_ino))
    return Owner::kGone;
  return Owner::kNone;
}

// A scratch file that could not be made: its second name goes too.
[[noreturn]] void GiveUpScratch(const std::string& link,
                                int code,
                                int error,
                                const std::string& name) {
  unlink(link.c_str());
  SetScratchState(0);
  ThrowWriteError(code, "ScratchFile", error, name);
}

}  // namespace

ScratchFile::ScratchFile(std::string_view name,
                         std::string_view bytes,
                         const std::function<void()>& on_wait)
    : name_(name) {
  const WriteCalls& calls = CurrentWriteCalls();
  auto [folder, base] = SplitFolder(name);
  RemoveDeadRunsFilesOnce(folder);
  link_ = folder + OwnTemporaryStart() + "scratch";
  if (!FitsPending(link_) || !FitsPending(name_))
    ThrowWriteError(kDiskWriteError, "ScratchFile", ENAMETOOLONG, name_);
  // One of this process's number that ended without removing it.
  unlink(link_.c_str());
  std::memcpy(g_scratch.link, link_.c_str(), link_.size() + 1);
  SetScratchState(1);
  const auto give_up = [&](int code, int error) {
    GiveUpScratch(link_, code, error, name_);
  };
  const int fd =
      calls.open(link_.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
  if (fd < 0)
    give_up(CreateErrorCode(errno, !folder.empty()), errno);
  int error = WriteAll(fd, bytes);
  struct stat st;
  if (error == 0 && fstat(fd, &st) != 0)
    error = errno;
  if (calls.close(fd) != 0 && error == 0)
    error = errno;
  if (error != 0)
    give_up(kDiskWriteError, error);
  device_ = st.st_dev;
  inode_ = st.st_ino;

  // Under its name only where no file of that name is: another running
  // copy's is waited for (its step takes milliseconds), one of a copy that
  // has ended is removed, any other is left as it is.
  constexpr auto kWait = std::chrono::seconds(3);
  const auto deadline = std::chrono::steady_clock::now() + kWait;
  bool removed_ended = false;
  bool on_wait_called = false;
  for (;;) {
    const std::optional<std::string> there = FindCaseVariant(folder, base);
    if (!there && std::chrono::steady_clock::now() > deadline)
      give_up(kDiskWriteError, EEXIST);  // a name that never comes free
    if (!there) {
      if (calls.linkat(AT_FDCWD, link_.c_str(), AT_FDCWD, name_.c_str(), 0) ==
          0)
        break;
      if (errno == EPERM || errno == EOPNOTSUPP || errno == EMLINK) {
        // A file system without hard links (a FAT stick): the file takes
        // its name by a rename that replaces nothing, and has no second
        // name; a copy that finds it waits for nothing and a later run
        // cannot tell it from a student's file.
        if (renameat2(AT_FDCWD, link_.c_str(), AT_FDCWD, name_.c_str(),
                      RENAME_NOREPLACE) == 0) {
          link_.clear();
          break;
        }
        if (errno != EEXIST)
          give_up(kDiskWriteError, errno);
        continue;
      }
      if (errno != EEXIST)
        give_up(kDiskWriteError, errno);
      continue;  // made meanwhile: whose it is, next time round
    }
    const Owner owner = OwnerOf(folder, folder + *there);
    if (owner == Owner::kEnded && !removed_ended) {
      RemoveDeadRunsFiles(folder);
      removed_ended = true;
      continue;
    }
    // One of an ended copy that could not be removed stays as any other;
    // one that went while it was looked at is looked for again.
    const bool foreign = owner == Owner::kNone || owner == Owner::kEnded;
    if (foreign || std::chrono::steady_clock::now() > deadline) {
      unlink(link_.c_str());
      SetScratchState(0);
      const std::string shown = ShownFileName(folder + *there);
      ThrowRunError(
          kFileAccessDenied, "ScratchFile",
          foreign
              ? std::string("Рабочий файл "_cp) + ShownFileName(name_) +
                    std::string(" не записан: в папке есть файл "_cp) + shown +
                    std::string(", не созданный программой; он не тронут"_cp)
              : std::string("Рабочий файл "_cp) + shown +
                    std::string(" занят другой копией программы в этой "
                                "папке; повторите позже"_cp));
    }
    if (owner == Owner::kRunning && on_wait && !on_wait_called) {
      on_wait();
      on_wait_called = true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (link_.empty())
    g_scratch.link[0] = '\0';
  std::memcpy(g_scratch.name, name_.c_str(), name_.size() + 1);
  g_scratch.device = st.st_dev;
  g_scratch.inode = st.st_ino;
  SetScratchState(2);
  made_ = true;
}

ScratchFile::ScratchFile(ScratchFile&& other) noexcept
    : name_(std::move(other.name_)),
      link_(std::move(other.link_)),
      device_(other.device_),
      inode_(other.inode_),
      made_(std::exchange(other.made_, false)) {}

ScratchFile::~ScratchFile() {
  try {
    Erase();
  } catch (const RunError&) {
    // On the way out of an error already: a later run removes it.
  }
}

TextReader ScratchFile::Reopen() const {
  std::optional<std::string> bytes = ReadWholeFile(name_, kTextFileLimit);
  struct stat st;
  if (!bytes || lstat(name_.c_str(), &st) != 0 ||
      !SameFile(st, static_cast<dev_t>(device_), static_cast<ino_t>(inode_)))
    ThrowRunError(kFileNotFound, "ScratchFile",
                  std::string("Файл не найден: "_cp) + ShownFileName(name_));
  return TextReader::FromBytes(std::move(*bytes), name_);
}

void ScratchFile::Erase() {
  if (!made_)
    return;
  made_ = false;
  struct stat st;
  if (lstat(name_.c_str(), &st) == 0 &&
      SameFile(st, static_cast<dev_t>(device_), static_cast<ino_t>(inode_)) &&
      unlink(name_.c_str()) != 0) {
    // Kept with its second name, so that a later run removes it.
    const int error = errno;
    SetScratchState(0);
    ThrowRunError(kFileAccessDenied, "EraseFile",
                  ShownFileName(name_) + std::string(" не удален: "_cp) +
                      SystemReason(error));
  }
  SetScratchState(1);
  if (!link_.empty())
    unlink(link_.c_str());
  SetScratchState(0);
}

void TextWriter::UseNamedTemporariesForTesting(bool on) {
  g_named_temporaries = on;
}

namespace {

// Whether the file a name resolved to is a folder, its status asked for only
// where the folder's listing did not say. A folder made under the name
// since the listing still fails the rename over it (EISDIR).
bool IsFolderName(const ResolvedName& resolved) {
  return resolved.kind == ResolvedName::Kind::kUnknown &&
         IsDirectory(resolved.path);
}

}  // namespace

TextWriter::TextWriter(std::string_view name, Kind kind)
    : target_(name), kind_(kind) {
  auto [folder, base] = SplitFolder(name);
  RemoveDeadRunsFilesOnce(folder);
  if (base.empty() || IsFolderName(ResolveFileNameAndKind(name)))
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

void TextWriter::WriteLines(const std::vector<std::string>& lines) {
  std::size_t size = bytes_.size();
  for (const std::string& line : lines)
    size += line.size() + 2;
  bytes_.reserve(size);
  for (const std::string& line : lines)
    WriteLine(line);
}

void TextWriter::Commit() {
  if (committed_)
    ThrowRunError(kFileNotOpen, "TextWriter::Commit");
  committed_ = true;
  // Resolved now, not when created: the variant on disk at this moment is
  // the one replaced, so no second case variant is left beside it.
  const ResolvedName resolved = ResolveFileNameAndKind(target_);
  if (IsFolderName(resolved))
    ThrowWriteError(kDiskWriteError, "TextWriter::Commit", EISDIR, target_);
  if (fd_ >= 0)
    CommitUnnamed(resolved);
  else
    CommitNamed(resolved.path);
}

void TextWriter::CommitUnnamed(const ResolvedName& resolved) {
  const std::string& target = resolved.path;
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
  // No earlier file: the link itself puts the file in place. One made since
  // the listing fails the link (EEXIST) and is replaced as any other.
  const bool earlier =
      resolved.kind == ResolvedName::Kind::kFile ||
      (resolved.kind == ResolvedName::Kind::kUnknown && Exists(target));
  int error = earlier ? EEXIST : link_as(target);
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
  std::string temp = folder + OwnTemporaryStart() + "XXXXXX";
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
