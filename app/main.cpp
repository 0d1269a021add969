// Chooses the terminal back end, runs the main program, and turns a run-time
// error into its report and exit code after the terminal is restored.
#include <cstdio>
#include <exception>

#include "app/main_menu.h"
#include "kit/terminal/terminal_backend.h"
#include "rt/run_error.h"

int main() {
  using namespace matgame;
  try {
    int code;
    {
      TerminalBackend backend;
      Console console(backend);
      code = RunMainProgram(console, MainActions());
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
