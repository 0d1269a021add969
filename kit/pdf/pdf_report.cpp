/*
 * Draws a report into a PDF held in a string: a title page, then sections of monospaced text and
 * figures on A4 pages. RenderReportPdf loads the libraries and both font faces, then passes one
 * PdfPages object through the title page and the sections, and Finish closes the PDF. The drawing
 * functions share its cairo context and its cursor y_, which runs down the page in points. Text
 * arrives in CP866, one byte a character, so a width is the byte count times the font's advance;
 * it becomes UTF-8 only when handed to cairo. The libraries must be loaded before any cairo or
 * fontconfig call.
 */
#include "kit/pdf/pdf_report.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string_view>
#include <type_traits>

#include "rt/cp866.h"
#include "rt/run_error.h"

// fontconfig keeps a buffer of its configuration's parse unreferenced, once
// a process: not ours to free, so the leak checker of the test build is told.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() {
  // Matches leaks with this library in their call stack; the leak checker finds the function by
  // its name, hence the C linkage.
  return "leak:libfontconfig.so\n";
}

namespace matgame {

namespace {

constexpr const char* kWhere = "PDF";
constexpr std::string_view kFamily = "DejaVu Sans Mono";
// Where Debian's fonts-dejavu-core puts it, for a fontconfig that does not
// know it (a cache made before the package came).
constexpr const char* kFontFiles[2] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf"};

// A point is 1/72 inch and an inch 25.4 mm, so the 210 mm side comes to about 595.28 points.
constexpr double kPointsPerMm = 72.0 / 25.4;
constexpr double kA4Short = 210 * kPointsPerMm;
constexpr double kA4Long = 297 * kPointsPerMm;
constexpr double kMarginLeft = 20 * kPointsPerMm;
constexpr double kMarginRight = 12 * kPointsPerMm;
constexpr double kMarginTop = 15 * kPointsPerMm;
constexpr double kMarginBottom = 18 * kPointsPerMm;
// Measured up from the page's lower edge, which puts the number inside the 18 mm bottom margin,
// clear of the text lines.
constexpr double kFooterBaseline = 10 * kPointsPerMm;
constexpr double kTextSize = 10;
// Below this a section goes on landscape pages.
constexpr double kSmallestPortraitSize = 7;
// The smallest size a text is set in.
constexpr double kSmallestSize = 3;
constexpr double kHeadingSize = 12;
constexpr double kFooterSize = 9;
constexpr double kLabelSize = 8;
// Baseline to baseline, as a multiple of the size: text of 10 points steps by 12.
constexpr double kLineSpacing = 1.2;

// Does not return, and callers rely on it: the code after a failed check uses the faces without
// testing them again.
[[noreturn]] void Fail(std::string reason) {
  ThrowRunError(kDeviceWriteFault, kWhere, std::move(reason));
}

// cairo and fontconfig (with FreeType, pixman, X11's libraries behind them)
// are loaded when the first report is made, not when the program starts: a
// run that makes none spends no time on them. Each function is a pointer of
// the same name and type here, in this namespace, so the calls below read as
// the libraries' own.
#define MATGAME_CAIRO_FUNCTIONS(X)          \
  X(cairo_arc);                             \
  X(cairo_create);                          \
  X(cairo_destroy);                         \
  X(cairo_fill);                            \
  X(cairo_font_face_destroy);               \
  X(cairo_font_face_status);                \
  X(cairo_ft_font_face_create_for_pattern); \
  X(cairo_line_to);                         \
  X(cairo_move_to);                         \
  X(cairo_new_sub_path);                    \
  X(cairo_pdf_surface_create_for_stream);   \
  X(cairo_pdf_surface_set_metadata);        \
  X(cairo_pdf_surface_set_size);            \
  X(cairo_rectangle);                       \
  X(cairo_set_dash);                        \
  X(cairo_set_font_face);                   \
  X(cairo_set_font_size);                   \
  X(cairo_set_line_cap);                    \
  X(cairo_set_line_join);                   \
  X(cairo_set_line_width);                  \
  X(cairo_set_source_rgb);                  \
  X(cairo_show_page);                       \
  X(cairo_show_text);                       \
  X(cairo_status_to_string);                \
  X(cairo_stroke);                          \
  X(cairo_surface_destroy);                 \
  X(cairo_surface_finish);                  \
  X(cairo_surface_status);                  \
  X(cairo_text_extents);
// A function called below has to be in one of these lists. Left out, its name would resolve to the
// library's own declaration, and the program would need the library at link time again.
#define MATGAME_FONTCONFIG_FUNCTIONS(X) \
  X(FcConfigSubstitute);                \
  X(FcDefaultSubstitute);               \
  X(FcFontMatch);                       \
  X(FcNameParse);                       \
  X(FcPatternAddInteger);               \
  X(FcPatternAddString);                \
  X(FcPatternCreate);                   \
  X(FcPatternDestroy);                  \
  X(FcPatternGetString);

// decltype takes the type from the header without using the function itself, so nothing refers to
// the library's symbol. The pointers stay null until LoadLibraries has run.
#define MATGAME_DECLARE(name) decltype(&::name) name = nullptr
MATGAME_CAIRO_FUNCTIONS(MATGAME_DECLARE)
MATGAME_FONTCONFIG_FUNCTIONS(MATGAME_DECLARE)
#undef MATGAME_DECLARE

constexpr const char* kCairoSoname = "libcairo.so.2";
constexpr const char* kFontconfigSoname = "libfontconfig.so.1";

// The reason they could not be loaded; empty when they are.
std::string LoadLibrariesOnce() {
  // Kept open for the rest of the run: fontconfig keeps its configuration.
  void* fontconfig = dlopen(kFontconfigSoname, RTLD_NOW | RTLD_LOCAL);
  // RTLD_NOW resolves the library's symbols at once, so an incomplete library fails here and not
  // in the middle of a page.
  void* cairo = dlopen(kCairoSoname, RTLD_NOW | RTLD_LOCAL);
  if (fontconfig == nullptr || cairo == nullptr) {
    // dlerror may return null, from which no string can be built, so the library's name stands in.
    const char* reason = dlerror();
    return reason != nullptr ? reason : kCairoSoname;
  }
  std::string missing;
  auto find = [&missing](void* handle, const char* soname, const char* name,
                         auto& function) {
    void* symbol = dlsym(handle, name);
    // Only the first missing name is kept for the message; a single one is enough to make the
    // whole load fail.
    if (symbol == nullptr && missing.empty())
      missing = std::string(soname) + ": " + name;
    // POSIX guarantees that a data pointer from dlsym converts to a
    // function.
    function =
        reinterpret_cast<std::remove_reference_t<decltype(function)>>(symbol);
  };
// The name is used twice: as a string for dlsym and as the pointer variable to fill.
#define MATGAME_FIND_CAIRO(name) find(cairo, kCairoSoname, #name, name)
#define MATGAME_FIND_FONTCONFIG(name) \
  find(fontconfig, kFontconfigSoname, #name, name)
  MATGAME_CAIRO_FUNCTIONS(MATGAME_FIND_CAIRO)
  MATGAME_FONTCONFIG_FUNCTIONS(MATGAME_FIND_FONTCONFIG)
#undef MATGAME_FIND_CAIRO
#undef MATGAME_FIND_FONTCONFIG
  return missing;
}

void LoadLibraries() {
  // The static runs the load once in the process and keeps its outcome, so after a failure later
  // reports fail with the same reason and no new attempt.
  static const std::string failure = LoadLibrariesOnce();
  if (!failure.empty())
    Fail(std::string("Не загружена библиотека cairo: "_cp) + failure);
}

struct FontFaces {
  cairo_font_face_t* regular = nullptr;
  cairo_font_face_t* bold = nullptr;
  FontFaces() = default;
  FontFaces(const FontFaces&) = delete;
  FontFaces& operator=(const FontFaces&) = delete;
  // Either face may be null: when one cannot be loaded, the exception leaves through here with the
  // other still to be released.
  ~FontFaces() {
    if (regular)
      cairo_font_face_destroy(regular);
    if (bold)
      cairo_font_face_destroy(bold);
  }
};

bool HasFamily(FcPattern* pattern) {
  FcChar8* family = nullptr;
  // A font can carry several family names, so they are tried by index until fontconfig has no
  // more.
  for (int i = 0;
       FcPatternGetString(pattern, FC_FAMILY, i, &family) == FcResultMatch;
       ++i) {
    if (kFamily == reinterpret_cast<const char*>(family))
      return true;
  }
  return false;
}

// The face through fontconfig when it knows the family (it never gives
// another font for it), else from the file where Debian puts it.
cairo_font_face_t* LoadFace(bool bold) {
  FcPattern* wanted = FcNameParse(
      reinterpret_cast<const FcChar8*>(std::string(kFamily).c_str()));
  FcPattern* found = nullptr;
  if (wanted) {
    FcPatternAddInteger(wanted, FC_WEIGHT,
                        bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    // Both substitutions have to be made before FcFontMatch, which expects a pattern already
    // completed by the configuration and the defaults.
    FcConfigSubstitute(nullptr, wanted, FcMatchPattern);
    FcDefaultSubstitute(wanted);
    FcResult result = FcResultNoMatch;
    found = FcFontMatch(nullptr, wanted, &result);
    FcPatternDestroy(wanted);
    // FcFontMatch answers with the nearest font when the family is absent. A proportional one
    // would upset every width here, as they are counted from a single advance.
    if (found && !HasFamily(found)) {
      FcPatternDestroy(found);
      found = nullptr;
    }
  }
  if (!found) {
    const char* file = kFontFiles[bold ? 1 : 0];
    // The pattern built below merely names the file, so opening it first is what shows that it is
    // absent.
    FILE* probe = std::fopen(file, "rb");
    if (!probe)
      return nullptr;
    std::fclose(probe);
    found = FcPatternCreate();
    FcPatternAddString(found, FC_FILE, reinterpret_cast<const FcChar8*>(file));
    FcPatternAddInteger(found, FC_INDEX, 0);
  }
  cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(found);
  FcPatternDestroy(found);
  // cairo reports failure through an error object and not a null pointer; this turns it into the
  // null that the caller tests.
  if (cairo_font_face_status(face) != CAIRO_STATUS_SUCCESS) {
    cairo_font_face_destroy(face);
    return nullptr;
  }
  return face;
}

// cairo hands over the PDF in pieces, and closure is the string that collects them, so that string
// must outlive the surface.
cairo_status_t Append(void* closure,
                      const unsigned char* data,
                      unsigned int length) {
  static_cast<std::string*>(closure)->append(
      reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// Leading spaces stay, as they are the line's indentation. A line of spaces alone gives an empty
// view, and the result points into the caller's text.
std::string_view Trimmed(std::string_view line) {
  const std::size_t end = line.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view{}
                                       : line.substr(0, end + 1);
}

// Owns the surface and the context but borrows the faces and the output string, which must both
// outlive it. NewPage has to come before anything is drawn.
class PdfPages {
 public:
  PdfPages(std::string& bytes, const FontFaces& faces)
      : faces_(faces),
        surface_(cairo_pdf_surface_create_for_stream(Append,
                                                     &bytes,
                                                     kA4Short,
                                                     kA4Long)),
        cr_(cairo_create(surface_)) {
    cairo_font_face_t* probe = faces_.regular;
    cairo_set_font_face(cr_, probe);
    // Measured at size 1, the advance can be scaled to any size by multiplication, which Advance
    // does.
    cairo_set_font_size(cr_, 1);
    cairo_text_extents_t extents;
    cairo_text_extents(cr_, "M", &extents);
    advance_ = extents.x_advance;  // per point of size: a monospaced font
  }
  PdfPages(const PdfPages&) = delete;
  PdfPages& operator=(const PdfPages&) = delete;
  // Destroying a surface that was not finished still writes through Append, so when an exception
  // passes, the output string must be alive here.
  ~PdfPages() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
  }

  void SetMetadata(const std::string& title, const std::string& author) {
    cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_TITLE,
                                   Cp866ToUtf8(title).c_str());
    cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_AUTHOR,
                                   Cp866ToUtf8(author).c_str());
    cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_CREATOR,
                                   "matgame");
  }

  double Advance(double size) const { return advance_ * size; }

  void NewPage(bool landscape) {
    // The footer belongs to the page being left, so it is drawn before cairo_show_page sends that
    // page out. For the first page there is nothing to send.
    if (page_ > 0) {
      Footer();
      cairo_show_page(cr_);
    }
    ++page_;
    landscape_ = landscape;
    // cairo takes a new page size only before anything is drawn on the page; Width and Height
    // already follow the new orientation.
    cairo_pdf_surface_set_size(surface_, Width(), Height());
    y_ = kMarginTop;
  }

  double Width() const { return landscape_ ? kA4Long : kA4Short; }
  double Height() const { return landscape_ ? kA4Short : kA4Long; }
  double TextWidth() const { return Width() - kMarginLeft - kMarginRight; }
  double Bottom() const { return Height() - kMarginBottom; }
  double y() const { return y_; }
  void Skip(double points) { y_ += points; }
  bool landscape() const { return landscape_; }

  // A line at the cursor; a new page first when it would pass the bottom.
  void Line(std::string_view cp866, double size, bool bold, double x) {
    // The cursor is the last baseline, so it moves before the text is set. In portrait about 748
    // points lie between the margins, which holds 62 lines of 10 point text. A page added on the
    // way keeps the orientation.
    const double step = size * kLineSpacing;
    if (y_ + step > Bottom())
      NewPage(landscape_);
    y_ += step;
    Text(cp866, size, bold, x, y_);
  }

  // Draws at the given place without moving the cursor or breaking the page, so the footer and
  // labels can use it freely.
  void Text(std::string_view cp866,
            double size,
            bool bold,
            double x,
            double baseline) {
    if (cp866.empty())
      return;
    cairo_set_font_face(cr_, bold ? faces_.bold : faces_.regular);
    cairo_set_font_size(cr_, size);
    // Set anew for each text, since figures leave their own colours in the context.
    cairo_set_source_rgb(cr_, 0, 0, 0);
    cairo_move_to(cr_, x, baseline);
    cairo_show_text(cr_, Cp866ToUtf8(cp866).c_str());
  }

  void Figure(const matgame::Figure& figure);

  std::string Finish() {
    if (page_ > 0)
      Footer();
    cairo_show_page(cr_);
    cairo_surface_finish(surface_);
    // Read after finishing, because the last output is written then and a cairo error stays on the
    // surface. An empty result means success.
    const cairo_status_t status = cairo_surface_status(surface_);
    if (status != CAIRO_STATUS_SUCCESS)
      return cairo_status_to_string(status);
    return {};
  }

 private:
  void Footer() {
    // The title page is still counted, so the page after it carries the number 2.
    if (page_ == 1)
      return;  // the title page carries none
    const std::string number = std::to_string(page_);
    const double width =
        Advance(kFooterSize) * static_cast<double>(number.size());
    Text(number, kFooterSize, false, (Width() - width) / 2,
         Height() - kFooterBaseline);
  }

  const FontFaces& faces_;
  cairo_surface_t* surface_;
  cairo_t* cr_;
  double advance_ = 0.6;
  int page_ = 0;
  bool landscape_ = false;
  double y_ = 0;
};

void Pen(cairo_t* cr, StrokeKind kind) {
  const double none[1] = {};
  const double dash[2] = {3, 2};
  // Dashes stay in the context from one stroke to the next; without this reset a solid line drawn
  // after a dashed one would come out dashed.
  cairo_set_dash(cr, none, 0, 0);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  switch (kind) {
    case StrokeKind::kFrame:
      cairo_set_source_rgb(cr, 0, 0, 0);
      cairo_set_line_width(cr, 0.8);
      break;
    case StrokeKind::kTick:
      cairo_set_source_rgb(cr, 0, 0, 0);
      cairo_set_line_width(cr, 0.5);
      break;
    case StrokeKind::kGrid:
      cairo_set_source_rgb(cr, 0.82, 0.82, 0.82);
      cairo_set_line_width(cr, 0.3);
      break;
    case StrokeKind::kLine:
      cairo_set_source_rgb(cr, 0.15, 0.3, 0.75);
      cairo_set_line_width(cr, 0.9);
      break;
    case StrokeKind::kEnvelope:
      cairo_set_source_rgb(cr, 0.85, 0.1, 0.1);
      cairo_set_line_width(cr, 2.2);
      break;
    case StrokeKind::kLowerBound:
      cairo_set_source_rgb(cr, 0.15, 0.3, 0.75);
      cairo_set_line_width(cr, 1.4);
      break;
    case StrokeKind::kValue:
      cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
      cairo_set_line_width(cr, 0.7);
      cairo_set_dash(cr, dash, 2, 0);
      break;
    case StrokeKind::kOptimum:
      cairo_set_source_rgb(cr, 0, 0.55, 0.2);
      cairo_set_line_width(cr, 0.7);
      cairo_set_dash(cr, dash, 2, 0);
      break;
  }
}

void PdfPages::Figure(const matgame::Figure& figure) {
  const double width = figure.width * kPointsPerMm;
  const double height = figure.height * kPointsPerMm;
  // Room down to the caption's baseline: 10 points above the picture and 15 below it make 2.5
  // times the text size of 10.
  const double caption = figure.caption.empty() ? 0 : 2.5 * kTextSize;
  if (y_ + height + caption > Bottom())
    NewPage(landscape_);
  // A figure narrower than the text is centred: 100 mm in the 178 mm of a portrait page is set in
  // by 39 mm. A wider one starts at the margin, not left of it.
  const double left = kMarginLeft + std::max(0.0, (TextWidth() - width) / 2);
  const double top = y_ + kTextSize;
  // Figure coordinates are millimetres from the picture's upper left corner, growing downwards as
  // on the page.
  const auto at = [&](FigurePoint p) {
    return FigurePoint{left + p.x * kPointsPerMm, top + p.y * kPointsPerMm};
  };
  for (const FigureStroke& stroke : figure.strokes) {
    // One point makes no line, and an empty stroke has no first point to read.
    if (stroke.points.size() < 2)
      continue;
    Pen(cr_, stroke.kind);
    FigurePoint p = at(stroke.points[0]);
    cairo_move_to(cr_, p.x, p.y);
    for (std::size_t i = 1; i < stroke.points.size(); ++i) {
      p = at(stroke.points[i]);
      cairo_line_to(cr_, p.x, p.y);
    }
    cairo_stroke(cr_);
  }
  cairo_set_source_rgb(cr_, 0, 0.55, 0.2);
  for (const FigurePoint& dot : figure.dots) {
    const FigurePoint p = at(dot);
    // An arc is joined by a line to the current point, which shown text leaves behind; a new
    // sub-path keeps the dot apart from it.
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, p.x, p.y, 2.6, 0, 6.2831853);
    cairo_fill(cr_);
  }
  for (const FigureLabel& label : figure.labels) {
    const FigurePoint p = at(label.at);
    const double w =
        Advance(kLabelSize) * static_cast<double>(label.text.size());
    double x = p.x;
    if (label.anchor == LabelAnchor::kCentre)
      x -= w / 2;
    else if (label.anchor == LabelAnchor::kRight)
      x -= w;
    // The white box hides the strokes under the label, so it comes after them and before the text.
    // At size 8 it reaches 4.8 points above and below the label's point and 1.5 beyond each end of
    // the text, whose baseline lies 2.8 below that point.
    if (label.backed) {
      cairo_set_source_rgb(cr_, 1, 1, 1);
      cairo_rectangle(cr_, x - 1.5, p.y - kLabelSize * 0.6, w + 3,
                      kLabelSize * 1.2);
      cairo_fill(cr_);
    }
    Text(label.text, kLabelSize, false, x, p.y + kLabelSize * 0.35);
  }
  y_ = top + height;
  if (!figure.caption.empty()) {
    const double w =
        Advance(kTextSize) * static_cast<double>(figure.caption.size());
    y_ += 1.5 * kTextSize;
    Text(figure.caption, kTextSize, false,
         kMarginLeft + std::max(0.0, (TextWidth() - w) / 2), y_);
  }
  // Leaves a gap before whatever follows the figure.
  y_ += kTextSize;
}

std::size_t LongestLine(const std::vector<std::string>& lines) {
  std::size_t longest = 0;
  for (const std::string& line : lines)
    longest = std::max(longest, Trimmed(line).size());
  return longest;
}

void TitlePage(PdfPages& pages, const std::vector<TitleLine>& lines) {
  pages.NewPage(false);
  if (lines.empty())
    return;
  // The lines fill the page's height; a line too long for the width is set
  // smaller, whole.
  const double room = pages.Bottom() - pages.y();
  // Up to 46 lines keep the full step of 16 points; 60 lines share the 748 points at about 12.5
  // each. Text is placed directly, so the title stays on one page.
  const double step =
      std::min(kTextSize * 1.6, room / static_cast<double>(lines.size()));
  double baseline = pages.y();
  for (const TitleLine& line : lines) {
    baseline += step;
    std::string_view text = Trimmed(line.text);
    std::size_t indent = 0;
    if (line.centred) {
      indent = text.find_first_not_of(' ');
      // In a blank line the search finds nothing and returns npos; the bound keeps substr from
      // throwing on it.
      text = text.substr(std::min(indent, text.size()));
    }
    // The baseline has already moved, so a blank line keeps its place. Leaving here also avoids a
    // division by zero in the fitted size.
    if (text.empty())
      continue;
    double size = kTextSize + 1;
    const double needed = pages.Advance(1) * static_cast<double>(text.size());
    size = std::min(size, pages.TextWidth() / needed);
    const double width = pages.Advance(size) * static_cast<double>(text.size());
    const double x = line.centred
                         ? kMarginLeft + (pages.TextWidth() - width) / 2
                         : kMarginLeft;
    // The centred lines in bold, but for the captions under the blanks.
    const bool bold = line.centred && text.front() != '(';
    pages.Text(text, size, bold, x, baseline);
  }
}

void Section(PdfPages& pages, const ReportSection& section) {
  // At least 1, so a section with no text does not divide by zero below.
  const std::size_t longest =
      std::max<std::size_t>(LongestLine(section.lines), 1);
  const double portrait_width = kA4Short - kMarginLeft - kMarginRight;
  const double landscape_width = kA4Long - kMarginLeft - kMarginRight;
  const double columns = static_cast<double>(longest);
  // One size serves the whole section, set by its longest line. If the advance were 0.6, 100
  // columns would give 8.4 points and stay portrait; 130 would give 6.5, under the limit of 7, and
  // go to landscape at 9.6.
  double size =
      std::min(kTextSize, portrait_width / (pages.Advance(1) * columns));
  const bool landscape = size < kSmallestPortraitSize;
  if (landscape)
    size = std::max(
        kSmallestSize,
        std::min(kTextSize, landscape_width / (pages.Advance(1) * columns)));
  // Must come before room is worked out, as TextWidth depends on the page's orientation.
  pages.NewPage(landscape);
  // A line too long even at the smallest size (no file of the program's
  // has one) goes on in the lines below it, nothing of it lost.
  const auto room = static_cast<std::size_t>(
      std::max(1.0, std::floor(pages.TextWidth() / pages.Advance(size))));
  if (!section.heading.empty()) {
    pages.Line(section.heading, kHeadingSize, true, kMarginLeft);
    pages.Skip(kHeadingSize * 0.8);
  }
  for (const std::string& line : section.lines) {
    std::string_view rest = Trimmed(line);
    // The body runs at least once, so an empty line still takes up its height on the page.
    do {
      pages.Line(rest.substr(0, room), size, false, kMarginLeft);
      rest.remove_prefix(std::min(room, rest.size()));
    } while (!rest.empty());
  }
  for (const Figure& figure : section.figures)
    pages.Figure(figure);
}

}  // namespace

std::string RenderReportPdf(const ReportDocument& document,
                            const std::string& title,
                            const std::string& author) {
  // Has to be first: until it returns, the cairo and fontconfig pointers are null.
  LoadLibraries();
  FontFaces faces;
  faces.regular = LoadFace(false);
  faces.bold = LoadFace(true);
  if (!faces.regular || !faces.bold)
    Fail(std::string(
        "Нет шрифта DejaVu Sans Mono (пакет fonts-dejavu-core)"_cp));
  std::string bytes;
  std::string failure;
  {
    // The faces and bytes are declared outside this block, so they outlive the pages that use
    // them, and the surface is gone before bytes is returned.
    PdfPages pages(bytes, faces);
    pages.SetMetadata(title, author);
    TitlePage(pages, document.title_page);
    for (const ReportSection& section : document.sections)
      Section(pages, section);
    failure = pages.Finish();
  }
  // Thrown after the block, when the pages have been destroyed; an incomplete PDF is not returned.
  if (!failure.empty())
    Fail(std::string("Ошибка PDF: "_cp) + failure);
  return bytes;
}

}  // namespace matgame
