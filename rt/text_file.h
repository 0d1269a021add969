// Text files in the current directory: names without a folder, found without
// regard to case; CP866 bytes, CR LF line ends; no conversion.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace matgame {

// True when two file names are the same without regard to ASCII case, the
// rule every open follows.
bool SameFileName(std::string_view a, std::string_view b);

// The name of the entry in the current directory that equals `name` without
// regard to ASCII case, or `name` itself when there is none.
std::string ResolveFileName(std::string_view name);

// True when a file of that name (any case) exists.
bool FileExists(std::string_view name);

// Removes the file (any case variant). Run-time error 2 when there is none.
void EraseFile(std::string_view name);

// Reads a text file by the program's rules: a line ends at CR (an LF right
// after it is skipped) or at a lone LF; the text ends at the end of the file
// or at the first Ctrl+Z.
class TextReader {
 public:
  // Nothing when the file cannot be opened: the caller reports it.
  static std::optional<TextReader> Open(std::string_view name);
  // A reader over bytes already in memory; `name` is the file they came
  // from, named in the error of a bad number.
  static TextReader FromBytes(std::string bytes, std::string name = {});

  // True at the end of the text.
  bool AtEnd() const;
  // The next line without its end; a line longer than `limit` keeps its head
  // and the rest is skipped. False (and an empty line) at the end of text.
  bool ReadLine(std::string& line, std::size_t limit = 255);
  // Skips blanks, tabs and line ends, converts the next token. No token left:
  // 0. A token that is not a number: run-time error 106, naming the file,
  // the line and the token.
  long double ReadReal();
  long long ReadInteger();

 private:
  TextReader(std::string bytes, std::string name);
  std::string_view NextToken();
  std::string NotANumber(std::string_view token) const;

  std::string bytes_;  // already cut at the first Ctrl+Z
  std::string name_;
  std::size_t pos_ = 0;
};

// The bytes of a text file of these lines: each followed by CR LF, as
// TextWriter::WriteLine writes them.
std::string TextFileBytes(const std::vector<std::string>& lines);

// Writes a text file that replaces an earlier one only when it is complete:
// the bytes go to a temporary file in the same folder, Commit renames it over
// the old file (whatever its letter case). Destroyed without Commit (an
// abandoned write or a run-time error), it removes the temporary file and the
// old file stays as it was.
class TextWriter {
 public:
  // Run-time error when the file cannot be created.
  explicit TextWriter(std::string_view name);
  TextWriter(TextWriter&& other) noexcept;
  TextWriter& operator=(TextWriter&&) = delete;
  ~TextWriter();

  void Write(std::string_view bytes);
  // `bytes`, then CR LF.
  void WriteLine(std::string_view bytes = {});
  // Flushes, closes and renames; run-time error 101 when that fails.
  void Commit();

 private:
  std::string target_;
  std::string temp_;
  int fd_ = -1;
  bool committed_ = false;
};

}  // namespace matgame
