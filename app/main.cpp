// Handles the command line, else chooses the back ends (the terminal, the
// print spooler) and runs the main program; a run-time error raised before the
// menu exists becomes its report and exit code after the terminal is restored.
#include <signal.h>

#include <csignal>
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
#include "rt/heap.h"
#include "rt/run_error.h"
#include "rt/text_file.h"

namespace {

// The commands without the screen: an ending signal still removes what
// the step has in the folder (a temporary, the scratch file).
extern "C" void OnEndingSignal(int sig) {
  matgame::RemovePendingTemporary();
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

void RemoveScratchOnEndingSignals() {
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    struct sigaction old {};
    sigaction(sig, nullptr, &old);
    if (old.sa_handler == SIG_IGN)
      continue;  // nohup's choice stays
    struct sigaction act {};
    act.sa_handler = OnEndingSignal;
    sigemptyset(&act.sa_mask);
    act.sa_flags = static_cast<int>(SA_RESETHAND);
    sigaction(sig, &act, nullptr);
  }
}

}  // namespace

int main(int argc, char** argv) {
  using namespace matgame;
  KeepFreedMemory();
  RemoveScratchOnEndingSignals();
  const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0),
                                           argv + argc);
  CommandIo io{std::cout, std::cerr,
               PrefersRussian(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"),
                              std::getenv("LANG"))};
  if (const auto code = RunCommandLine(args, MainSubcommands(), io))
    return *code;
  SetPrinterDeviceFactory(OpenCupsPrinter);
  // The working folder: what copies of the program killed in it left.
  RemoveDeadRunsFiles();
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
