/*
 * Finds files without regard to letter case, loads them whole and reads lines or numbers out of
 * the bytes in memory. A name is first resolved against its folder's listing, then the file is
 * read under a size limit, and the text is cut at its end mark before any parsing. Lines and
 * tokens share one position that only moves forward, so the two ways of reading can be mixed.
 * Errors work out their line number from the bytes when they are raised, so normal reading keeps
 * no line count.
 */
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
#include "rt/file_paths.h"
#include "rt/number_text.h"
#include "rt/run_error.h"

namespace matgame {

namespace {

constexpr char kCtrlZ = 26;

// Only A to Z change. Other bytes, Cyrillic letters among them, must match exactly in a file name.
char AsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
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

namespace {

// The case variant of `name` in `folder` by FindCaseVariant's rule, with the
// type the folder's listing gives it. False when the folder cannot be read.
bool ListCaseVariant(const std::string& folder,
                     std::string_view name,
                     std::optional<std::string>& found,
                     unsigned char& type) {
  // The folder's entries read straight from the system (opendir would ask
  // for its status as well: a call more at every name looked up).
  const int fd = open(folder.empty() ? "." : folder.c_str(),
                      O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0)
    return false;
  // Of several variants the least one in byte order wins, whatever case was
  // asked for, so that a reader of "dannie.txt" and a writer of
  // "Dannie.txt" take the same file; nor does the order of the directory
  // matter.
  alignas(dirent64) char buffer[16384];
  for (;;) {
    const ssize_t length = getdents64(fd, buffer, sizeof buffer);
    if (length <= 0)
      break;
    // The buffer holds packed records of varying length, so each step goes by the record's own
    // d_reclen.
    for (ssize_t at = 0; at < length;) {
      const auto* entry = reinterpret_cast<const dirent64*>(buffer + at);
      std::string_view entry_name = entry->d_name;
      // With "dannie.txt" and "Dannie.txt" both present the second wins, as 'D' (68) is below 'd'
      // (100). The type is taken together with the name, so both describe the same entry.
      if (SameFileName(entry_name, name) && (!found || entry_name < *found)) {
        found = entry_name;
        type = entry->d_type;
      }
      at += entry->d_reclen;
    }
  }
  close(fd);
  return true;
}

}  // namespace

std::optional<std::string> FindCaseVariant(const std::string& folder,
                                           std::string_view name) {
  std::optional<std::string> found;
  unsigned char type = DT_UNKNOWN;
  ListCaseVariant(folder, name, found, type);
  return found;
}

ResolvedName ResolveFileNameAndKind(std::string_view name) {
  auto [folder, base] = SplitFolder(name);
  std::optional<std::string> found;
  unsigned char type = DT_UNKNOWN;
  // A folder that cannot be listed is not the same as a missing file: kNone would tell the caller
  // that the name is free.
  if (base.empty() || !ListCaseVariant(folder, base, found, type))
    return {std::string(name), ResolvedName::Kind::kUnknown};
  if (!found)
    return {std::string(name), ResolvedName::Kind::kNone};
  // Links, folders and file systems that report no type all end as kUnknown, which leaves the
  // caller to ask for the status.
  return {folder + *found, type == DT_REG ? ResolvedName::Kind::kFile
                                          : ResolvedName::Kind::kUnknown};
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
    // A missing file, or a path through something that is not a folder, is an ordinary answer for
    // the caller; other failures are raised.
    if (errno == ENOENT || errno == ENOTDIR)
      return std::nullopt;
    // Saved at once, since building the message may change errno.
    const int error = errno;
    std::string reason = ShownFileName(path);
    reason += " не прочитан: "_cp;
    reason += SystemReason(error);
    ThrowRunError(
        error == EACCES || error == EPERM ? kFileAccessDenied : kDiskReadError,
        "ReadFile", std::move(reason));
  }
  struct stat st;
  // The status comes from the open descriptor, not the path, so it describes the very file that is
  // read even if the name is replaced meanwhile.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    ThrowRunError(kFileAccessDenied, "ReadFile",
                  ShownFileName(path) + std::string(" - не обычный файл"_cp));
  }
  auto too_big = [&] {
    close(fd);
    std::string reason = ShownFileName(path);
    reason += ": файл слишком велик (больше "_cp;
    // Bytes to kilobytes: a limit of 1 << 20 is shown as 1024.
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
    // A full buffer means the file may go on. It doubles but stops at limit + 1, enough to prove
    // the file too long without reading the rest. A steady file of 100 bytes never gets here: its
    // buffer has 101, and the next read returns 0.
    if (got == bytes.size()) {
      if (got > limit)
        too_big();
      bytes.resize(std::min(bytes.size() * 2, limit + 1));
    }
    ssize_t n = read(fd, bytes.data() + got, bytes.size() - got);
    // A signal interrupted the read before any byte arrived; nothing is lost by asking again.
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

// Follows links, so a link to nothing does not count as a file, and neither does a folder.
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
    // ENOENT here means that the file vanished after the check above, so it gets the same code as
    // one that was never there.
    ThrowRunError(error == ENOENT ? kFileNotFound : kFileAccessDenied,
                  "EraseFile", std::move(reason));
  }
}

// --- TextReader ---

TextReader::TextReader(std::string bytes, std::string name)
    : bytes_(std::move(bytes)), name_(std::move(name)) {
  // The mark itself goes too. Cutting once here lets the other methods take the size of bytes_ as
  // the end of the text.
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
  // The resolved path is kept, so errors name the file actually found and not the spelling asked
  // for.
  return TextReader(std::move(*bytes), std::move(path));
}

TextReader TextReader::FromBytes(std::string bytes, std::string name) {
  return TextReader(std::move(bytes), std::move(name));
}

bool TextReader::AtEnd() const {
  return pos_ >= bytes_.size();
}

std::size_t TextReader::Next(char c, std::size_t& cached) const {
  // pos_ only moves on: a place found at or after an earlier pos_ is still
  // the first at or after this one while it is not behind it.
  if (cached == std::string::npos || cached < pos_) {
    const void* found =
        std::memchr(bytes_.data() + pos_, c, bytes_.size() - pos_);
    // A character that is absent is cached as the size, which pos_ never passes, so it is not
    // looked for again. Without this, a file with only LF ends would be scanned to its end for a
    // CR at every line.
    cached = found != nullptr
                 ? static_cast<std::size_t>(static_cast<const char*>(found) -
                                            bytes_.data())
                 : bytes_.size();
  }
  return cached;
}

bool TextReader::ReadLine(std::string& line, std::size_t limit) {
  line.clear();
  if (AtEnd())
    return false;
  const std::size_t end = std::min(Next('\r', next_cr_), Next('\n', next_lf_));
  // Only the copy is limited; pos_ then moves to the real line end, so the tail of a long line
  // does not turn up as the next line.
  line.assign(bytes_, pos_, std::min(end - pos_, limit));
  pos_ = end;
  if (pos_ < bytes_.size()) {
    // In "ab\r\ncd" the line ends at 2 and pos_ goes to 4. A text that closes with a line end
    // gives no empty line after it, because pos_ is then at the end.
    if (bytes_[pos_] == '\r' && pos_ + 1 < bytes_.size() &&
        bytes_[pos_ + 1] == '\n')
      ++pos_;
    ++pos_;
  }
  return true;
}

// The view points into bytes_, so it holds only while the reader is neither moved nor destroyed;
// NotANumber relies on this to find the token's place. Empty means that no token is left.
std::string_view TextReader::NextToken() {
  while (pos_ < bytes_.size() && IsBlank(bytes_[pos_]))
    ++pos_;
  std::size_t start = pos_;
  while (pos_ < bytes_.size() && !IsBlank(bytes_[pos_]))
    ++pos_;
  return std::string_view(bytes_).substr(start, pos_ - start);
}

std::string TextReader::PlaceOf(std::size_t offset) const {
  // One more than the line ends before it.
  int line = 1;
  for (std::size_t i = 0; i < offset; ++i) {
    if (bytes_[i] == '\r' ||
        (bytes_[i] == '\n' && (i == 0 || bytes_[i - 1] != '\r')))
      ++line;
  }
  return PlaceOfLine(line);
}

std::string TextReader::PlaceOfLine(int line) const {
  std::string text = ShownFileName(name_);
  if (!text.empty())
    text += ", ";
  text += "строка "_cp;
  text += std::to_string(line);
  return text;
}

// `token` must be a view that NextToken returned: its distance from the start of bytes_ is the
// offset. The token is cut to 20 characters, so that a long run without blanks cannot swell the
// message.
std::string TextReader::NotANumber(std::string_view token) const {
  constexpr std::size_t kShownToken = 20;
  std::string text =
      PlaceOf(static_cast<std::size_t>(token.data() - bytes_.data()));
  text += ": \"";
  text += token.substr(0, kShownToken);
  if (token.size() > kShownToken)
    text += "...";
  text += "\" - не число"_cp;
  return text;
}

long double TextReader::ReadReal() {
  std::string_view token = NextToken();
  // Zero stands for both a missing number and a written 0; a caller that must tell them apart asks
  // HasToken first.
  if (token.empty())
    return 0;
  long double value = 0;
  if (!ParseReal(token, value))
    ThrowRunError(kInvalidNumericFormat, "ReadReal", NotANumber(token));
  return value;
}

// Looks ahead without moving pos_, so the next read still gets the token.
bool TextReader::HasToken() const {
  for (std::size_t i = pos_; i < bytes_.size(); ++i) {
    if (!IsBlank(bytes_[i]))
      return true;
  }
  return false;
}

void TextReader::ThrowTooFewNumbers(long long wanted, long long found) const {
  // The last line of the text: a line end that closes it starts no other.
  std::size_t end = bytes_.size();
  if (end > 0 && bytes_[end - 1] == '\n')
    --end;
  if (end > 0 && bytes_[end - 1] == '\r')
    --end;
  std::string reason = PlaceOf(end);
  reason += ": не хватает чисел (нужно "_cp;
  reason += std::to_string(wanted);
  reason += ", в файле "_cp;
  reason += std::to_string(found);
  reason += ")";
  ThrowRunError(kDiskReadError, "ReadReal", std::move(reason));
}

long long TextReader::ReadInteger() {
  std::string_view token = NextToken();
  if (token.empty())
    return 0;
  long long value = 0;
  // Stricter than ReadReal: "2.5" and "1e3" are errors here, not rounded or expanded. The token is
  // already consumed when the error is raised.
  if (!ParseInteger(token, value))
    ThrowRunError(kInvalidNumericFormat, "ReadInteger", NotANumber(token));
  return value;
}

}  // namespace matgame
