/*
 * Gives the commands one way to report, read and write. The failure helpers pick the wording for
 * the language and end in Fail, which writes one line to the error stream and returns
 * kUsageErrorCode, so a command can return their result directly. ReadGame follows the same
 * scheme: an empty optional means both forms of the game are filled in, a number is the exit code
 * of a failure already reported.
 */
#include "app/command_support.h"

#include <filesystem>
#include <system_error>

#include "rt/cp866.h"
#include "rt/text_file.h"

namespace matgame {

std::string_view Say(const CommandIo& io, Words words) {
  return io.russian ? words.ru : words.en;
}

int Fail(CommandIo& io, std::string_view text) {
  io.err << "matgame: " << text << "\n";
  return kUsageErrorCode;
}

int FailOnFile(CommandIo& io, std::string_view file, Words words) {
  return Fail(io, std::string(file) + ": " + std::string(Say(io, words)));
}

void Print(CommandIo& io, const std::vector<std::string>& lines) {
  for (const std::string& line : lines)
    io.out << Cp866ToUtf8(line) << "\n";
}

void PrintTrimmed(std::ostream& out, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    const std::size_t start = line.find_first_not_of(' ');
    // A line of nothing but spaces gives npos, which substr would reject with an exception, so it
    // is printed as an empty line.
    out << (start == std::string::npos ? "" : Cp866ToUtf8(line.substr(start)))
        << "\n";
  }
}

int FailOnRunError(CommandIo& io,
                   const RunError& error,
                   std::string_view name,
                   std::string_view shown) {
  std::string reason =
      error.reason().empty() ? RunErrorWords(error.code()) : error.reason();
  // Swaps a leading file name for the shown one: with name "a.txt" and shown "dir/a.txt", "a.txt:
  // bad" becomes "dir/a.txt: bad". A reason that starts otherwise gets the shown name and a colon
  // in front.
  if (!name.empty() && reason.size() >= name.size() &&
      SameFileName(std::string_view(reason).substr(0, name.size()), name))
    reason.replace(0, name.size(), shown);
  else
    reason = std::string(shown) + ": " + reason;
  return Fail(io, Cp866ToUtf8(reason));
}

int FailOnName(CommandIo& io, std::string_view shown, Words words) {
  return Fail(io, std::string(shown) + std::string(Say(io, words)));
}

std::optional<int> ReadGame(CommandIo& io,
                            std::string_view name,
                            std::string_view shown,
                            HeaderNumbers header,
                            GameMatrix& game,
                            ExactGame& exact) {
  // name is what gets opened, shown is what messages print. The error_code overload makes a failed
  // lookup count as "not a folder" instead of throwing.
  std::error_code ignored;
  if (std::filesystem::is_directory(ResolveFileName(name), ignored))
    return FailOnName(io, shown, kFolderNotFile);
  if (!FileExists(name))
    return FailOnFile(io, shown, kNoSuchFile);
  try {
    const GameFileResult read = ReadGameFile(name, header);
    if (read.status == GameFileStatus::kMissing)
      return FailOnFile(io, shown, kNoSuchFile);
    if (read.status == GameFileStatus::kBadCount)
      return FailOnFile(io, shown, kBadSize);
    // game is set before the exact reading, which can still fail, so use the two outputs only when
    // nothing is returned.
    game = read.game;
    std::optional<TextReader> reader = TextReader::Open(name);
    if (!reader)
      return FailOnFile(io, shown, kNoSuchFile);
    if (ReadExactGame(*reader, exact) != ExactGameStatus::kOk)
      return FailOnFile(io, shown, kBadSize);
  } catch (const RunError& error) {
    return FailOnRunError(io, error, name, shown);
  }
  return std::nullopt;
}

// Call only after IsOption has matched args[i]. "--seed=7" gives "7", "--seed=" gives an empty
// value, and "--seed" as the last argument gives none. A separate value is taken even if it begins
// with a dash.
std::optional<std::string_view> OptionValue(
    std::span<const std::string_view> args,
    std::size_t& i,
    std::string_view name) {
  const std::string_view arg = args[i];
  if (arg == name) {
    if (i + 1 >= args.size())
      return std::nullopt;
    return args[++i];
  }
  return arg.substr(name.size() + 1);
}

// Requiring the end or "=" after the name keeps "--directory" from passing as "--dir".
bool IsOption(std::string_view arg, std::string_view name) {
  return arg == name || (arg.starts_with(name) && arg.size() > name.size() &&
                         arg[name.size()] == '=');
}

int UsageFault(CommandIo& io,
               Words words,
               std::optional<std::string_view> arg) {
  std::string text(Say(io, words));
  if (arg)
    text += " '" + std::string(*arg) + "'";
  return Fail(io, text + "; " +
                      std::string(Say(io, {"see matgame --help",
                                           "справка: matgame --help"})));
}

void WriteResult(std::string_view name, const std::vector<std::string>& lines) {
  TextWriter file(name);
  file.WriteLines(lines);
  file.Commit();
}

}  // namespace matgame
