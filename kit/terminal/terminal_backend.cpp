#include "kit/terminal/terminal_backend.h"

#include <langinfo.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "kit/terminal/terminfo.h"
#include "rt/cp866.h"
#include "rt/text_file.h"

// Last: curses defines macros (OK, ERR, move, clear...) that must not reach
// the headers above.
#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <curses.h>

namespace matgame {

namespace {

// Short enough that Esc feels immediate, long enough for a sequence sent
// over a slow link to arrive whole.
constexpr int kEscDelayMs = 25;

constexpr int kCells = Screen::kWidth * Screen::kHeight;

// DOS colour numbers to ANSI: blue/red and cyan/brown trade places.
constexpr std::array<short, 8> kAnsiOfDos = {0, 4, 2, 6, 1, 5, 3, 7};

// The terminal is taken over: RestoreTerminal has work to do.
volatile std::sig_atomic_t g_active = 0;
SCREEN* g_screen = nullptr;

constexpr std::array<int, 5> kFatalSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT,
                                              SIGABRT};

extern "C" void OnFatalSignal(int sig) {
  // endwin is not async-signal-safe, but the process is about to die and a
  // terminal left in raw mode is worse.
  RestoreTerminal();
  RemovePendingTemporary();
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

void InstallSignalHandlers() {
  for (int sig : kFatalSignals) {
    struct sigaction old {};
    sigaction(sig, nullptr, &old);
    // A signal the parent chose to ignore (nohup) stays ignored.
    if (old.sa_handler == SIG_IGN)
      continue;
    struct sigaction act {};
    act.sa_handler = OnFatalSignal;
    sigemptyset(&act.sa_mask);
    act.sa_flags = static_cast<int>(SA_RESETHAND);
    sigaction(sig, &act, nullptr);
  }
}

bool CodesetIsUtf8() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr && (std::strcmp(codeset, "UTF-8") == 0 ||
                                std::strcmp(codeset, "utf8") == 0);
}

// ncursesw drops every non-ASCII cell and key without a UTF-8 LC_CTYPE.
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

struct Look {
  attr_t attrs = A_NORMAL;
  short pair = 0;
};

}  // namespace

struct TerminalBackend::State {
  enum class Colors { kEight, kSixteen };
  Colors colors = Colors::kEight;
  std::array<std::optional<Look>, 256> looks;
  // Pairs of the 8-colour mode, made in order of first use.
  std::array<short, 64> pair_of_8{};
  short next_pair = 1;

  // What the program last asked to show, and what the terminal shows now.
  std::vector<Cell> wanted = std::vector<Cell>(kCells);
  std::vector<Cell> shown = std::vector<Cell>(kCells);
  bool shown_valid = false;
  int cursor_x = 1;
  int cursor_y = 1;
  bool cursor_visible = true;
  int shown_cursor_visibility = -1;

  Look LookOf(std::uint8_t attr);
  Look Compute(std::uint8_t attr);
  bool TooSmall() const {
    return LINES < Screen::kHeight || COLS < Screen::kWidth;
  }
  void AskToGrow();
  void ShowNotice();
  void Flush();
  void Redraw();
  void FollowResize();
};

Look TerminalBackend::State::LookOf(std::uint8_t attr) {
  auto& slot = looks[attr];
  if (!slot)
    slot = Compute(attr);
  return *slot;
}

Look TerminalBackend::State::Compute(std::uint8_t attr) {
  // The blink bit shows as a plain background.
  const int fg = attr & 0x0F;
  const int bg = (attr >> 4) & 0x07;
  Look look;
  switch (colors) {
    case Colors::kSixteen: {
      look.pair = static_cast<short>(1 + bg * 16 + fg);
      const short ansi_fg = static_cast<short>(
          kAnsiOfDos[static_cast<std::size_t>(fg & 7)] + (fg >= 8 ? 8 : 0));
      init_pair(look.pair, ansi_fg, kAnsiOfDos[static_cast<std::size_t>(bg)]);
      break;
    }
    case Colors::kEight: {
      if (fg >= 8)
        look.attrs |= A_BOLD;
      short& pair = pair_of_8[static_cast<std::size_t>(bg * 8 + (fg & 7))];
      if (pair == 0 && next_pair < COLOR_PAIRS) {
        pair = next_pair++;
        init_pair(pair, kAnsiOfDos[static_cast<std::size_t>(fg & 7)],
                  kAnsiOfDos[static_cast<std::size_t>(bg)]);
      }
      look.pair = pair;  // pairs run out: default colours
      break;
    }
  }
  return look;
}

// Once, at start: xterm, VTE terminals and others honour the request, the
// rest ignore it. A larger side is kept as it is.
void TerminalBackend::State::AskToGrow() {
  const int rows = std::max(LINES, Screen::kHeight);
  const int cols = std::max(COLS, Screen::kWidth);
  const std::string request =
      "\033[8;" + std::to_string(rows) + ";" + std::to_string(cols) + "t";
  std::fflush(stdout);
  if (write(STDOUT_FILENO, request.data(), request.size()) < 0)
    return;
  constexpr int kWaitMs = 500;
  constexpr int kStepMs = 20;
  for (int waited = 0; waited < kWaitMs; waited += kStepMs) {
    SleepMs(kStepMs);
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 &&
        size.ws_row >= Screen::kHeight && size.ws_col >= Screen::kWidth) {
      resizeterm(size.ws_row, size.ws_col);
      return;
    }
  }
}

void TerminalBackend::State::ShowNotice() {
  erase();
  const std::wstring size =
      L"(" + std::to_wstring(COLS) + L"x" + std::to_wstring(LINES) + L")";
  const std::wstring lines[] = {
      L"Enlarge the window to 80x25 or press Ctrl+C to quit.",
      L"Увеличьте окно до 80x25 или нажмите Ctrl+C для выхода.",
      size,
  };
  int row = 0;
  for (const std::wstring& line : lines) {
    if (row >= LINES)
      break;
    mvaddnwstr(row++, 0, line.c_str(), COLS);
  }
  move(0, 0);
  refresh();
  shown_valid = false;
}

void TerminalBackend::State::Flush() {
  if (TooSmall()) {
    ShowNotice();
    return;
  }
  if (!shown_valid)
    erase();  // also what lies beyond 80x25 on a larger terminal
  for (int y = 0; y < Screen::kHeight; ++y) {
    for (int x = 0; x < Screen::kWidth; ++x) {
      const std::size_t i = static_cast<std::size_t>(y * Screen::kWidth + x);
      const Cell& cell = wanted[i];
      if (shown_valid && shown[i] == cell)
        continue;
      const Look look = LookOf(cell.attr);
      wchar_t text[2] = {static_cast<wchar_t>(Cp866ToUnicode(cell.ch)), 0};
      cchar_t cc;
      setcchar(&cc, text, look.attrs, look.pair, nullptr);
      // The bottom-right cell is drawn but reports ERR (the cursor cannot
      // move past it): nothing to handle.
      mvadd_wch(y, x, &cc);
      shown[i] = cell;
    }
  }
  shown_valid = true;
  const int visibility = cursor_visible ? 1 : 0;
  if (visibility != shown_cursor_visibility) {
    curs_set(visibility);  // ERR where the terminal cannot: harmless
    shown_cursor_visibility = visibility;
  }
  move(cursor_y - 1, cursor_x - 1);
  refresh();
}

void TerminalBackend::State::Redraw() {
  // The whole screen goes out again at the new size.
  clearok(curscr, TRUE);
  shown_valid = false;
  Flush();
}

// ncurses learns of a new size only while reading keys; a pause (the
// splash) asks the terminal itself.
void TerminalBackend::State::FollowResize() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 ||
      size.ws_col == 0)
    return;
  if (size.ws_row == LINES && size.ws_col == COLS)
    return;
  resizeterm(size.ws_row, size.ws_col);
  Redraw();
}

namespace {

// Codes of our own for keys that terminfo names only as extended
// capabilities: far past KEY_MAX, where ncurses numbers those it finds.
constexpr int kKeyCtrlLeft = KEY_MAX + 1001;
constexpr int kKeyCtrlRight = KEY_MAX + 1002;
constexpr int kKeyCtrlHome = KEY_MAX + 1003;
constexpr int kKeyCtrlEnd = KEY_MAX + 1004;

// The sequences terminals send for these keys disagree with their terminfo
// entries often enough (xterm's inside tmux, rxvt, the Linux console) that
// ncurses is taught all the usual ones.
void DefineKeyVariants() {
  struct Variant {
    const char* seq;
    int code;
  };
  static constexpr Variant kVariants[] = {
      {"\033[1~", KEY_HOME},  {"\033[7~", KEY_HOME},  {"\033[H", KEY_HOME},
      {"\033OH", KEY_HOME},   {"\033[4~", KEY_END},   {"\033[8~", KEY_END},
      {"\033[F", KEY_END},    {"\033OF", KEY_END},    {"\033[2~", KEY_IC},
      {"\033[3~", KEY_DC},    {"\033[5~", KEY_PPAGE}, {"\033[6~", KEY_NPAGE},
      {"\033[A", KEY_UP},     {"\033[B", KEY_DOWN},   {"\033[C", KEY_RIGHT},
      {"\033[D", KEY_LEFT},   {"\033OA", KEY_UP},     {"\033OB", KEY_DOWN},
      {"\033OC", KEY_RIGHT},  {"\033OD", KEY_LEFT},   {"\033OP", KEY_F(1)},
      {"\033OQ", KEY_F(2)},   {"\033OR", KEY_F(3)},   {"\033OS", KEY_F(4)},
      {"\033[11~", KEY_F(1)}, {"\033[12~", KEY_F(2)}, {"\033[13~", KEY_F(3)},
      {"\033[14~", KEY_F(4)}, {"\033[[A", KEY_F(1)},  {"\033[[B", KEY_F(2)},
      {"\033[[C", KEY_F(3)},  {"\033[[D", KEY_F(4)},  {"\033[[E", KEY_F(5)},
  };
  for (const Variant& v : kVariants)
    define_key(v.seq, v.code);
  // Ctrl with the cursor keys: xterm's modifier form and rxvt's. Terminfo
  // may bind them to codes of its own first; those bindings are dropped.
  static constexpr Variant kCtrlVariants[] = {
      {"\033[1;5D", kKeyCtrlLeft}, {"\033[5D", kKeyCtrlLeft},
      {"\033Od", kKeyCtrlLeft},    {"\033[1;5C", kKeyCtrlRight},
      {"\033[5C", kKeyCtrlRight},  {"\033Oc", kKeyCtrlRight},
      {"\033[1;5H", kKeyCtrlHome}, {"\033[7^", kKeyCtrlHome},
      {"\033[1;5F", kKeyCtrlEnd},  {"\033[8^", kKeyCtrlEnd},
  };
  for (const Variant& v : kCtrlVariants) {
    define_key(v.seq, 0);
    define_key(v.seq, v.code);
  }
}

// A key ncurses decoded (KEY_UP...), or nothing for keys a PC has no code
// for.
std::optional<KeyPress> MapFunctionKey(wint_t code) {
  if (code >= static_cast<wint_t>(KEY_F(1)) &&
      code <= static_cast<wint_t>(KEY_F(10)))
    return Extended(static_cast<std::uint8_t>(kScanF1 + (code - KEY_F(1))));
  switch (code) {
    case KEY_UP:
      return Extended(kScanUp);
    case KEY_DOWN:
      return Extended(kScanDown);
    case KEY_LEFT:
      return Extended(kScanLeft);
    case KEY_RIGHT:
      return Extended(kScanRight);
    case KEY_HOME:
    case KEY_A1:
      return Extended(kScanHome);
    case KEY_END:
    case KEY_C1:
      return Extended(kScanEnd);
    case KEY_PPAGE:
    case KEY_A3:
      return Extended(kScanPgUp);
    case KEY_NPAGE:
    case KEY_C3:
      return Extended(kScanPgDn);
    case KEY_IC:
      return Extended(kScanIns);
    case KEY_DC:
      return Extended(kScanDel);
    case kKeyCtrlLeft:
      return Extended(kScanCtrlLeft);
    case kKeyCtrlRight:
      return Extended(kScanCtrlRight);
    case kKeyCtrlHome:
      return Extended(kScanCtrlHome);
    case kKeyCtrlEnd:
      return Extended(kScanCtrlEnd);
    case KEY_ENTER:
      return Char(kKeyEnter);
    case KEY_BACKSPACE:
      return Char(kKeyBackspace);
    default:
      return std::nullopt;
  }
}

// A typed character, as its CP866 byte.
std::optional<KeyPress> MapCharacter(wint_t c) {
  switch (c) {
    case L'\n':
    case L'\r':
      return Char(kKeyEnter);
    case 127:
    case 8:
      return Char(kKeyBackspace);
    case 0:
      return std::nullopt;  // would read as an extended key
    default:
      break;
  }
  const int byte = UnicodeToCp866(static_cast<char32_t>(c));
  if (byte < 0)
    return std::nullopt;
  return Char(static_cast<std::uint8_t>(byte));
}

// A terminal sends Alt+key as Esc followed by the key; a PC keyboard gives
// an extended key with the key's scan code instead. Letters and digits only:
// for other keys the scan code depends on the layout.
std::optional<std::uint8_t> AltScanCode(wint_t c) {
  static constexpr std::string_view kRows[] = {"qwertyuiop", "asdfghjkl",
                                               "zxcvbnm"};
  static constexpr std::uint8_t kRowStart[] = {0x10, 0x1E, 0x2C};
  if (c >= L'A' && c <= L'Z')
    c = c - L'A' + L'a';
  for (std::size_t row = 0; row < std::size(kRows); ++row) {
    const std::size_t at = kRows[row].find(static_cast<char>(c));
    if (c < 128 && at != std::string_view::npos)
      return static_cast<std::uint8_t>(kRowStart[row] + at);
  }
  if (c >= L'1' && c <= L'9')
    return static_cast<std::uint8_t>(0x78 + (c - L'1'));
  if (c == L'0')
    return 0x81;
  return std::nullopt;
}

}  // namespace

TerminalBackend::TerminalBackend() : state_(std::make_unique<State>()) {
  if (g_screen != nullptr)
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
  SCREEN* screen = newterm(nullptr, stdout, stdin);
  if (screen == nullptr)
    throw TerminalSetupError(RefusalOf(term, TerminalAbilities{}));
  g_screen = screen;
  g_active = 1;
  static bool at_exit_registered = false;
  if (!at_exit_registered) {
    // Code that calls exit() skips destructors.
    std::atexit(RestoreTerminal);
    at_exit_registered = true;
  }
  InstallSignalHandlers();

  // cbreak, not raw: Ctrl+C still interrupts, and the handler restores.
  cbreak();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  set_escdelay(kEscDelayMs);
  DefineKeyVariants();

  if (!has_colors() || start_color() != OK) {
    RestoreTerminal();
    delscreen(g_screen);
    g_screen = nullptr;
    throw TerminalSetupError(std::string("The terminal type \"") + term +
                             "\" cannot set its colours; set TERM to the "
                             "terminal's type (for example xterm-256color).");
  }
  if (COLORS >= 16 && COLOR_PAIRS > 1 + 7 * 16 + 15)
    state_->colors = State::Colors::kSixteen;
  if (state_->TooSmall())
    state_->AskToGrow();
  clear();
  refresh();
}

TerminalBackend::~TerminalBackend() {
  RestoreTerminal();
  if (g_screen != nullptr) {
    delscreen(g_screen);
    g_screen = nullptr;
  }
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
    wint_t c = 0;
    errno = 0;
    const int got = get_wch(&c);
    if (got == ERR) {
      if (errno == EINTR)
        continue;
      // Input keeps failing: the terminal is gone (end of file, hang-up
      // ignored).
      if (++failures > 100)
        throw TerminalSetupError("The terminal has gone: no more input.");
      SleepMs(10);
      continue;
    }
    failures = 0;
    if (got == KEY_CODE_YES && c == static_cast<wint_t>(KEY_RESIZE)) {
      s.Redraw();
      continue;
    }
    // The user cannot see what a key would act on.
    if (s.TooSmall())
      continue;
    if (got == OK && c == kKeyEsc) {
      // Whatever came with the Esc is already waiting.
      nodelay(stdscr, TRUE);
      wint_t next = 0;
      const int more = get_wch(&next);
      nodelay(stdscr, FALSE);
      if (more == OK && next >= L' ' && next != 127) {
        if (const std::optional<std::uint8_t> scan = AltScanCode(next))
          return Extended(*scan);
        continue;  // an Alt key with no PC code
      }
      if (more == OK)
        unget_wch(static_cast<wchar_t>(next));
      else if (more == KEY_CODE_YES)
        ungetch(static_cast<int>(next));
      return Char(kKeyEsc);
    }
    const std::optional<KeyPress> key =
        got == KEY_CODE_YES ? MapFunctionKey(c) : MapCharacter(c);
    if (key)
      return *key;
  }
}

void TerminalBackend::Tone(int hz, int ms) {
  beep();
  Pause(ms);
}

void TerminalBackend::Pause(int ms) {
  // Reads nothing: keys typed meanwhile wait in the terminal's input buffer.
  constexpr int kSliceMs = 50;
  const auto end =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          end - std::chrono::steady_clock::now())
                          .count();
    if (left <= 0)
      break;
    SleepMs(static_cast<int>(std::min<long long>(left, kSliceMs)));
    state_->FollowResize();
    // Keys typed while the notice shows were typed blind: never taken.
    if (state_->TooSmall())
      flushinp();
  }
}

void RestoreTerminal() {
  if (g_active) {
    g_active = 0;
    endwin();
  }
}

}  // namespace matgame
