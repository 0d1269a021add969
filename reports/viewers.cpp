#include "reports/viewers.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "data/game_matrix.h"
#include "kit/keys.h"
#include "kit/screen.h"
#include "rt/cp866.h"
#include "rt/program_files.h"
#include "ui/palette.h"
#include "ui/screen_layout.h"

namespace matgame {

namespace {

constexpr std::string_view kShortTitle =
    "П Р О С М О Т Р   Р Е З У Л Ь Т А Т О В "_cp;
constexpr std::string_view kLongTitle =
    "П Р О С М О Т Р   Р Е З У Л Ь Т А Т О В.           Ф А Й Л  :"_cp;
constexpr std::string_view kTextStatus =
    "Перемещение по экрану : вверх <↑>  вниз <↓>                    Выход Esc.."_cp;
constexpr std::string_view kWideStatus =
    "Перемещение по экрану : вверх <↑> вниз <↓> влево <←> вправо <→>      Выход Esc"_cp;

// A line of the text viewers is cut to the window so one line is one row.
constexpr std::size_t kWindowColumns = 78;
// The row below the 18 shown, through which the window scrolls.
constexpr int kScrollRow = LineStore::kWindowRows + 1;
constexpr int kStepMs = 20;

void ShowStatus(Console& console, std::string_view text) {
  ShowStatusLine(console, kStatusBackground, kStatusColor, text);
}

// Where the position is shown: a row of a frame (the title bar's lower one,
// or the work area's upper one in the wide viewer) and that frame's
// attribute. The text ends two columns before the frame's right corner.
struct PositionPlace {
  int row;
  std::uint8_t attr;
};
constexpr PositionPlace kTitleFramePlace = {3, kTitleBarFrameAttr};
constexpr PositionPlace kWorkFramePlace = {4, kWorkAreaAttr};
// The frame columns the position may cover, redrawn before each showing.
constexpr int kPositionFirstColumn = 40;
constexpr int kPositionLastColumn = 78;

// The position in a store and the key loop over it. `slice` is set only in
// the wide viewer.
class Pager {
 public:
  Pager(Console& console,
        const LineStore& store,
        ColumnSlice* slice,
        PositionPlace place)
      : console_(console),
        screen_(console.screen()),
        store_(store),
        slice_(slice),
        place_(place) {}

  // Rows 1 to 18 from the first entry, the cursor on row 18.
  void ShowFirstPage() {
    top_ = 1;
    ShowPage();
    cursor_row_ = kRows;
    current_ = kRows;
    PlaceCursor();
  }

  // The window from entry `line` (as far down as the last screenful
  // allows), the cursor on that line.
  void ShowPageAt(int line) {
    line = std::clamp(line, 1, store_.size());
    top_ = std::min(line, LastTop());
    ShowPage();
    current_ = line;
    cursor_row_ = line - top_ + 1;
    PlaceCursor();
  }

  // Until Esc.
  void Run() {
    for (;;) {
      // An extended key comes as 0 and then its scan code: the 0 matches
      // nothing, the scan code is taken as the key. The paging keys count
      // only as extended keys, so no letter pages.
      const int ch = console_.ReadKey();
      if (ch == 0) {
        const int scan = console_.ReadKey();
        if (scan == kScanMouse) {
          Wheel(console_.last_mouse());
          continue;
        }
        if (!Page(scan) && !Act(scan))
          return;
      } else if (!Act(ch)) {
        return;
      }
    }
  }

 private:
  static constexpr int kRows = LineStore::kWindowRows;
  // A screenful less one line: the last line seen stays in sight.
  static constexpr int kPageStep = kRows - 1;

  // The keys of a plain viewer; false on Esc.
  bool Act(int code) {
    switch (code) {
      case kScanUp:
        Up();
        break;
      case kScanDown:
        Down();
        break;
      case kScanLeft:
        if (slice_ != nullptr)
          ChangeColumns(slice_->MoveLeft());
        break;
      case kScanRight:
        if (slice_ != nullptr)
          ChangeColumns(slice_->MoveRight());
        break;
      case kKeyEsc:
        return false;
      default:
        break;
    }
    return true;
  }

  // The paging keys; false for any other scan code.
  bool Page(int scan) {
    switch (scan) {
      case kScanPgUp:
        MoveTop(top_ - kPageStep, cursor_row_);
        return true;
      case kScanPgDn:
        MoveTop(top_ + kPageStep, cursor_row_);
        return true;
      case kScanHome:
      case kScanCtrlHome:
        MoveTop(1, 1);
        return true;
      case kScanEnd:
      case kScanCtrlEnd:
        MoveTop(LastTop(), kRows);
        return true;
      case kScanCtrlLeft:
        if (slice_ != nullptr)
          ChangeColumns(slice_->ShiftLeft());
        return slice_ != nullptr;
      case kScanCtrlRight:
        if (slice_ != nullptr)
          ChangeColumns(slice_->ShiftRight());
        return slice_ != nullptr;
      default:
        return false;
    }
  }

  std::string RowText(int index) const {
    const std::string line = store_.Entry(index);
    if (slice_ != nullptr)
      return std::string(slice_->Of(line));
    return line.substr(0, std::min(line.size(), kWindowColumns));
  }

  void ShowRow(int row, int index) { screen_.WriteAt(1, row, RowText(index)); }

  void ShowPage() {
    for (int row = 1; row <= kRows; ++row)
      ShowRow(row, top_ + row - 1);
  }

  // The window's top line when its bottom row shows the last entry.
  int LastTop() const { return std::max(1, store_.size() - kRows + 1); }

  // "40-57/238": the lines on the screen and the lines of the file; the
  // wide viewer adds the columns shown and the longest line's.
  std::string PositionText() const {
    const int count = store_.count();
    const int first = count == 0 ? 0 : top_;
    const int last = std::min(top_ + kRows - 1, count);
    std::string text = " " + std::to_string(first) + "-" +
                       std::to_string(last) + "/" + std::to_string(count) + " ";
    if (slice_ != nullptr)
      text += std::string(" столбцы "_cp) +
              std::to_string(slice_->first_column()) + "-" +
              std::to_string(slice_->last_column()) + std::string(" из "_cp) +
              std::to_string(slice_->width()) + " ";
    return text;
  }

  void ShowPosition() {
    const int span = kPositionLastColumn - kPositionFirstColumn + 1;
    std::string text = PositionText();
    if (static_cast<int>(text.size()) > span)
      text.erase(0, text.size() - static_cast<std::size_t>(span));
    std::string row(static_cast<std::size_t>(span) - text.size(),
                    static_cast<char>(kSystemFrame.horizontal));
    screen_.PutText(kPositionFirstColumn, place_.row, row + text, place_.attr);
  }

  void PlaceCursor() {
    ShowPosition();
    screen_.GoToXY(1, cursor_row_);
  }

  void Beep() { console_.Tone(kToneHz, kStepMs); }

  void Up() {
    if (cursor_row_ > 1) {
      --cursor_row_;
      --current_;
      PlaceCursor();
    } else if (current_ > 1) {
      screen_.ClearWindow();
      --top_;
      ShowPage();
      --current_;
      PlaceCursor();
      console_.StepDelay(kStepMs);
    } else {
      Beep();
    }
  }

  void Down() {
    if (cursor_row_ < kRows) {
      ++cursor_row_;
      ++current_;
      PlaceCursor();
    } else if (current_ < store_.count()) {
      ++current_;
      // A line end on the bottom row scrolls the window up by one row; the
      // new line then goes on row 18 (a line as wide as the window, written
      // on the bottom row, would scroll twice).
      screen_.GoToXY(1, kScrollRow);
      screen_.WriteLine();
      ShowRow(kRows, current_);
      ++top_;
      PlaceCursor();
      console_.StepDelay(kStepMs);
    } else {
      Beep();
    }
  }

  // The window from line `top` (kept between the first and the last
  // screenful) with the cursor on `row`; a beep when nothing would change.
  void MoveTop(int top, int row) {
    top = std::clamp(top, 1, LastTop());
    if (top == top_ && row == cursor_row_) {
      Beep();
      return;
    }
    cursor_row_ = row;
    current_ = top + row - 1;
    if (top != top_) {
      top_ = top;
      screen_.ClearWindow();
      ShowPage();
    }
    PlaceCursor();
  }

  // The wheel moves the text by 3 lines, the cursor staying on its row; at
  // the first or last screenful it does nothing (a wheel turns on).
  void Wheel(const KeyPress& mouse) {
    constexpr int kWheelLines = 3;
    int step = 0;
    if (mouse.button == kMouseWheelUp)
      step = -kWheelLines;
    else if (mouse.button == kMouseWheelDown)
      step = kWheelLines;
    const int top = std::clamp(top_ + step, 1, LastTop());
    if (top == top_)
      return;
    top_ = top;
    current_ = top_ + cursor_row_ - 1;
    screen_.ClearWindow();
    ShowPage();
    PlaceCursor();
  }

  void ChangeColumns(bool moved) {
    if (!moved) {
      Beep();
      return;
    }
    screen_.ClearWindow();
    ShowPage();
    PlaceCursor();
  }

  Console& console_;
  Screen& screen_;
  const LineStore& store_;
  ColumnSlice* slice_;
  PositionPlace place_;
  int top_ = 1;
  int cursor_row_ = kRows;
  int current_ = kRows;
};

// The first line that holds the first of `anchors` found in the text, or 0.
int LineOf(const LineStore& store,
           const std::vector<std::string_view>& anchors) {
  for (std::string_view anchor : anchors) {
    for (int i = 1; i <= store.count(); ++i)
      if (store.Entry(i).find(anchor) != std::string::npos)
        return i;
  }
  return 0;
}

// Opening from the open on (step 2 onwards), from the line of `anchors`;
// false when the file did not open, after the report.
bool ShowTextFile(Console& console,
                  std::string_view name,
                  const std::vector<std::string_view>& anchors = {}) {
  std::optional<TextReader> reader = OpenProgramText(name);
  if (!reader) {
    ReportMissingFile(console);
    return false;
  }
  ShowTitle(console, 4, kLongTitle, name);
  ShowStatus(console, kTextStatus);
  ClearWorkArea(console);
  const LineStore store = LineStore::Read(*reader);
  reader.reset();  // closed before the user reads it
  Pager pager(console, store, nullptr, kTitleFramePlace);
  if (const int line = LineOf(store, anchors); line > 0)
    pager.ShowPageAt(line);
  else
    pager.ShowFirstPage();
  pager.Run();
  return true;
}

void ShowShortTitleScreen(Console& console) {
  console.screen().ClearWindow();
  ShowTitle(console, 4, kShortTitle);
  ShowStatus(console, kTextStatus);
  ClearWorkArea(console);
}

}  // namespace

LineStore LineStore::Read(TextReader& reader,
                          std::size_t pad_to,
                          std::size_t line_limit) {
  LineStore store;
  store.pad_to_ = pad_to;
  std::string line;
  std::size_t longest = 0;
  while (!reader.AtEnd()) {
    reader.ReadLine(line, line_limit);
    longest = std::max(longest, line.size());
    store.text_ += line;
    // The text is at most a text file's limit, far below 2^32.
    store.ends_.push_back(static_cast<std::uint32_t>(store.text_.size()));
  }
  store.count_ = static_cast<int>(store.ends_.size());
  // A filler is one blank at least.
  store.longest_ = std::max({longest, pad_to, std::size_t{1}});
  return store;
}

std::string LineStore::Entry(int index) const {
  if (index < 1 || index > size())
    throw std::out_of_range("LineStore::Entry");
  std::string entry;
  if (index <= count_) {
    const std::size_t i = static_cast<std::size_t>(index - 1);
    const std::size_t begin = i == 0 ? 0 : ends_[i - 1];
    entry.assign(text_, begin, ends_[i] - begin);
  } else {
    entry = " ";
  }
  if (entry.size() < pad_to_)
    entry.resize(pad_to_, ' ');
  return entry;
}

bool ColumnSlice::MoveLeft() {
  if (first_cell_ == 0)
    return false;
  first_cell_ -= std::min(first_cell_, kBandCells);
  return true;
}

bool ColumnSlice::MoveRight() {
  if (first_cell_ >= LastBandFirst())
    return false;
  first_cell_ = std::min(first_cell_ + kBandCells, LastBandFirst());
  return true;
}

bool ColumnSlice::ShiftLeft() {
  if (first_cell_ == 0)
    return false;
  --first_cell_;
  return true;
}

bool ColumnSlice::ShiftRight() {
  if (first_cell_ >= LastBandFirst())
    return false;
  ++first_cell_;
  return true;
}

std::string ColumnSlice::Of(std::string_view line) const {
  std::string shown(line.substr(0, std::min(line.size(), kFixedColumns)));
  const std::size_t from = CellStart(first_cell_);
  if (from < line.size())
    shown += line.substr(from, kBandCells * kCellWidth);
  return shown;
}

void ViewTextFile(Console& console, std::string_view name) {
  ViewTextFileAt(console, name, {});
}

void ViewTextFileAt(Console& console,
                    std::string_view name,
                    const std::vector<std::string_view>& anchors) {
  ShowShortTitleScreen(console);
  ShowTextFile(console, name, anchors);
  LeaveToMenu(console);
}

void ViewWideTextFile(Console& console, std::string_view name) {
  // No clearing of the whole screen first: with no title bar of its own,
  // this viewer leaves rows 1-3 as the main menu drew them.
  ShowStatus(console, kWideStatus);
  ClearWorkArea(console);
  std::optional<TextReader> reader = OpenProgramText(name);
  if (!reader) {
    ReportMissingFile(console);
    LeaveToMenu(console);
    return;
  }
  ShowStatus(console, kWideStatus);
  ClearWorkArea(console);
  const LineStore store = LineStore::Read(*reader, 0, ColumnSlice::kLineLimit);
  reader.reset();
  ColumnSlice slice(store.longest());
  Pager pager(console, store, &slice, kWorkFramePlace);
  pager.ShowFirstPage();
  pager.Run();
  LeaveToMenu(console);
}

void ViewIterativeResults(Console& console) {
  for (;;) {
    ShowShortTitleScreen(console);
    const IterResultsChoice choice = ChooseIterResults(console);
    if (choice == IterResultsChoice::kByCount) {
      ShowTextFile(console, kIterationsResultFile);
    } else if (choice == IterResultsChoice::kByAccuracy) {
      ShowTextFile(console, kAccuracyResultFile);
    } else {
      break;  // kLeave
    }
  }
  LeaveToMenu(console);
}

}  // namespace matgame
