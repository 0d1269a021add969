/*
 * Drives RunCommandLine with string streams in place of the terminal and compares the exit code,
 * standard output and standard error. RunWith builds the streams, passes a table of subcommands,
 * by default the single fake one, and packs what came back into an Outcome. The fake handler
 * leaves its arguments in a global list that outlives a run, so tests that must show it was not
 * called put a marker there first. The help check near the end runs on the program's real table
 * instead, and the last test calls PrefersRussian directly with made-up locale values.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace matgame {
namespace {

// An empty `code` means that no exit code was returned, which is not the same as 0.
struct Outcome {
  std::optional<int> code;
  std::string out, err;
};

// Holds owned strings, so the arguments can still be compared after RunWith's vector of views is
// gone.
std::vector<std::string> probe_args;

// Returns 7, unlike the 0 of help and version, to show that the handler's own code is passed on.
int Probe(std::span<const std::string_view> args, CommandIo& io) {
  probe_args.assign(args.begin(), args.end());
  io.out << "probe ran\n";
  return 7;
}

// Both help texts end with a newline because the common "-h, --help" line is printed straight
// after them.
const Subcommand kProbe[] = {{"probe", "probe FILE [--fast]", "probes a file",
                              "проверяет файл", Probe,
                              "Probes FILE.\n  --fast  quickly\n",
                              "Проверяет FILE.\n  --fast  быстро\n"}};

// `args` holds views only, so the strings behind them must outlive the call; literals and table
// entries do.
Outcome RunWith(std::vector<std::string_view> args,
                bool russian,
                std::span<const Subcommand> subcommands = kProbe) {
  std::ostringstream out, err;
  CommandIo io{out, err, russian};
  Outcome run;
  run.code = RunCommandLine(args, subcommands, io);
  run.out = out.str();
  run.err = err.str();
  return run;
}

TEST(CommandLineTest, NoArgumentsStartTheScreenProgram) {
  const Outcome run = RunWith({}, false);
  EXPECT_FALSE(run.code.has_value());
  EXPECT_EQ(run.out + run.err, "");
}

TEST(CommandLineTest, HelpInTheLanguageOfTheLocale) {
  struct Case {
    std::string_view option;
    bool russian;
    std::string_view usage, options_title, probe_line;
  };
  const Case cases[] = {
      {"--help", false,
       "Usage: matgame [OPTION]\n   or: matgame probe FILE "
       "[--fast]\n",
       "\nOptions:\n", "  probe         probes a file\n"},
      {"-h", false, "Usage: matgame [OPTION]\n", "\nOptions:\n",
       "  probe         probes a file\n"},
      {"--help", true,
       "Использование: matgame [КЛЮЧ]\n          или: matgame "
       "probe FILE [--fast]\n",
       "\nКлючи:\n", "  probe         проверяет файл\n"},
      {"-h", true, "Использование: matgame [КЛЮЧ]\n", "\nКлючи:\n",
       "  probe         проверяет файл\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.option) + (c.russian ? " ru" : " en"));
    // The second argument is no known command, yet help is printed without an error: what follows
    // the option is not judged.
    const Outcome run = RunWith({c.option, "ignored"}, c.russian);
    // An empty optional is unequal to 0, so this also fails when no code is returned.
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(run.out.starts_with(c.usage)) << run.out;
    EXPECT_NE(run.out.find(c.options_title), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(c.probe_line), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("--version"), std::string::npos);
    EXPECT_TRUE(probe_args.empty());
  }
}

TEST(CommandLineTest, HelpWithoutSubcommandsHasNoCommandsSection) {
  for (bool russian : {false, true}) {
    // The explicit {} is an empty table; leaving the argument out would bring in kProbe.
    const Outcome run = RunWith({"--help"}, russian, {});
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.out.find("or: matgame"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("или: matgame"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find(russian ? "Команды" : "Commands"),
              std::string::npos);
  }
}

TEST(CommandLineTest, VersionIsTheProjectsOne) {
  for (bool russian : {false, true}) {
    const Outcome run = RunWith({"--version"}, russian);
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.out, "matgame " MATGAME_PROJECT_VERSION "\n");
    // The comparison above takes the macro as it is; this one demands three dotted numbers and
    // nothing after them, so "1.2" would fail.
    EXPECT_TRUE(
        std::regex_match(run.out, std::regex("matgame \\d+\\.\\d+\\.\\d+\n")));
    EXPECT_EQ(run.err, "");
  }
}

TEST(CommandLineTest, UsageErrorsAreOneLineAndExitTwo) {
  struct Case {
    std::string_view arg;
    bool russian;
    std::string_view message;
  };
  // A leading dash makes an argument an option, even a lone "-"; any other word is taken for a
  // command. "--HELP" and "Probe" show that case matters.
  const Case cases[] = {
      {"--frobnicate", false,
       "matgame: unknown option '--frobnicate'; see matgame --help\n"},
      {"-x", false, "matgame: unknown option '-x'; see matgame --help\n"},
      {"-", false, "matgame: unknown option '-'; see matgame --help\n"},
      {"--HELP", true,
       "matgame: неизвестный ключ '--HELP'; справка: matgame --help\n"},
      {"frob", false, "matgame: unknown command 'frob'; see matgame --help\n"},
      {"Probe", true,
       "matgame: неизвестная команда 'Probe'; справка: matgame --help\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arg);
    // A call of Probe, even with no arguments, would replace the marker; an empty list could not
    // show such a call.
    probe_args = {"untouched"};
    const Outcome run = RunWith({c.arg}, c.russian);
    EXPECT_EQ(run.code, kUsageErrorCode);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.message);
    EXPECT_EQ(probe_args, std::vector<std::string>{"untouched"});
  }
}

TEST(CommandLineTest, SubcommandGetsTheArgumentsAfterItsName) {
  // "-x" is a usage error in first place, but after the subcommand's name it is left for the
  // handler to judge.
  const Outcome run = RunWith({"probe", "Dannie.txt", "--fast", "-x"}, false);
  EXPECT_EQ(run.code, 7);
  EXPECT_EQ(run.out, "probe ran\n");
  EXPECT_EQ(probe_args,
            (std::vector<std::string>{"Dannie.txt", "--fast", "-x"}));
  // The name alone gives an empty list, which replaces the three arguments of the run before.
  RunWith({"probe"}, false);
  EXPECT_TRUE(probe_args.empty());
}

TEST(CommandLineTest, SubcommandHelpIsItsUsageAndTextOnStandardOutput) {
  struct Case {
    std::vector<std::string_view> args;
    bool russian;
    std::string_view out;
  };
  const Case cases[] = {
      {{"probe", "--help"},
       false,
       "Usage: matgame probe FILE [--fast]\nProbes FILE.\n  --fast  quickly\n"
       "  -h, --help          print this help and exit\n"},
      // Anywhere among the arguments, even after a wrong one.
      {{"probe", "--bogus", "-h"},
       true,
       "Использование: matgame probe FILE [--fast]\nПроверяет FILE.\n"
       "  --fast  быстро\n"
       "  -h, --help          показать эту справку и выйти\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    probe_args = {"untouched"};
    const Outcome run = RunWith(c.args, c.russian);
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(probe_args, std::vector<std::string>{"untouched"});
  }
}

TEST(CommandLineTest, EverySubcommandHasItsHelpInBothLanguages) {
  for (const Subcommand& command : MainSubcommands()) {
    SCOPED_TRACE(command.name);
    EXPECT_TRUE(command.help_en.ends_with("\n"));
    EXPECT_TRUE(command.help_ru.ends_with("\n"));
    for (bool russian : {false, true}) {
      const Outcome run =
          RunWith({command.name, "--help"}, russian, MainSubcommands());
      EXPECT_EQ(run.code, 0);
      EXPECT_EQ(run.err, "");
      // Within a terminal's 80 columns (UTF-8: count the code points).
      std::istringstream lines(run.out);
      std::string line;
      while (std::getline(lines, line)) {
        // Usage lines are exempt from the width limit.
        if (line.starts_with("Usage:") || line.starts_with("Использование:"))
          continue;
        std::size_t columns = 0;
        // Bytes of the form 10xxxxxx continue a character and add nothing: "и" is D0 B8, where D0
        // counts and B8 does not, so it takes one column.
        for (char ch : line)
          columns += (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
        EXPECT_LE(columns, 79u) << line;
      }
    }
  }
}

TEST(CommandLineTest, RussianFromTheFirstLocaleVariableSet) {
  struct Case {
    // Null stands for a variable that is not set.
    const char *lc_all, *lc_messages, *lang;
    bool russian;
  };
  // The first value that is neither null nor empty decides alone: "C" in lc_all hides a Russian
  // lang, while "" lets it through. "run" shows that starting with "ru" is not enough.
  const Case cases[] = {
      {nullptr, nullptr, nullptr, false},
      {nullptr, nullptr, "ru_RU.UTF-8", true},
      {nullptr, nullptr, "ru", true},
      {nullptr, nullptr, "ru_UA.UTF-8@euro", true},
      {nullptr, nullptr, "en_US.UTF-8", false},
      {nullptr, nullptr, "C.UTF-8", false},
      {nullptr, nullptr, "run", false},
      {"C", nullptr, "ru_RU.UTF-8", false},
      {"", "", "ru_RU.UTF-8", true},
      {nullptr, "ru_RU.UTF-8", "en_GB.UTF-8", true},
      {"en_US.UTF-8", "ru_RU.UTF-8", "ru_RU.UTF-8", false},
      {"ru_RU.UTF-8", "C", "C", true},
  };
  for (const Case& c : cases) {
    // A std::string cannot be built from a null pointer, so the trace shows "-" for it.
    SCOPED_TRACE(std::string(c.lc_all ? c.lc_all : "-") + " " +
                 (c.lc_messages ? c.lc_messages : "-") + " " +
                 (c.lang ? c.lang : "-"));
    EXPECT_EQ(PrefersRussian(c.lc_all, c.lc_messages, c.lang), c.russian);
  }
}

}  // namespace
}  // namespace matgame
