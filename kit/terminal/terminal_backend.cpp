#include "kit/terminal/terminal_backend.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "kit/key_decoder.h"
#include "kit/screen_diff.h"
#include "kit/terminal/terminal_output.h"
#include "kit/terminal/terminal_writer.h"
#include "kit/terminal/terminfo.h"
#include "rt/text_file.h"

namespace matgame {

namespace {

constexpr int kCells = Screen::kWidth * Screen::kHeight;

// What the signal handlers need, set up before they are installed: the
// terminal's modes before and during the program, and the bytes that leave
// and re-enter its screen.
volatile std::sig_atomic_t g_active = 0;
bool g_in_use = false;
termios g_saved_modes{};
termios g_program_modes{};
SequenceStore g_leave;
SequenceStore g_enter;
// Written by the handlers of SIGWINCH and SIGCONT, read by the key loop.
int g_wake_read = -1;
int g_wake_write = -1;
volatile std::sig_atomic_t g_resized = 0;
volatile std::sig_atomic_t g_continued = 0;

constexpr std::array<int, 5> kFatalSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT,
                                              SIGABRT};

// The runs in their order, those of `row` moved to the end (in their own
// order). Two passes instead of std::stable_partition, whose temporary
// buffer newer compilers warn about.
std::vector<CellRun> CursorRowLast(std::vector<CellRun> runs, int row) {
  std::vector<CellRun> ordered;
  ordered.reserve(runs.size());
  for (const bool last : {false, true})
    for (CellRun& run : runs)
      if ((run.row == row) == last)
        ordered.push_back(std::move(run));
  return ordered;
}

// For the signal handlers and the way out: a terminal that has gone has
// nothing to show anything on.
void WriteQuietly(const SequenceStore& sequence) {
  (void)WriteAllTo(STDOUT_FILENO, sequence.data(), sequence.size());
}

// For the program's own output: a terminal that cannot be written any more
// ends the session with a message, rather than drawing into nothing.
void WriteOut(std::string_view bytes) {
  if (const int error = WriteAllTo(STDOUT_FILENO, bytes.data(), bytes.size()))
    throw TerminalSetupError(std::string("The terminal cannot be written: ") +
                             std::strerror(error) + ".");
}

void Wake() {
  const int saved = errno;
  const char byte = 0;
  if (g_wake_write >= 0)
    (void)!write(g_wake_write, &byte, 1);
  errno = saved;
}

extern "C" void OnFatalSignal(int sig) {
  RestoreTerminal();  // only write() and tcsetattr(): safe in a handler
  RemovePendingTemporary();
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

extern "C" void OnResize(int) {
  g_resized = 1;
  Wake();
}

void InstallHandler(int sig, void (*handler)(int), bool once) {
  struct sigaction old {};
  sigaction(sig, nullptr, &old);
  // A signal the parent chose to ignore (nohup) stays ignored.
  if (old.sa_handler == SIG_IGN)
    return;
  struct sigaction act {};
  act.sa_handler = handler;
  sigemptyset(&act.sa_mask);
  act.sa_flags = static_cast<int>(once ? SA_RESETHAND : SA_RESTART);
  sigaction(sig, &act, nullptr);
}

// Ctrl+Z: the terminal is given back while the program is stopped and taken
// again when it goes on.
extern "C" void OnSuspend(int) {
  const int saved = errno;
  const bool active = g_active != 0;
  RestoreTerminal();
  std::signal(SIGTSTP, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(SIGTSTP);
  // Going on.
  InstallHandler(SIGTSTP, OnSuspend, false);
  if (active) {
    tcsetattr(STDIN_FILENO, TCSADRAIN, &g_program_modes);
    WriteQuietly(g_enter);
    g_active = 1;
    g_continued = 1;
    Wake();
  }
  errno = saved;
}

bool CodesetIsUtf8() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr && (std::strcmp(codeset, "UTF-8") == 0 ||
                                std::strcmp(codeset, "utf8") == 0);
}

// Typed Cyrillic arrives as UTF-8; the C library's character functions
// must read it so.
void SetUpLocale() {
  std::setlocale(LC_ALL, "");
  // Number text must not follow the user's locale (a decimal comma).
  std::setlocale(LC_NUMERIC, "C");
  if (CodesetIsUtf8())
    return;
  if (std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr && CodesetIsUtf8())
    return;
  throw TerminalSetupError(
      "No UTF-8 locale is available (neither the environment's nor C.UTF-8); "
      "the program needs one to show its Russian text.");
}

void SleepMs(int ms) {
  if (ms > 0)
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

long long NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

struct TerminalBackend::State {
  explicit State(Terminfo info)
      : terminfo(std::move(info)),
        writer(terminfo),
        decoder(EscDelayFrom(std::getenv("ESCDELAY"))) {}

  Terminfo terminfo;
  TerminalWriter writer;
  KeyDecoder decoder;
  int rows = 0;
  int columns = 0;

  // What the program last asked to show, and what the terminal shows now.
  std::vector<Cell> wanted = std::vector<Cell>(kCells);
  std::vector<Cell> shown = std::vector<Cell>(kCells);
  bool shown_valid = false;
  // A tone has rung since keys began to wait: a paste that each key of
  // beeps at rings once, not once a key.
  bool rang_ahead = false;
  int cursor_x = 1;
  int cursor_y = 1;
  bool cursor_visible = true;

  bool TooSmall() const {
    return rows < Screen::kHeight || columns < Screen::kWidth;
  }
  bool ReadSize();
  void StoreLeaveSequence();
  void AskToGrow();
  void ShowNotice(std::string& out);
  void Flush();
  void Redraw();
  void FollowSignals();
  bool TakeInput();
  bool KeysWaiting();
};

// The terminal's own size; its terminfo entry's where it cannot tell.
bool TerminalBackend::State::ReadSize() {
  winsize size{};
  int new_rows = terminfo.entry_rows > 0 ? terminfo.entry_rows : 24;
  int new_columns = terminfo.entry_columns > 0 ? terminfo.entry_columns : 80;
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 &&
      size.ws_col > 0) {
    new_rows = size.ws_row;
    new_columns = size.ws_col;
  }
  if (new_rows == rows && new_columns == columns)
    return false;
  rows = new_rows;
  columns = new_columns;
  writer.Resize(rows, columns);
  StoreLeaveSequence();
  return true;
}

// Plain colours, the cursor shown on the last row, keypad and screen as
// before.
void TerminalBackend::State::StoreLeaveSequence() {
  const std::string leave = terminfo.reset_look +
                            terminfo.cursor_to(rows - 1, 0) +
                            terminfo.show_cursor + terminfo.mouse_off +
                            terminfo.keypad_off + terminfo.leave_screen;
  // Not read half-written by a handler; active again also when Set refuses.
  struct Reactivate {
    std::sig_atomic_t was_active;
    ~Reactivate() { g_active = was_active; }
  } reactivate{g_active};
  g_active = 0;
  g_leave.Set(leave);
}

// Once, at start: xterm, VTE terminals and others honour the request, the
// rest ignore it. A larger side is kept as it is.
void TerminalBackend::State::AskToGrow() {
  const std::string request =
      "\033[8;" + std::to_string(std::max(rows, Screen::kHeight)) + ";" +
      std::to_string(std::max(columns, Screen::kWidth)) + "t";
  WriteOut(request);
  constexpr int kWaitMs = 500;
  constexpr int kStepMs = 20;
  for (int waited = 0; waited < kWaitMs && TooSmall(); waited += kStepMs) {
    SleepMs(kStepMs);
    ReadSize();
  }
}

void TerminalBackend::State::ShowNotice(std::string& out) {
  writer.Clear(out);
  const std::u32string lines[] = {
      U"Enlarge the window to 80x25 or press Ctrl+C to quit.",
      U"Увеличьте окно до 80x25 или нажмите Ctrl+C для выхода.",
  };
  int row = 0;
  for (const std::u32string& line : lines)
    if (row < rows)
      writer.PlainLine(row++, line, out);
  if (row < rows) {
    const std::string size =
        "(" + std::to_string(columns) + "x" + std::to_string(rows) + ")";
    writer.PlainLine(row, std::u32string(size.begin(), size.end()), out);
  }
  writer.PlaceCursor(0, 0, cursor_visible, out);
  shown_valid = false;
}

void TerminalBackend::State::Flush() {
  std::string out;
  if (TooSmall()) {
    ShowNotice(out);
  } else {
    std::vector<CellRun> runs;
    // Most keys of a paste change nothing: one comparison, no search for
    // moved rows.
    if (shown_valid && wanted != shown) {
      // A viewer's line: the terminal moves the rows, only the new ones go
      // out.
      const std::optional<RowShift> shift =
          writer.CanScroll() ? FindRowShift(shown, wanted, Screen::kWidth)
                             : std::nullopt;
      if (shift) {
        writer.Scroll(*shift, out);
        ShiftRows(shown, wanted, Screen::kWidth, *shift);
      }
      runs = ChangedRuns(shown, wanted, Screen::kWidth);
    } else if (!shown_valid) {
      writer.Clear(out);  // also what lies beyond 80x25 on a larger terminal
      runs = AllRuns(wanted, Screen::kWidth);
    }
    // The cursor's row last: the colours left in force are those of the
    // field where typing goes on, so the next key needs no colour change.
    if (cursor_visible)
      runs = CursorRowLast(std::move(runs), cursor_y - 1);
    writer.Write(runs, wanted, out);
    shown = wanted;
    shown_valid = true;
    writer.PlaceCursor(cursor_y - 1, cursor_x - 1, cursor_visible, out);
  }
  WriteOut(out);
}

void TerminalBackend::State::Redraw() {
  shown_valid = false;
  writer.Forget();
  Flush();
}

// A new size or a return from Ctrl+Z: the screen goes out again whole.
void TerminalBackend::State::FollowSignals() {
  char drained[64];
  while (read(g_wake_read, drained, sizeof drained) > 0) {
  }
  bool redraw = false;
  if (g_continued) {
    g_continued = 0;
    redraw = true;
  }
  if (g_resized) {
    g_resized = 0;
    redraw = ReadSize() || redraw;
  }
  if (redraw)
    Redraw();
}

// Moves what the terminal holds into the decoder without waiting, so that
// a long paste never fills the terminal's input queue: Ctrl+C, typed behind
// it, reaches the terminal (and its signal the program) at once.
// False when the input has ended or failed (NextKey finds out what the
// terminal has to say).
bool TerminalBackend::State::TakeInput() {
  for (;;) {
    pollfd in = {STDIN_FILENO, POLLIN, 0};
    if (poll(&in, 1, 0) <= 0)
      return true;
    if ((in.revents & POLLIN) == 0)
      return false;
    char bytes[4096];
    const ssize_t got = read(STDIN_FILENO, bytes, sizeof bytes);
    if (got < 0 && (errno == EINTR || errno == EAGAIN))
      return true;
    if (got <= 0)
      return false;
    if (TooSmall())
      continue;  // typed blind: never taken
    decoder.Feed(std::string_view(bytes, static_cast<std::size_t>(got)),
                 NowMs());
  }
}

bool TerminalBackend::State::KeysWaiting() {
  TakeInput();
  return decoder.HasInput();
}

TerminalBackend::TerminalBackend() {
  if (g_in_use)
    throw TerminalSetupError("The terminal is already in use.");
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO))
    throw TerminalSetupError(
        "The program must be run in a terminal (its input and output are "
        "not a terminal).");
  SetUpLocale();
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0')
    throw TerminalSetupError(
        "TERM is not set; set it to the terminal's type (for example "
        "xterm-256color).");
  // A terminal that cannot place the cursor or show colours would run the
  // program blind: refused before anything is written to it.
  const std::string refusal = RefusalOf(term, ProbeTerminal(term));
  if (!refusal.empty())
    throw TerminalSetupError(refusal);
  std::optional<Terminfo> terminfo = Terminfo::Load(term);
  if (!terminfo)
    throw TerminalSetupError(RefusalOf(term, TerminalAbilities{}));
  if (tcgetattr(STDIN_FILENO, &g_saved_modes) != 0)
    throw TerminalSetupError(
        "The terminal's modes cannot be read; the program must be run in a "
        "terminal.");
  state_ = std::make_unique<State>(std::move(*terminfo));
  State& s = *state_;
  for (const auto& [sequence, key] : s.terminfo.keys)
    s.decoder.Define(sequence, key);

  if (g_wake_read < 0) {
    int fds[2];
    if (pipe(fds) == 0) {
      for (int fd : fds) {
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
        fcntl(fd, F_SETFD, FD_CLOEXEC);
      }
      g_wake_read = fds[0];
      g_wake_write = fds[1];
    }
  }

  // Keys one by one without echo; Ctrl+C still interrupts, and the handler
  // gives the terminal back.
  g_program_modes = g_saved_modes;
  g_program_modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL);
  g_program_modes.c_lflag |= ISIG;
  g_program_modes.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR);
  g_program_modes.c_cc[VMIN] = 1;
  g_program_modes.c_cc[VTIME] = 0;
  g_enter.Set(s.terminfo.enter_screen + s.terminfo.keypad_on);

  s.ReadSize();  // also stores the way back
  g_in_use = true;
  g_active = 1;
  static bool at_exit_registered = false;
  if (!at_exit_registered) {
    // Code that calls exit() skips destructors.
    std::atexit(RestoreTerminal);
    at_exit_registered = true;
  }
  for (int sig : kFatalSignals)
    InstallHandler(sig, OnFatalSignal, true);
  InstallHandler(SIGWINCH, OnResize, false);
  InstallHandler(SIGTSTP, OnSuspend, false);
  tcsetattr(STDIN_FILENO, TCSADRAIN, &g_program_modes);
  WriteOut(std::string_view(g_enter.data(), g_enter.size()));
  if (s.TooSmall())
    s.AskToGrow();
}

TerminalBackend::~TerminalBackend() {
  RestoreTerminal();
  std::signal(SIGWINCH, SIG_DFL);
  std::signal(SIGTSTP, SIG_DFL);
  g_in_use = false;
}

void TerminalBackend::Present(const Screen& screen) {
  State& s = *state_;
  for (int y = 1; y <= Screen::kHeight; ++y)
    for (int x = 1; x <= Screen::kWidth; ++x)
      s.wanted[static_cast<std::size_t>((y - 1) * Screen::kWidth + x - 1)] =
          screen.At(x, y);
  s.cursor_x = screen.CursorColumn();
  s.cursor_y = screen.CursorRow();
  s.cursor_visible = screen.cursor_visible();
  s.Flush();
}

KeyPress TerminalBackend::NextKey() {
  State& s = *state_;
  int failures = 0;
  for (;;) {
    const long long now = NowMs();
    while (const std::optional<KeyPress> key = s.decoder.Next(now)) {
      // The user cannot see what a key would act on.
      if (!s.TooSmall())
        return *key;
    }
    if (!s.decoder.HasInput())
      s.rang_ahead = false;
    const std::optional<long long> deadline = s.decoder.Deadline();
    const int timeout =
        deadline ? static_cast<int>(std::max(0LL, *deadline - now)) : -1;
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {g_wake_read, POLLIN, 0}};
    const int ready = poll(fds, g_wake_read >= 0 ? 2 : 1, timeout);
    if (ready < 0 && errno != EINTR)
      throw TerminalSetupError("The terminal cannot be read.");
    s.FollowSignals();
    if (ready <= 0 || fds[0].revents == 0)
      continue;
    char bytes[256];
    const ssize_t got = read(STDIN_FILENO, bytes, sizeof bytes);
    if (got > 0) {
      failures = 0;
      s.decoder.Feed(std::string_view(bytes, static_cast<std::size_t>(got)),
                     NowMs());
      continue;
    }
    if (got < 0 && (errno == EINTR || errno == EAGAIN))
      continue;
    // Input keeps failing: the terminal is gone (end of file, hang-up
    // ignored).
    if (++failures > 100)
      throw TerminalSetupError("The terminal has gone: no more input.");
    SleepMs(10);
  }
}

void TerminalBackend::Tone(int hz, int ms) {
  (void)hz;
  State& s = *state_;
  // Keys already waiting are answered at once: one bell for all of them and
  // no tone's length each, so Esc behind a paste acts at once.
  const bool keys_waiting = s.KeysWaiting();
  if (keys_waiting && s.rang_ahead)
    return;
  const std::string& bell =
      s.terminfo.ring.empty() ? std::string("\a") : s.terminfo.ring;
  WriteOut(bell);
  if (keys_waiting) {
    s.rang_ahead = true;
    return;
  }
  Pause(ms);
}

bool TerminalBackend::KeysWaiting() {
  return state_->KeysWaiting();
}

void TerminalBackend::Pause(int ms) {
  State& s = *state_;
  bool input_open = true;
  const long long end = NowMs() + ms;
  for (;;) {
    const long long left = end - NowMs();
    if (left <= 0)
      break;
    constexpr long long kSliceMs = 50;
    // poll passes over an entry of fd -1.
    pollfd fds[2] = {{g_wake_read, POLLIN, 0},
                     {input_open ? STDIN_FILENO : -1, POLLIN, 0}};
    poll(fds, 2, static_cast<int>(std::min(left, kSliceMs)));
    s.FollowSignals();
    // Keys typed meanwhile wait in the decoder, not in the terminal's
    // queue; those typed while the notice shows were typed blind and are
    // dropped.
    if (input_open)
      input_open = s.TakeInput();
    if (s.TooSmall())
      tcflush(STDIN_FILENO, TCIFLUSH);
  }
}

void RestoreTerminal() {
  if (g_active) {
    g_active = 0;
    WriteQuietly(g_leave);
    tcsetattr(STDIN_FILENO, TCSADRAIN, &g_saved_modes);
  }
}

}  // namespace matgame
