#include "kit/field_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rt/cp866.h"
#include "tests/support/console_fixture.h"

namespace matgame {
namespace {

using testing::ConsoleTest;

// A key script: text typed, or one extended key.
struct Key {
  std::string text;
  std::uint8_t scan = 0;
};
Key K(std::string text) {
  return {std::move(text), 0};
}
Key X(std::uint8_t scan) {
  return {"", scan};
}

using FieldEditorTest = ConsoleTest;

// `n` cells of one attribute, as AttributesAt gives them.
std::string Hex(const char* attr, int n) {
  std::string s;
  for (int i = 0; i < n; ++i)
    s += attr;
  return s;
}

void Script(HeadlessBackend& backend, const std::vector<Key>& keys) {
  for (const Key& key : keys) {
    if (key.scan != 0)
      backend.PressExtended(key.scan);
    else
      backend.Type(key.text);
  }
}

// Prompt " " and a 5-wide field at column 10 of row 7, as a matrix element.
const FieldSpec kElement{" ", 7, 10, 5, 0x3E, 0x3E};

TEST_F(FieldEditorTest, ShowsPromptAndValueWithDecimalsCutToTheWidth) {
  struct Case {
    long double value;
    int decimals, width;
    std::string shown;
  } cases[] = {
      {0, 2, 2, "0."},  // 0.00 cut to two columns
      {3.14159L, 2, 5, "3.14 "},
      {-12.5L, 2, 5, "-12.5"},  // -12.50 cut
      {7, 0, 3, "7  "},
      {2.675L, 2, 6, "2.68  "},  // rounded as a person would
  };
  for (const Case& c : cases) {
    HeadlessBackend b;
    Console con(b);
    const FieldSpec field{"Value: ", 3, 20, c.width, 0x1F, 0x4E};
    long double value = c.value;
    EXPECT_THROW(EditReal(con, field, value, c.decimals), ScriptExhausted);
    const Screen& shown = b.shown();
    EXPECT_EQ(TextAt(shown, 20, 3, 7), "Value: ");
    EXPECT_EQ(AttributesAt(shown, 20, 3, 7), "1F1F1F1F1F1F1F");
    EXPECT_EQ(TextAt(shown, 27, 3, c.width), c.shown) << c.shown;
    EXPECT_EQ(AttributesAt(shown, 27, 3, c.width), Hex("4E", c.width));
    // The cursor sits in the field, after the shown text.
    EXPECT_EQ(shown.CursorRow(), 3);
    EXPECT_GE(shown.CursorColumn(), 27);
    EXPECT_LT(shown.CursorColumn(), 27 + c.width);
  }
}

TEST_F(FieldEditorTest, EditingKeysAndTheFirstPrintableKey) {
  struct Case {
    const char* name;
    long double start;
    int width;
    std::vector<Key> keys;
    long double expected;
  } cases[] = {
      {"first printable key clears", 12.5L, 5, {K("7\r")}, 7},
      {"enter keeps the shown text", 12.5L, 6, {K("\r")}, 12.5L},
      {"end, backspace, type", 12.5L, 5, {X(kScanEnd), K("\b\b7\r")}, 12.7L},
      {"backspace first keeps the text", 12.5L, 5, {K("\b\b7\r")}, 12.7L},
      {"home, right, del",
       12.5L,
       5,
       {X(kScanHome), X(kScanRight), X(kScanDel), K("\r")},
       1.5L},
      {"left inserts before the cursor",
       12.5L,
       6,
       {X(kScanEnd), X(kScanLeft), X(kScanLeft), K("9\r")},
       12.95L},
      {"del at the end does nothing",
       3,
       5,
       {X(kScanEnd), X(kScanDel), K("\r")},
       3},
      {"home then type inserts at the front",
       3,
       5,
       {X(kScanHome), K("-\r")},
       -3},
      {"input no longer than the field", 0, 2, {K("1234\r")}, 12},
      {"full field refuses inserts", 12.5L, 5, {X(kScanHome), K("9\r")}, 12.5L},
      {"exponent form", 0, 5, {K("1e2\r")}, 100},
      // Keys that do not edit leave the first printable key to clear.
      {"up, then a digit clears", 0, 5, {X(kScanUp), K("5\r")}, 5},
      {"tab and F1, then a digit clears",
       12.5L,
       5,
       {K("\t"), X(kScanF1), K("7\r")},
       7},
  };
  for (const Case& c : cases) {
    HeadlessBackend b;
    Console con(b);
    Script(b, c.keys);
    long double value = c.start;
    const FieldSpec field{" ", 7, 10, c.width, 0x3E, 0x3E};
    EXPECT_TRUE(EditReal(con, field, value, 2)) << c.name;
    EXPECT_NEAR(static_cast<double>(value), static_cast<double>(c.expected),
                1e-12)
        << c.name;
    EXPECT_EQ(b.KeysLeft(), 0u) << c.name;
  }
}

TEST_F(FieldEditorTest, EscLeavesTheValueUnchanged) {
  backend.Type("99\x1b");
  long double value = 4.25L;
  EXPECT_FALSE(EditReal(console, kElement, value, 2));
  EXPECT_EQ(value, 4.25L);

  backend.Type("77\x1b");
  int whole = 5;
  EXPECT_FALSE(EditInteger(console, kElement, whole));
  EXPECT_EQ(whole, 5);

  backend.Type("abc\x1b");
  std::string text = "F(x)=X";
  EXPECT_FALSE(EditText(console, kElement, text));
  EXPECT_EQ(text, "F(x)=X");
}

TEST_F(FieldEditorTest, ShortFieldBeepsAtBadTextAndEditsItAgain) {
  // Prompt and field 6 columns: a beep, then the rejected text to fix.
  backend.Type("1x\r");
  long double value = 0;
  EXPECT_THROW(EditReal(console, kElement, value, 2), ScriptExhausted);
  ASSERT_EQ(backend.tones().size(), 1u);
  EXPECT_EQ(backend.tones()[0].hz, 200);
  EXPECT_EQ(backend.tones()[0].ms, 20);
  EXPECT_EQ(Text(11, 7, 5), "1x   ");
  EXPECT_EQ(value, 0);

  // The next key edits the rejected text rather than clearing it.
  HeadlessBackend b;
  Console con(b);
  b.Type("1x\r\b5\r");
  EXPECT_TRUE(EditReal(con, kElement, value, 2));
  EXPECT_EQ(value, 15);
}

TEST_F(FieldEditorTest, LongPromptShowsTheMessageAndWaitsForAKey) {
  const FieldSpec count{
      "Введите количество строк       : "_cp, 6, 11, 2, 0x3E, 0x3E};
  ASSERT_EQ(count.prompt.size() + 2, 35u);
  backend.Type("x\r");
  long double value = 0;
  EXPECT_THROW(EditReal(console, count, value, 2), ScriptExhausted);
  EXPECT_EQ(Text(11, 6, 40), "Неверное число. Нажмите любую клавишу...");
  EXPECT_EQ(Attrs(11, 6, 40), Hex("3E", 40));
  EXPECT_TRUE(backend.tones().empty());

  // Any key brings the field back with the rejected text, to be fixed.
  {
    HeadlessBackend b;
    Console con(b);
    b.Type("x\r");
    b.PressExtended(kScanDown);
    EXPECT_THROW(EditReal(con, count, value, 2), ScriptExhausted);
    EXPECT_EQ(TextAt(b.shown(), 11, 6, 35),
              "Введите количество строк       : x ");
  }
  HeadlessBackend b;
  Console con(b);
  b.Type("x\r");
  b.PressExtended(kScanDown);
  b.Type("\b3\r");
  EXPECT_TRUE(EditReal(con, count, value, 2));
  EXPECT_EQ(value, 3);
  EXPECT_EQ(b.KeysLeft(), 0u);
}

TEST_F(FieldEditorTest, MessageOnlyWhenPromptAndFieldExceed31Columns) {
  for (int width : {30, 31, 32}) {
    HeadlessBackend b;
    Console con(b);
    const std::string prompt(static_cast<std::size_t>(width - 2), '.');
    const FieldSpec field{prompt, 10, 1, 2, 0x3E, 0x5F};
    b.Type("?\r");
    long double value = 0;
    EXPECT_THROW(EditReal(con, field, value, 2), ScriptExhausted);
    const bool message = TextAt(b.shown(), 1, 10, 7) == "Неверно";
    EXPECT_EQ(message, width > 31) << width;
    // Over the prompt too, in the field's attribute.
    if (message) {
      EXPECT_EQ(AttributesAt(b.shown(), 1, 10, width), Hex("5F", width));
    }
    // The short field says why under itself instead.
    EXPECT_EQ(TextAt(b.shown(), width - 1, 11, 11) == "не число: ?",
              width <= 31)
        << width;
    EXPECT_EQ(b.tones().size(), width > 31 ? 0u : 1u) << width;
  }
}

// What a long field's message covered comes back with the refused text,
// also past the field where the message is longer than prompt and field.
TEST_F(FieldEditorTest, TheLongMessageLeavesNothingBehind) {
  const FieldSpec count{
      "Введите количество строк       : "_cp, 6, 11, 2, 0x3E, 0x3E};
  screen().PutText(46, 6, "ABCDEF", 0x07);
  backend.Type("x\r ");
  long double value = 0;
  EXPECT_THROW(EditReal(console, count, value, 2), ScriptExhausted);
  EXPECT_EQ(Shown(11, 6, 41), "Введите количество строк       : x ABCDEF");
  EXPECT_EQ(ShownAttrs(46, 6, 1), "07");
}

// After a refusal the first printable key replaces the refused text, as at
// the start; the editing keys edit it instead.
TEST_F(FieldEditorTest, ARefusedTextIsReplacedByTheFirstKey) {
  struct Case {
    const char* name;
    std::vector<Key> keys;
    long double expected;
  } cases[] = {
      {"a digit replaces", {K("6b\r"), K("7\r")}, 7},
      {"backspace edits", {K("6b\r"), K("\b\r")}, 6},
      {"home edits", {K("b6\r"), X(kScanHome), X(kScanDel), K("\r")}, 6},
      {"end edits", {K("6b\r"), X(kScanEnd), K("\b\r")}, 6},
      {"twice refused, then replaced", {K("6b\r"), K("x\r"), K("4\r")}, 4},
  };
  for (const Case& c : cases) {
    HeadlessBackend b;
    Console con(b);
    Script(b, c.keys);
    long double value = 1;
    EXPECT_TRUE(EditReal(con, kElement, value, 2)) << c.name;
    EXPECT_EQ(value, c.expected) << c.name;
    EXPECT_EQ(b.KeysLeft(), 0u) << c.name;
  }
}

// Why a text was refused stands under the field until the next key, which
// brings back what it covered.
TEST_F(FieldEditorTest, WhyStandsUnderTheFieldUntilTheNextKey) {
  screen().PutText(11, 8, "under", 0x1F);
  const FieldSpec field{" ", 7, 10, 5, 0x3E, 0x3E, 0x4E};
  backend.Type("6б\r");
  long double value = 0;
  EXPECT_THROW(EditReal(console, field, value, 2), ScriptExhausted);
  EXPECT_EQ(Shown(11, 8, 12), "не число: 6б");
  EXPECT_EQ(ShownAttrs(11, 8, 12), Hex("4E", 12));

  HeadlessBackend b;
  Console con(b);
  con.screen().PutText(11, 8, "under", 0x1F);
  b.Type("6x\r");
  b.PressExtended(kScanEnd);
  EXPECT_THROW(EditReal(con, field, value, 2), ScriptExhausted);
  EXPECT_EQ(TextAt(b.shown(), 11, 8, 12), "under       ");
  EXPECT_EQ(AttributesAt(b.shown(), 11, 8, 1), "1F");
}

// What each kind of refusal says; near the right edge the line moves left
// to stay whole.
TEST_F(FieldEditorTest, EachRefusalSaysWhy) {
  struct Case {
    const char* typed;
    int low, high;
    bool integer;
    const char* why;
  } cases[] = {
      {"\b\b\b\b", 0, 0, false, "нет числа"},
      {"1e9999", 0, 0, false, "слишком большое число"},
      {"11", 1, 10, false, "вне пределов 1..10"},
      {"2.5", 0, 0, true, "не целое число: 2.5"},
      {"40000", 0, 0, true, "вне пределов -32768..32767"},
      {"1.2.3", 0, 0, true, "не число: 1.2.3"},
  };
  for (const Case& c : cases) {
    HeadlessBackend b;
    Console con(b);
    const FieldSpec right{" ", 7, 70, 8, 0x3E, 0x3E};
    b.Type(std::string(c.typed) + "\r");
    long double real = 0;
    int whole = 0;
    if (c.integer)
      EXPECT_THROW(EditInteger(con, right, whole, c.low, c.high),
                   ScriptExhausted);
    else
      EXPECT_THROW(EditReal(con, right, real, 2, c.low, c.high),
                   ScriptExhausted);
    const int length = static_cast<int>(Utf8ToCp866(c.why).size());
    const int column = std::min(71, 80 - length + 1);
    EXPECT_EQ(TextAt(b.shown(), column, 8, length), c.why) << c.typed;
  }
}

TEST_F(FieldEditorTest, AKeyBeyondTheFieldBeeps) {
  backend.Type("1234\r");
  long double value = 0;
  const FieldSpec field{" ", 7, 10, 3, 0x3E, 0x3E};
  EXPECT_TRUE(EditReal(console, field, value, 2));
  EXPECT_EQ(value, 123);
  ASSERT_EQ(backend.tones().size(), 1u);
  EXPECT_EQ(backend.tones()[0].ms, 20);

  backend.Type("abcd\r");
  std::string text;
  EXPECT_TRUE(EditText(console, field, text));
  EXPECT_EQ(text, "abc");
  EXPECT_EQ(backend.tones().size(), 2u);
}

TEST_F(FieldEditorTest, EmptyFieldIsNotANumber) {
  backend.Type("\b\b\b\b\r");
  long double value = 1;
  EXPECT_THROW(EditReal(console, kElement, value, 2), ScriptExhausted);
  EXPECT_EQ(backend.tones().size(), 1u);
  EXPECT_EQ(value, 1);
}

// The comma a Russian keyboard gives is the decimal point of a real; not of
// a whole number.
TEST_F(FieldEditorTest, RealEditorTakesTheDecimalComma) {
  struct Case {
    const char* typed;
    bool accepted;
    long double expected;
  } cases[] = {
      {"0,01", true, 0.01L}, {"-2,5", true, -2.5L}, {"1,5E2", true, 150},
      {"3,", true, 3},       {"1,5,2", false, 0},   {"1.5,2", false, 0},
      {",", false, 0},
  };
  for (const Case& c : cases) {
    HeadlessBackend b;
    Console con(b);
    b.Type(std::string(c.typed) + "\r");
    long double value = 0;
    const FieldSpec field{" ", 5, 5, 6, 0x3E, 0x3E};
    if (c.accepted) {
      EXPECT_TRUE(EditReal(con, field, value, 2)) << c.typed;
      EXPECT_EQ(value, c.expected) << c.typed;
    } else {
      EXPECT_THROW(EditReal(con, field, value, 2), ScriptExhausted) << c.typed;
      EXPECT_EQ(b.tones().size(), 1u) << c.typed;
    }
  }
  HeadlessBackend b;
  Console con(b);
  b.Type("1,5\r");
  int whole = 0;
  EXPECT_THROW(EditInteger(con, {" ", 5, 5, 6, 0x3E, 0x3E}, whole),
               ScriptExhausted);
  EXPECT_EQ(whole, 0);
}

TEST_F(FieldEditorTest, IntegerEditorTakesOnlySigned16BitValues) {
  struct Case {
    const char* typed;
    bool accepted;
    int expected;
  } cases[] = {
      {"32767", true, 32767}, {"-32768", true, -32768}, {"32768", false, 0},
      {"-32769", false, 0},   {"1.5", false, 0},        {"12", true, 12},
  };
  for (const Case& c : cases) {
    HeadlessBackend b;
    Console con(b);
    b.Type(std::string(c.typed) + "\r");
    int value = 0;
    const FieldSpec field{" ", 5, 5, 6, 0x3E, 0x3E};
    if (c.accepted) {
      EXPECT_TRUE(EditInteger(con, field, value)) << c.typed;
      EXPECT_EQ(value, c.expected) << c.typed;
    } else {
      EXPECT_THROW(EditInteger(con, field, value), ScriptExhausted) << c.typed;
      EXPECT_EQ(b.tones().size(), 1u) << c.typed;
      EXPECT_EQ(value, 0) << c.typed;
    }
  }
}

TEST_F(FieldEditorTest, LimitsApplyOnlyWhenTheyDiffer) {
  backend.Type("11\r");
  int value = 0;
  const FieldSpec field{" ", 5, 5, 3, 0x3E, 0x3E};
  EXPECT_THROW(EditInteger(console, field, value, 1, 10), ScriptExhausted);
  EXPECT_EQ(value, 0);

  // Out of range twice, then fixed.
  HeadlessBackend b;
  Console con(b);
  b.Type("-5\r\r\b\b.5\r");
  long double real = 0;
  EXPECT_TRUE(EditReal(con, field, real, 2, 0, 1));
  EXPECT_EQ(real, 0.5L);
  EXPECT_EQ(b.tones().size(), 2u);
}

TEST_F(FieldEditorTest, IntegerEditorShowsTheValue) {
  backend.Type("\r");
  int value = -7;
  const FieldSpec field{"N: ", 8, 10, 2, 0x3E, 0x3E};
  EXPECT_TRUE(EditInteger(console, field, value));
  EXPECT_EQ(value, -7);
  EXPECT_EQ(Text(10, 8, 5), "N: -7");
}

TEST_F(FieldEditorTest, TextEditorReplacesOnFirstKeyAndKeepsToTheWidth) {
  const FieldSpec field{"Формула ==> "_cp, 7, 10, 8, 0x3E, 0x3E};
  std::string text = "F(x)=(X+Y)";  // longer than the field: shown cut
  backend.Type("\r");
  EXPECT_TRUE(EditText(console, field, text));
  EXPECT_EQ(text, "F(x)=(X+Y)");  // not edited: the value as it was
  EXPECT_EQ(Text(22, 7, 8), "F(x)=(X+");

  backend.Type("F(x)=X*Y+1\r");
  EXPECT_TRUE(EditText(console, field, text));
  EXPECT_EQ(text, "F(x)=X*Y");

  // Cyrillic letters are printable CP866 bytes.
  backend.Type("абв\r");
  EXPECT_TRUE(EditText(console, field, text));
  EXPECT_EQ(text, "абв"_cp);
}

// Enter on a field that was not edited gives back the value it was given,
// not the cut text it shows; any key that changes the text means the text
// is read.
TEST_F(FieldEditorTest, AcceptedUneditedTheValueIsTheOneGiven) {
  const FieldSpec field{" ", 5, 5, 5, 0x3E, 0x3E};
  struct Case {
    const char* what;
    long double given;
    std::vector<Key> keys;
    long double expected;
  } cases[] = {
      {"0.0004 shown 0.000", 0.0004L, {K("\r")}, 0.0004L},
      {"-0.001 shown -0.00", -0.001L, {K("\r")}, -0.001L},
      {"cursor keys edit nothing",
       0.0004L,
       {X(kScanLeft), X(kScanHome), X(kScanEnd), K("\r")},
       0.0004L},
      {"Backspace edits", 0.0004L, {K("\b5\r")}, 0.005L},
      {"Del edits", 0.0004L, {X(kScanHome), X(kScanDel), K("\r")}, 0},
      {"typed anew", 0.0004L, {K("0.25\r")}, 0.25L},
  };
  for (const Case& c : cases) {
    HeadlessBackend b;
    Console con(b);
    Script(b, c.keys);
    long double value = c.given;
    EXPECT_TRUE(EditReal(con, field, value, 4)) << c.what;
    EXPECT_EQ(value, c.expected) << c.what;
  }

  // A whole number wider than its field, likewise.
  backend.Type("\r");
  int count = 1000;
  EXPECT_TRUE(EditInteger(console, {" ", 5, 5, 3, 0x3E, 0x3E}, count));
  EXPECT_EQ(count, 1000);
}

TEST_F(FieldEditorTest, ANumberBeyondTheExtendedRealsIsRefused) {
  backend.Type("1e5000\r");
  long double value = 1;
  EXPECT_THROW(EditReal(console, {" ", 5, 5, 8, 0x3E, 0x3E}, value, 2),
               ScriptExhausted);
  EXPECT_EQ(backend.tones().size(), 1u);
  EXPECT_EQ(value, 1);
}

TEST_F(FieldEditorTest, AGivenValueOutsideTheLimitsIsStillChecked) {
  // 5 is outside 0..1: the shown text is read, and refused.
  backend.Type("\r");
  long double value = 5;
  EXPECT_THROW(EditReal(console, {" ", 5, 5, 5, 0x3E, 0x3E}, value, 2, 0, 1),
               ScriptExhausted);
  EXPECT_EQ(backend.tones().size(), 1u);
  EXPECT_EQ(value, 5);
}

TEST_F(FieldEditorTest, RestoresTheCallersWindowAndColours) {
  screen().SetWindow(2, 5, 79, 23);
  screen().set_text_attr(0x3E);
  screen().GoToXY(4, 3);
  backend.Type("5\r");
  long double value = 0;
  const FieldSpec field{" ", 24, 70, 5, 0x1F, 0x1F};
  EXPECT_TRUE(EditReal(console, field, value, 2));
  EXPECT_EQ(screen().window(), (Rect{2, 5, 79, 23}));
  EXPECT_EQ(screen().text_attr(), 0x3E);
  EXPECT_EQ(screen().WhereX(), 4);
  EXPECT_EQ(screen().WhereY(), 3);
}

}  // namespace
}  // namespace matgame

namespace matgame {
namespace {

// F1 in a field opens the console's help with the context in force; the
// help reads its own keys (an F1 there opens nothing more), and then the
// field is back as it was, the F1 never typed into it.
TEST(ConsoleHelp, F1OpensTheHelpAndTheFieldComesBack) {
  HeadlessBackend backend;
  Console console(backend);
  std::vector<int> contexts;
  Screen during;
  console.set_help([&](Console& c, int context) {
    contexts.push_back(context);
    c.screen().SetWindow(1, 1, 80, 25);
    c.screen().ClearWindow();
    c.screen().WriteAt(1, 1, "HELP");
    EXPECT_EQ(c.ReadKeyPress(), Extended(kScanF1))
        << "the inner F1 is a plain key";
    during = backend.shown();
  });
  console.set_help_context(12);
  backend.Type("4");
  backend.PressExtended(kScanF1);
  backend.PressExtended(kScanF1);
  backend.Type("5\r");
  long double value = 0;
  const FieldSpec field{" ", 7, 10, 5, 0x3E, 0x3E};
  console.screen().SetWindow(2, 5, 79, 23);
  ASSERT_TRUE(EditReal(console, field, value, 2));
  EXPECT_EQ(value, 45);
  EXPECT_EQ(contexts, std::vector<int>{12});
  EXPECT_EQ(TextAt(during, 1, 1, 4), "HELP");
  EXPECT_EQ(TextAt(backend.shown(), 10, 7, 6), " 45   ");
  EXPECT_EQ(console.screen().window(), (Rect{2, 5, 79, 23}));
}

}  // namespace
}  // namespace matgame
