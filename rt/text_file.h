// Text files in the current directory: names without a folder, found without
// regard to case; CP866 bytes, CR LF line ends; no conversion.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace matgame {

// True when two file names are the same without regard to ASCII case, the
// rule every open follows.
bool SameFileName(std::string_view a, std::string_view b);

// The one rule by which readers and writers agree on a file: of the entries
// of `folder` ("" for the current directory) that equal `name` without
// regard to ASCII case, the least in byte order, whatever case `name` has.
// Nothing when there is none.
std::optional<std::string> FindCaseVariant(const std::string& folder,
                                           std::string_view name);

// `name` (which may have a folder part) as FindCaseVariant finds it, or
// `name` itself when no variant exists.
std::string ResolveFileName(std::string_view name);

// ResolveFileName's path with what the folder's listing said of it, so that
// a writer asks for a file's status only where the listing leaves it open:
// no entry of that name (kNone), a regular file (kFile), or anything else, a
// folder that could not be read included (kUnknown). As of the listing: a
// caller still meets a name made or changed since.
struct ResolvedName {
  enum class Kind { kNone, kFile, kUnknown };
  std::string path;
  Kind kind;
};
ResolvedName ResolveFileNameAndKind(std::string_view name);

// The limits of a whole-file read: a game file; a file shown, printed or
// used as a template (far above anything the program writes).
inline constexpr std::size_t kGameFileLimit = std::size_t{1} << 20;
inline constexpr std::size_t kTextFileLimit = std::size_t{4} << 20;

// The bytes of the file at `path` (no case lookup). Nothing when it does not
// exist. Run-time error, naming the file, when it is not a regular file (a
// folder, a FIFO, a device: opened without waiting), is longer than `limit`
// ("файл слишком велик") or cannot be read.
std::optional<std::string> ReadWholeFile(const std::string& path,
                                         std::size_t limit);

// True when a file of that name (any case) exists.
bool FileExists(std::string_view name);

// Removes the file (any case variant). Run-time error 2 when there is none.
void EraseFile(std::string_view name);

// Reads a text file by the program's rules: a line ends at CR (an LF right
// after it is skipped) or at a lone LF; the text ends at the end of the file
// or at the first Ctrl+Z.
class TextReader {
 public:
  // Nothing when there is no such file: the caller reports it. Otherwise as
  // ReadWholeFile.
  static std::optional<TextReader> Open(std::string_view name,
                                        std::size_t limit = kTextFileLimit);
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
  // the line and the token. A number beyond the extended reals (1e5000) is
  // infinity, which meets the overflow error where it is stored.
  long double ReadReal();
  long long ReadInteger();
  // Whether a token is left before the end of the text.
  bool HasToken() const;
  // Run-time error 100 for a text that ends before the numbers it must
  // hold: "<file>, строка <its last line>: не хватает чисел (нужно
  // <wanted>, в файле <found>)".
  [[noreturn]] void ThrowTooFewNumbers(long long wanted, long long found) const;
  // "<file>, строка <line>", as the errors of the reader name a place.
  std::string PlaceOfLine(int line) const;

 private:
  TextReader(std::string bytes, std::string name);
  std::string_view NextToken();
  std::string NotANumber(std::string_view token) const;
  // "<file>, строка <n>" for the line that holds byte `offset`.
  std::string PlaceOf(std::size_t offset) const;

  std::string bytes_;  // already cut at the first Ctrl+Z
  std::string name_;
  std::size_t pos_ = 0;
  // The next CR and LF at or after pos_ once looked for (the end when there
  // is none), so that each is searched for once over the bytes.
  std::size_t next_cr_ = std::string::npos;
  std::size_t next_lf_ = std::string::npos;
  std::size_t Next(char c, std::size_t& cached) const;
};

// The bytes of a text file of these lines: each followed by CR LF, as
// TextWriter::WriteLine writes them.
std::string TextFileBytes(const std::vector<std::string>& lines);

// Writes a text file that replaces an earlier one only when it is complete.
// The bytes are gathered in memory; Commit writes them at once to a file
// without a name (O_TMPFILE) in the same folder, made when the writer was,
// links it in and renames it over the old file (whatever its letter case).
// Where the file system has no such files, Commit writes a named temporary
// instead, which a signal that ends the program removes
// (RemovePendingTemporary). Destroyed without Commit (an abandoned write or
// a run-time error), it leaves no file and the old file stays as it was.
class TextWriter {
 public:
  // kScratch: a file erased again within the same action; not synced.
  enum class Kind { kKept, kScratch };

  // Run-time error, naming the file, when the folder cannot take it.
  explicit TextWriter(std::string_view name, Kind kind = Kind::kKept);
  TextWriter(TextWriter&& other) noexcept;
  TextWriter& operator=(TextWriter&&) = delete;
  ~TextWriter();

  void Write(std::string_view bytes);
  // `bytes`, then CR LF.
  void WriteLine(std::string_view bytes = {});
  // Each line, then CR LF, the room for all of them taken at once.
  void WriteLines(const std::vector<std::string>& lines);
  // Writes, syncs and puts the file in place; run-time error 101 when that
  // fails, with the old file as it was and no temporary left.
  void Commit();

  // Tests: make writers use the named temporary as on a file system
  // without O_TMPFILE.
  static void UseNamedTemporariesForTesting(bool on);

 private:
  void CommitUnnamed(const ResolvedName& resolved);
  void CommitNamed(const std::string& target);

  std::string target_;
  std::string bytes_;
  Kind kind_;
  int fd_ = -1;  // the unnamed file; -1 in the fallback
  bool committed_ = false;
};

// A step's scratch file under the name the step's rules give it ("f.txt"),
// written whole, read back and erased within the step. It never replaces
// or erases a file it did not write: it is made only where no file of that
// name (in any letter case) is there. Its second name,
// ".matgame-PID-scratch", says whose it is: a copy of the program that finds
// the file of another running copy under the name waits a few seconds for
// it, and a later run removes the file of a copy that has ended
// (RemoveDeadRunsFiles). The handlers of the ending signals remove both.
class ScratchFile {
 public:
  // Run-time error 5 when a file of that name is there and is not the
  // program's, or another running copy's stays past the wait; as TextWriter
  // when the folder cannot take it. `on_wait` is called once when the wait
  // for another copy begins, so that the user is told.
  ScratchFile(std::string_view name,
              std::string_view bytes,
              const std::function<void()>& on_wait = {});
  ScratchFile(ScratchFile&& other) noexcept;
  ScratchFile& operator=(ScratchFile&&) = delete;
  // Erases the file if Erase has not (quietly).
  ~ScratchFile();

  // The file opened again by its name, read whole.
  TextReader Reopen() const;
  // Erases both names; run-time error when the file cannot be erased.
  void Erase();

 private:
  std::string name_;
  std::string link_;
  std::uint64_t device_ = 0;
  std::uint64_t inode_ = 0;
  bool made_ = false;
};

// Removes what copies of the program that have ended left in `folder` (""
// for the current one): their temporaries, named ".matgame-PID-..." after
// their process, and the scratch files these name. Nothing of a running
// copy and nothing else is touched.
void RemoveDeadRunsFiles(const std::string& folder = {});

// Removes the named temporary that a Commit is writing and the scratch file
// of a step, if any: for the handlers of the signals that end the program
// (async-signal-safe).
void RemovePendingTemporary();

// A trial create and remove of `name` (a temporary in its folder; the folder
// itself when `name` is empty), so that an unwritable folder is found before
// the user types anything: run-time error as TextWriter.
void CheckCanWrite(std::string_view name = {});

}  // namespace matgame
