// `matgame variants`: the parsing of its options and the command.
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/command_support.h"
#include "app/in_folder.h"
#include "app/teacher_commands.h"
#include "app/variants.h"
#include "rt/cp866.h"
#include "rt/number_text.h"
#include "rt/run_error.h"
#include "rt/text_file.h"

namespace matgame {

namespace {

// "A..B": whole numbers, A below B, within the payoffs a file can hold.
bool ParseRange(std::string_view text, int& low, int& high) {
  // The split is at the first "..", and a sign belongs to its number: "-9..9" gives -9 and 9. The
  // missing separator must be tested before substr, because npos + 2 wraps round to 1 and would
  // pick a wrong tail.
  const std::size_t dots = text.find("..");
  long long a = 0, b = 0;
  if (dots == std::string_view::npos ||
      !ParseInteger(text.substr(0, dots), a) ||
      !ParseInteger(text.substr(dots + 2), b))
    return false;
  const long long limit = VariantOptions::kMaxPayoff;
  // Checked while still long long, so the casts below cannot lose digits. Equal ends are refused
  // because a game of one repeated payoff has a saddle point.
  if (a >= b || a < -limit || b > limit)
    return false;
  // The results are stored only after every test has passed, so a refused text leaves the caller's
  // values as they were.
  low = static_cast<int>(a);
  high = static_cast<int>(b);
  return true;
}

// "RxC": 2 to 12 rows and columns (a game of one line has a saddle point).
bool ParseSize(std::string_view text, int& rows, int& columns) {
  // The first number is the rows and the second the columns, so "3x4" is 3 rows of 4 payoffs; a
  // capital X separates them too.
  const std::size_t x = text.find_first_of("xX");
  long long r = 0, c = 0;
  if (x == std::string_view::npos || !ParseInteger(text.substr(0, x), r) ||
      !ParseInteger(text.substr(x + 1), c))
    return false;
  if (r < 2 || r > GameMatrix::kMaxSize || c < 2 || c > GameMatrix::kMaxSize)
    return false;
  rows = static_cast<int>(r);
  columns = static_cast<int>(c);
  return true;
}

// The folder is a view into the command's arguments, so a request must not outlive them.
struct VariantsRequest {
  VariantOptions options;
  std::string_view dir = ".";
  bool force = false;
};

// Returns nothing when the arguments are good and the exit code when they are not. Options may
// stand before or after the number, and a repeated option replaces the earlier value, while a
// second number is an error.
std::optional<int> ParseVariantsOptions(std::span<const std::string_view> args,
                                        CommandIo& io,
                                        VariantsRequest& request) {
  VariantOptions& options = request.options;
  bool have_count = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (IsOption(arg, "--size")) {
      const auto value = OptionValue(args, i, "--size");
      if (!value || !ParseSize(*value, options.rows, options.columns))
        return UsageFault(io,
                          {"the size must be RxC, 2 to 12 rows and columns",
                           "размер - СТРОКИxСТОЛБЦЫ, от 2 до 12 каждое"},
                          value.value_or(""));
    } else if (IsOption(arg, "--seed")) {
      const auto value = OptionValue(args, i, "--seed");
      long long seed = 0;
      // A negative seed has to be stopped before the cast to unsigned, which would turn -1 into
      // 2^64 - 1. Reading through long long also sets the largest seed at 2^63 - 1.
      if (!value || !ParseInteger(*value, seed) || seed < 0)
        return UsageFault(io,
                          {"the seed must be a whole number, 0 or more",
                           "семя - целое число от 0"},
                          value.value_or(""));
      options.seed = static_cast<std::uint64_t>(seed);
    } else if (IsOption(arg, "--range")) {
      const auto value = OptionValue(args, i, "--range");
      if (!value || !ParseRange(*value, options.low, options.high))
        return UsageFault(
            io,
            {"the range must be A..B, whole numbers from -999 to 999 with A "
             "below B",
             "диапазон - A..B, целые числа от -999 до 999, A меньше B"},
            value.value_or(""));
    } else if (IsOption(arg, "--dir")) {
      const auto value = OptionValue(args, i, "--dir");
      if (!value || value->empty())
        return UsageFault(io, {"--dir needs a folder", "--dir требует папку"},
                          std::nullopt);
      request.dir = *value;
    } else if (arg == "--force") {
      request.force = true;
    } else if (arg.starts_with("-") && arg != "-") {
      // The known options have been tried above, so what still starts with a dash is reported as
      // an option: "-5" ends here and not as a number out of range. A lone "-" goes on to the
      // number branches.
      return UsageFault(io, {"unknown option", "неизвестный ключ"}, arg);
    } else if (have_count) {
      return UsageFault(io,
                        {"one number of variants only, not also",
                         "только одно число вариантов, а не еще"},
                        arg);
    } else {
      long long count = 0;
      if (!ParseInteger(arg, count) || count < 1 ||
          count > VariantOptions::kMaxCount)
        return UsageFault(io,
                          {"the number of variants must be 1 to 99",
                           "число вариантов должно быть от 1 до 99"},
                          arg);
      options.count = static_cast<int>(count);
      have_count = true;
    }
  }
  // The default count in VariantOptions does not stand in for the argument; the command insists on
  // a number.
  if (!have_count)
    return UsageFault(
        io, {"no number of variants given", "не указано число вариантов"},
        std::nullopt);
  return std::nullopt;
}

}  // namespace

int RunVariantsCommand(std::span<const std::string_view> args, CommandIo& io) {
  VariantsRequest request;
  if (const auto code = ParseVariantsOptions(args, io, request))
    return *code;
  const VariantOptions& options = request.options;
  // Before any folder is made: a range that cannot give the games leaves
  // nothing behind.
  const std::optional<std::vector<GameMatrix>> games = MakeVariants(options);
  // The games are complete or absent, so there is no shorter set to offer.
  if (!games)
    return Fail(
        io, std::string(Say(io, {"payoffs in this range do not give so many "
                                 "different games without a saddle point "
                                 "and of a value away from 0; widen --range",
                                 "в этом диапазоне не набрать столько разных "
                                 "игр без седловой точки с ценой не около 0; "
                                 "расширьте --range"})));
  const std::filesystem::path dir(request.dir);
  std::error_code error;
  // The calls that take an error code report failure through it instead of throwing, so a file
  // system error does not leave this function as an exception.
  if (std::filesystem::exists(dir, error) &&
      !std::filesystem::is_directory(dir, error))
    return FailOnName(io, request.dir, kFileNotFolder);
  // Only the last part of the path is created: for "a/b" the folder "a" must exist already.
  if (!std::filesystem::exists(dir, error) &&
      !std::filesystem::create_directory(dir, error))
    return FailOnFile(io, request.dir,
                      {"cannot make the folder: " + error.message(),
                       "не удалось создать папку: " +
                           Cp866ToUtf8(SystemReason(error.value()))});
  // From here on files are checked and written by bare name inside this folder; the folder is
  // joined on again only in the text shown to the user.
  InFolder folder(dir);
  if (!folder.entered())
    return FailOnFile(io, request.dir,
                      {"cannot enter the folder", "нет доступа к папке"});

  // The order matters below: names[k] belongs to game k, and the answer key comes last. With 3
  // variants there are 4 names, so names.size() - 2 is 2, the index of "var03.txt".
  std::vector<std::string> names;
  for (int k = 1; k <= options.count; ++k)
    names.push_back(VariantFileName(k));
  names.emplace_back(kAnswerKeyFile);
  // Every name is checked before the first write, so a clash on the last one is found while the
  // folder's files are still untouched.
  for (const std::string& name : names) {
    const std::string shown = request.dir == "."
                                  ? ResolveFileName(name)
                                  : (dir / ResolveFileName(name)).string();
    // Tested even with --force, which replaces files but not folders.
    if (std::filesystem::is_directory(ResolveFileName(name), error))
      return FailOnName(io, shown, kFolderNotFile);
    if (!request.force && FileExists(name))
      return FailOnFile(io, shown,
                        {"is there already; --force replaces the files",
                         "уже есть; --force заменяет файлы"});
  }

  try {
    // The key is written after the games, from the same matrices, so its answers and the files
    // share one source.
    for (std::size_t k = 0; k < games->size(); ++k)
      WriteGameFile(names[k], (*games)[k], ValueLayout::kTrailingBlank);
    WriteResult(kAnswerKeyFile, AnswerKeyLines(options, *games));
  } catch (const RunError& run_error) {
    return FailOnRunError(io, run_error, "", request.dir);
  }
  // The summary names the seed even when it was not given, so that the run can be repeated. For a
  // single variant the second file name is left out, as it would equal the first.
  const std::string where = dir.string();
  if (io.russian)
    io.out << "В папке " << where << ": " << names.front()
           << (options.count > 1 ? " - " + names[names.size() - 2] : "")
           << " и ответы " << kAnswerKeyFile << " (семя " << options.seed
           << ").\n";
  else
    io.out << "In " << where << ": " << names.front()
           << (options.count > 1 ? " to " + names[names.size() - 2] : "")
           << " and the answer key " << kAnswerKeyFile << " (seed "
           << options.seed << ").\n";
  return 0;
}

}  // namespace matgame
