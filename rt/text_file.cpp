#include "rt/text_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>

#include "rt/cp866.h"
#include "rt/number_text.h"
#include "rt/run_error.h"

namespace matgame {

namespace {

constexpr char kCtrlZ = 26;

char AsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool Exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

bool IsDirectory(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The folder part of a name ("" for the current directory) and the rest.
std::pair<std::string, std::string> SplitFolder(std::string_view name) {
  std::size_t slash = name.rfind('/');
  if (slash == std::string_view::npos)
    return {"", std::string(name)};
  return {std::string(name.substr(0, slash + 1)),
          std::string(name.substr(slash + 1))};
}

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

// A file name as the box shows it: names on disk are UTF-8 (a title page
// may be named in Russian), the screen is CP866.
std::string ShownFileName(std::string_view path) {
  return Utf8ToCp866(path);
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

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

mode_t NewFileMode() {
  // umask can only be read by setting it; the program has one thread.
  mode_t mask = umask(022);
  umask(mask);
  return static_cast<mode_t>(0666 & ~mask);
}

}  // namespace

bool SameFileName(std::string_view a, std::string_view b) {
  if (a.size() != b.size())
    return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i]))
      return false;
  }
  return true;
}

std::optional<std::string> FindCaseVariant(const std::string& folder,
                                           std::string_view name) {
  DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
  if (dir == nullptr)
    return std::nullopt;
  // Of several variants the least one in byte order wins, whatever case was
  // asked for, so that a reader of "dannie.txt" and a writer of
  // "Dannie.txt" take the same file; nor does the order of the directory
  // matter.
  std::optional<std::string> found;
  while (dirent* entry = readdir(dir)) {
    std::string_view entry_name = entry->d_name;
    if (SameFileName(entry_name, name) && (!found || entry_name < *found))
      found = entry_name;
  }
  closedir(dir);
  return found;
}

std::string ResolveFileName(std::string_view name) {
  auto [folder, base] = SplitFolder(name);
  if (base.empty())
    return std::string(name);
  std::optional<std::string> found = FindCaseVariant(folder, base);
  return found ? folder + *found : std::string(name);
}

std::optional<std::string> ReadWholeFile(const std::string& path,
                                         std::size_t limit) {
  // O_NONBLOCK: a FIFO in the file's place must not hang the open.
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR)
      return std::nullopt;
    const int error = errno;
    std::string reason = ShownFileName(path);
    reason += " не прочитан: "_cp;
    reason += SystemReason(error);
    ThrowRunError(
        error == EACCES || error == EPERM ? kFileAccessDenied : kDiskReadError,
        "ReadFile", std::move(reason));
  }
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    ThrowRunError(kFileAccessDenied, "ReadFile",
                  ShownFileName(path) + std::string(" - не обычный файл"_cp));
  }
  auto too_big = [&] {
    close(fd);
    std::string reason = ShownFileName(path);
    reason += ": файл слишком велик (больше "_cp;
    reason += std::to_string(limit >> 10);
    reason += " КБ)"_cp;
    ThrowRunError(kDiskReadError, "ReadFile", std::move(reason));
  };
  if (static_cast<std::uintmax_t>(st.st_size) > limit)
    too_big();
  // One byte past the size, to see a file that grew since fstat.
  std::string bytes(static_cast<std::size_t>(st.st_size) + 1, '\0');
  std::size_t got = 0;
  for (;;) {
    if (got == bytes.size()) {
      if (got > limit)
        too_big();
      bytes.resize(std::min(bytes.size() * 2, limit + 1));
    }
    ssize_t n = read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0) {
      const int error = errno;
      close(fd);
      std::string reason = ShownFileName(path);
      reason += " не прочитан: "_cp;
      reason += SystemReason(error);
      ThrowRunError(kDiskReadError, "ReadFile", std::move(reason));
    }
    if (n == 0)
      break;
    got += static_cast<std::size_t>(n);
  }
  close(fd);
  if (got > limit)
    too_big();
  bytes.resize(got);
  return bytes;
}

bool FileExists(std::string_view name) {
  std::string path = ResolveFileName(name);
  struct stat st;
  return stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

void EraseFile(std::string_view name) {
  std::string path = ResolveFileName(name);
  if (!Exists(path))
    ThrowRunError(kFileNotFound, "EraseFile",
                  std::string("Файл не найден: "_cp) + ShownFileName(path));
  if (IsDirectory(path) || unlink(path.c_str()) != 0) {
    const int error = IsDirectory(path) ? EISDIR : errno;
    std::string reason = ShownFileName(path);
    reason += " не удален: "_cp;
    reason += SystemReason(error);
    ThrowRunError(error == ENOENT ? kFileNotFound : kFileAccessDenied,
                  "EraseFile", std::move(reason));
  }
}

// --- TextReader ---

TextReader::TextReader(std::string bytes, std::string name)
    : bytes_(std::move(bytes)), name_(std::move(name)) {
  std::size_t end = bytes_.find(kCtrlZ);
  if (end != std::string::npos)
    bytes_.resize(end);
}

std::optional<TextReader> TextReader::Open(std::string_view name,
                                           std::size_t limit) {
  std::string path = ResolveFileName(name);
  std::optional<std::string> bytes = ReadWholeFile(path, limit);
  if (!bytes)
    return std::nullopt;
  return TextReader(std::move(*bytes), std::move(path));
}

TextReader TextReader::FromBytes(std::string bytes, std::string name) {
  return TextReader(std::move(bytes), std::move(name));
}

bool TextReader::AtEnd() const {
  return pos_ >= bytes_.size();
}

bool TextReader::ReadLine(std::string& line, std::size_t limit) {
  line.clear();
  if (AtEnd())
    return false;
  std::size_t end = bytes_.find_first_of("\r\n", pos_);
  if (end == std::string::npos)
    end = bytes_.size();
  line.assign(bytes_, pos_, std::min(end - pos_, limit));
  pos_ = end;
  if (pos_ < bytes_.size()) {
    if (bytes_[pos_] == '\r' && pos_ + 1 < bytes_.size() &&
        bytes_[pos_ + 1] == '\n')
      ++pos_;
    ++pos_;
  }
  return true;
}

std::string_view TextReader::NextToken() {
  while (pos_ < bytes_.size() && IsBlank(bytes_[pos_]))
    ++pos_;
  std::size_t start = pos_;
  while (pos_ < bytes_.size() && !IsBlank(bytes_[pos_]))
    ++pos_;
  return std::string_view(bytes_).substr(start, pos_ - start);
}

std::string TextReader::NotANumber(std::string_view token) const {
  // The line of the token: one more than the line ends before it.
  const auto start = static_cast<std::size_t>(token.data() - bytes_.data());
  int line = 1;
  for (std::size_t i = 0; i < start; ++i) {
    if (bytes_[i] == '\r' ||
        (bytes_[i] == '\n' && (i == 0 || bytes_[i - 1] != '\r')))
      ++line;
  }
  constexpr std::size_t kShownToken = 20;
  std::string text = ShownFileName(name_);
  if (!text.empty())
    text += ", ";
  text += "строка "_cp;
  text += std::to_string(line);
  text += ": \"";
  text += token.substr(0, kShownToken);
  if (token.size() > kShownToken)
    text += "...";
  text += "\" - не число"_cp;
  return text;
}

long double TextReader::ReadReal() {
  std::string_view token = NextToken();
  if (token.empty())
    return 0;
  long double value = 0;
  if (!ParseReal(token, value))
    ThrowRunError(kInvalidNumericFormat, "ReadReal", NotANumber(token));
  return value;
}

long long TextReader::ReadInteger() {
  std::string_view token = NextToken();
  if (token.empty())
    return 0;
  long long value = 0;
  if (!ParseInteger(token, value))
    ThrowRunError(kInvalidNumericFormat, "ReadInteger", NotANumber(token));
  return value;
}

// --- TextWriter ---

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

void SetPending(const std::string& path) {
  if (path.size() >= sizeof g_pending)
    return;  // too long to keep; the error paths still remove it
  std::memcpy(g_pending, path.c_str(), path.size() + 1);
  g_has_pending = 1;
}

void ClearPending() {
  g_has_pending = 0;
}

[[noreturn]] void ThrowWriteError(int code,
                                  const char* where,
                                  int error,
                                  const std::string& name) {
  ThrowRunError(code, where, WriteFailure(error, name));
}

// A file without a name in `folder`, or -1 where the file system has none
// (then a trial named temporary shows that the folder takes files).
int OpenUnnamed(const std::string& folder, const std::string& name) {
  const bool has_folder = !folder.empty();
  if (!g_named_temporaries) {
    int fd = open(has_folder ? folder.c_str() : ".",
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
  int fd = mkostemp(trial.data(), O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    ThrowWriteError(CreateErrorCode(error, has_folder), "TextWriter", error,
                    name);
  }
  unlink(trial.c_str());
  close(fd);
  return -1;
}

// Writes all of `bytes` to `fd`: one write, repeated only for the rest of a
// short one. 0, or the errno of the failure.
int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = write(fd, bytes.data(), bytes.size());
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
  if (g_has_pending)
    unlink(g_pending);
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
    close(fd_);  // an unnamed file vanishes with its last descriptor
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
  const int fd = std::exchange(fd_, -1);
  auto fail = [&](int error) {
    close(fd);
    ThrowWriteError(kDiskWriteError, "TextWriter::Commit", error, target_);
  };
  if (int error = WriteAll(fd, bytes_))
    fail(error);
  // fsync before the file gets its name, so that a crash leaves the old
  // file or the whole new one; a file system that cannot sync (EINVAL) is
  // not an error.
  if (kind_ == Kind::kKept && fsync(fd) != 0 && errno != EINVAL)
    fail(errno);
  const std::string proc_path = "/proc/self/fd/" + std::to_string(fd);
  auto link_as = [&](const std::string& path) {
    if (linkat(AT_FDCWD, proc_path.c_str(), AT_FDCWD, path.c_str(),
               AT_SYMLINK_FOLLOW) == 0)
      return 0;
    if (errno == EEXIST)
      return EEXIST;
    // Without /proc: the descriptor itself (needs the capability).
    if (linkat(fd, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) == 0)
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
      error = link_as(temp);
    } while (error == EEXIST && ++attempts < 100);
    if (error == 0) {
      SetPending(temp);
      if (std::rename(temp.c_str(), target.c_str()) != 0) {
        error = errno;
        unlink(temp.c_str());
      }
      ClearPending();
    }
  }
  if (error != 0)
    fail(error);
  close(fd);
}

void TextWriter::CommitNamed(const std::string& target) {
  auto [folder, base] = SplitFolder(target);
  std::string temp = folder + ".matgame-XXXXXX";
  int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    ThrowWriteError(kDiskWriteError, "TextWriter::Commit", error, target_);
  }
  SetPending(temp);
  int error = fchmod(fd, NewFileMode()) == 0 ? 0 : errno;
  if (error == 0)
    error = WriteAll(fd, bytes_);
  if (error == 0 && kind_ == Kind::kKept && fsync(fd) != 0 && errno != EINVAL)
    error = errno;
  if (close(fd) != 0 && error == 0)
    error = errno;
  if (error == 0 && std::rename(temp.c_str(), target.c_str()) != 0)
    error = errno;
  if (error != 0)
    unlink(temp.c_str());
  ClearPending();
  if (error != 0)
    ThrowWriteError(kDiskWriteError, "TextWriter::Commit", error, target_);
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
