// Handles the command line, else chooses the back ends (the terminal, the
// print spooler) and runs the main program; a run-time error raised before the
// menu exists becomes its report and exit code after the terminal is restored.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "app/main_menu.h"
#include "kit/spooler/cups_printer.h"
#include "kit/terminal/terminal_backend.h"
#include "rt/run_error.h"

int main(int argc, char** argv) {
  using namespace matgame;
  const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0),
                                           argv + argc);
  CommandIo io{std::cout, std::cerr,
               PrefersRussian(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"),
                              std::getenv("LANG"))};
  if (const auto code = RunCommandLine(args, MainSubcommands(), io))
    return *code;
  SetPrinterDeviceFactory(OpenCupsPrinter);
  try {
    int code;
    {
      TerminalBackend backend;
      Console console(backend);
      code = RunMainProgram(console, MainMenuItems());
    }
    return code;
  } catch (const RunError& error) {
    RestoreTerminal();
    std::printf("%s\n", RunErrorReport(error).c_str());
    std::fflush(stdout);
    return error.code();
  } catch (const std::exception& error) {
    RestoreTerminal();
    std::fprintf(stderr, "matgame: %s\n", error.what());
    return 255;
  }
}
