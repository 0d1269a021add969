#include "rt/text_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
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

// "Нет доступа на запись: NAME", "Диск заполнен: NAME не записан, ..." and
// the like: the plain words of a failed create or write of `name`.
std::string WriteFailure(int error, const std::string& name) {
  std::string text;
  if (error == ENOSPC || error == EDQUOT) {
    text = "Диск заполнен: "_cp;
    text += name;
    text += " не записан"_cp;
  } else if (error == EACCES || error == EPERM || error == EROFS ||
             error == EISDIR) {
    text = "Нет доступа на запись: "_cp;
    text += name;
    if (error != EACCES && error != EPERM) {
      text += " (";
      text += SystemReason(error);
      text += ')';
    }
    return text;
  } else {
    text = name;
    text += " не записан: "_cp;
    text += SystemReason(error);
  }
  if (Exists(ResolveFileName(name)))
    text += ", прежний файл сохранён"_cp;
  return text;
}

bool ReadWholeFile(const std::string& path, std::string& bytes) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return false;
  bytes.clear();
  char buffer[65536];
  for (;;) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0) {  // a folder opens but does not read
      close(fd);
      return false;
    }
    if (n == 0)
      break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  close(fd);
  return true;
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

std::string ResolveFileName(std::string_view name) {
  auto [folder, base] = SplitFolder(name);
  std::string exact(name);
  if (base.empty() || Exists(exact))
    return exact;
  DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
  if (dir == nullptr)
    return exact;
  // Of several variants the least one in byte order wins, so that the
  // choice does not depend on the order of the directory.
  std::string found;
  while (dirent* entry = readdir(dir)) {
    std::string_view entry_name = entry->d_name;
    if (SameFileName(entry_name, base) && (found.empty() || entry_name < found))
      found = entry_name;
  }
  closedir(dir);
  return found.empty() ? exact : folder + found;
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
                  std::string("Файл не найден: "_cp) + path);
  if (IsDirectory(path) || unlink(path.c_str()) != 0) {
    const int error = IsDirectory(path) ? EISDIR : errno;
    std::string reason = path;
    reason += " не удалён: "_cp;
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

std::optional<TextReader> TextReader::Open(std::string_view name) {
  std::string bytes;
  std::string path = ResolveFileName(name);
  if (!ReadWholeFile(path, bytes))
    return std::nullopt;
  return TextReader(std::move(bytes), std::move(path));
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
  std::string text = name_;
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

TextWriter::TextWriter(std::string_view name) : target_(name) {
  auto [folder, base] = SplitFolder(name);
  const bool has_folder = !folder.empty();
  std::string existing = ResolveFileName(name);
  if (base.empty() || IsDirectory(existing))
    ThrowRunError(kFileAccessDenied, "TextWriter",
                  WriteFailure(EISDIR, target_));
  std::string pattern = folder + ".matgame-XXXXXX";
  fd_ = mkostemp(pattern.data(), O_CLOEXEC);
  if (fd_ < 0) {
    const int error = errno;
    ThrowRunError(CreateErrorCode(error, has_folder), "TextWriter",
                  WriteFailure(error, target_));
  }
  temp_ = pattern;
  fchmod(fd_, NewFileMode());  // mkstemp makes it private to its owner
}

TextWriter::TextWriter(TextWriter&& other) noexcept
    : target_(std::move(other.target_)),
      temp_(std::move(other.temp_)),
      fd_(std::exchange(other.fd_, -1)),
      committed_(std::exchange(other.committed_, true)) {
  other.temp_.clear();
}

TextWriter::~TextWriter() {
  if (fd_ >= 0)
    close(fd_);
  if (!committed_ && !temp_.empty())
    unlink(temp_.c_str());
}

void TextWriter::Write(std::string_view bytes) {
  if (fd_ < 0)
    ThrowRunError(kFileNotOpen, "TextWriter::Write");
  while (!bytes.empty()) {
    ssize_t n = write(fd_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      ThrowRunError(kDiskWriteError, "TextWriter::Write",
                    WriteFailure(n < 0 ? errno : ENOSPC, target_));
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

void TextWriter::WriteLine(std::string_view bytes) {
  Write(bytes);
  Write("\r\n");
}

void TextWriter::Commit() {
  if (fd_ < 0)
    ThrowRunError(kFileNotOpen, "TextWriter::Commit");
  // fsync before the rename so that a crash leaves the old file or the
  // whole new one; a file system that cannot sync (EINVAL) is not an error.
  int error = 0;
  if (fsync(fd_) != 0 && errno != EINVAL)
    error = errno;
  if (close(fd_) != 0 && error == 0)
    error = errno;
  fd_ = -1;
  if (error != 0)
    ThrowRunError(kDiskWriteError, "TextWriter::Commit",
                  WriteFailure(error, target_));
  // Resolved now, not when created: the variant on disk at this moment is
  // the one replaced, so no second case variant is left beside it.
  std::string target = ResolveFileName(target_);
  if (std::rename(temp_.c_str(), target.c_str()) != 0)
    ThrowRunError(kDiskWriteError, "TextWriter::Commit",
                  WriteFailure(errno, target_));
  committed_ = true;
}

}  // namespace matgame
