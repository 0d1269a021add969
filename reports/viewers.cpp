#include "reports/viewers.h"

#include <algorithm>
#include <optional>

#include "kit/keys.h"
#include "kit/screen.h"
#include "rt/cp866.h"
#include "rt/program_files.h"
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
  ShowStatusLine(console, 15, 4, text);
}

// The position in a store and the key loop over it. `slice` is set only in
// the wide viewer.
class Pager {
 public:
  Pager(Console& console, const LineStore& store, ColumnSlice* slice)
      : console_(console),
        screen_(console.screen()),
        store_(store),
        slice_(slice) {}

  // Rows 1 to 18 from the first entry, the cursor on row 18.
  void ShowFirstPage() {
    top_ = 1;
    ShowPage();
    cursor_row_ = LineStore::kWindowRows;
    current_ = LineStore::kWindowRows;
    PlaceCursor();
  }

  // Until Esc.
  void Run() {
    for (;;) {
      // An extended key comes as 0 and then its scan code: the 0 matches
      // nothing, the scan code is taken as the key.
      switch (console_.ReadKey()) {
        case kScanUp:
          Up();
          break;
        case kScanDown:
          Down();
          break;
        case kScanLeft:
          if (slice_ != nullptr)
            ChangeBand(slice_->MoveLeft());
          break;
        case kScanRight:
          if (slice_ != nullptr)
            ChangeBand(slice_->MoveRight());
          break;
        case kKeyEsc:
          return;
        default:
          break;
      }
    }
  }

 private:
  std::string_view RowText(int index) const {
    std::string_view line = store_.Entry(index);
    if (slice_ != nullptr)
      return slice_->Of(line);
    return line.substr(0, std::min(line.size(), kWindowColumns));
  }

  void ShowRow(int row, int index) { screen_.WriteAt(1, row, RowText(index)); }

  void ShowPage() {
    for (int row = 1; row <= LineStore::kWindowRows; ++row)
      ShowRow(row, top_ + row - 1);
  }

  void PlaceCursor() { screen_.GoToXY(1, cursor_row_); }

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
      console_.Delay(kStepMs);
    } else {
      Beep();
    }
  }

  void Down() {
    if (cursor_row_ < LineStore::kWindowRows) {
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
      ShowRow(LineStore::kWindowRows, current_);
      ++top_;
      PlaceCursor();
      console_.Delay(kStepMs);
    } else {
      Beep();
    }
  }

  void ChangeBand(bool moved) {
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
  int top_ = 1;
  int cursor_row_ = LineStore::kWindowRows;
  int current_ = LineStore::kWindowRows;
};

// Opening from the open on (step 2 onwards); false when the file did not
// open, after the report.
bool ShowTextFile(Console& console, std::string_view name) {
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
  Pager pager(console, store, nullptr);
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

LineStore LineStore::Read(TextReader& reader, std::size_t pad_to) {
  LineStore store;
  std::string line;
  while (!reader.AtEnd()) {
    reader.ReadLine(line, kLineLimit);
    if (line.size() < pad_to)
      line.resize(pad_to, ' ');
    store.entries_.push_back(line);
  }
  store.count_ = static_cast<int>(store.entries_.size());
  const std::string filler(std::max<std::size_t>(pad_to, 1), ' ');
  while (store.size() < kWindowRows)
    store.entries_.push_back(filler);
  return store;
}

const std::string& LineStore::Entry(int index) const {
  return entries_.at(static_cast<std::size_t>(index - 1));
}

bool ColumnSlice::MoveLeft() {
  if (band_ <= 1)
    return false;
  --band_;
  return true;
}

bool ColumnSlice::MoveRight() {
  if (band_ >= kBands)
    return false;
  ++band_;
  return true;
}

std::string_view ColumnSlice::Of(std::string_view line) const {
  const std::size_t first = static_cast<std::size_t>(band_ - 1) * kBandWidth;
  if (first >= line.size())
    return {};
  return line.substr(first, kBandWidth);
}

void ViewTextFile(Console& console, std::string_view name) {
  ShowShortTitleScreen(console);
  ShowTextFile(console, name);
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
  const LineStore store = LineStore::Read(*reader, ColumnSlice::kWidth);
  reader.reset();
  ColumnSlice slice;
  Pager pager(console, store, &slice);
  pager.ShowFirstPage();
  pager.Run();
  LeaveToMenu(console);
}

void ViewIterativeResults(Console& console, std::string_view name) {
  std::string file(name);
  for (;;) {
    ShowShortTitleScreen(console);
    const MenuKey choice = ChooseIterResults(console);
    if (choice == 1) {
      file = "iter.txt";
    } else if (choice == 2) {
      file = "iter_toc.txt";
    } else {
      break;
    }
    ShowTextFile(console, file);
  }
  LeaveToMenu(console);
}

}  // namespace matgame
