/*
 * Checks the formula parser by writing each resulting tree as prefix text and comparing it, and
 * mostly the messages too, with what a table expects. Parse runs ParseDefinition with a collecting
 * sink and hands the tree to Describe; the table tests and the length test work on that result.
 * Other tests call the single parse routines on a ParseState to see where the position stops. The
 * last group runs ReadDefinition as well, and requires its tree to match the one from Parse.
 */
#include "formula/parser.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "rt/cp866.h"
#include "tests/support/param_names.h"

namespace matgame {
namespace {

// A tree as prefix text: "(+ X (SIN Y))"; an empty place is "_".
std::string Describe(const FormulaNode* node) {
  if (node == nullptr)
    return "_";
  switch (node->kind) {
    case NodeKind::OperatorNode:
      return std::string("(") + node->op + " " + Describe(node->left.get()) +
             " " + Describe(node->right.get()) + ")";
    case NodeKind::FunctionNode: {
      // Indexed by node->function, so the order here must follow the values of the function codes.
      // A leading minus is a function node as well, shown as NEG.
      static const char* const kNames[] = {"SIN", "COS",  "LN", "EXP",
                                           "ABS", "SQRT", "NEG"};
      return std::string("(") + kNames[node->function] + " " +
             Describe(node->argument.get()) + ")";
    }
    case NodeKind::NumberNode: {
      char text[64];
      // %Lg keeps six significant digits and drops trailing zeros: "12." shows as 12. Numbers that
      // differ only beyond the sixth digit look the same in a described tree.
      std::snprintf(text, sizeof text, "%Lg", node->value);
      return text;
    }
    case NodeKind::VariableNode:
      return std::string(1, node->name);
  }
  return "?";
}

struct Parsed {
  std::string tree;  // "" when there is no tree at all
  std::vector<std::string> messages;
};

Parsed Parse(std::string_view text) {
  Parsed parsed;
  // Each line is copied into a string of its own, so the messages outlive the views passed to the
  // sink. The lambda refers to the local result and is used only during this call.
  MessageSink sink = [&](std::string_view line) {
    parsed.messages.emplace_back(line);
  };
  FormulaTree tree = ParseDefinition(text, sink);
  // No tree at all gives "", while Describe alone would give "_", which stands for a missing
  // operand inside a tree. The tables rely on that difference.
  parsed.tree = tree ? Describe(tree.get()) : "";
  return parsed;
}

std::string Cp(std::string_view cp866) {
  return std::string(cp866);
}

// The message comes in two halves because the position stands between them: At(kNotBracketed, 11)
// + kNeedsBracket.
const std::string kNotBracketed = Cp("Ошибка : аргумент не в скобках"_cp);
const std::string kNeedsBracket = Cp(" (после имени функции нужна скобка)"_cp);

// "..., позиция N".
std::string At(std::string_view message, int position) {
  // Positions count from 1 over the whole text, head included. "F(x)=" takes 1 to 5, so the body
  // starts at 6 and the "a" of "F(x)=X*a" is at 8. An error at the end of the text is one past its
  // last character: 8 for the seven characters of "F(x)=X^".
  return std::string(message) + Cp(", позиция "_cp) + std::to_string(position);
}

struct ParseCase {
  const char* text;
  const char* tree;
  // Compared whole, in order and number, so {} demands silence.
  std::vector<std::string> messages;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ParseCase; without it a failure would show the raw bytes of the struct.
void PrintTo(const ParseCase& c, std::ostream* os) {
  *os << c.text;
}

class ParseDefinitionTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseDefinitionTest, GivesTreeAndMessages) {
  const ParseCase& c = GetParam();
  Parsed parsed = Parse(c.text);
  EXPECT_EQ(parsed.tree, c.tree);
  EXPECT_EQ(parsed.messages, c.messages);
}

// A term takes one * or / and a power one ^; what follows is dropped without a message, so 2^3^2
// is just 2^3. Sums group from the left: X-Y+1 with X=5, Y=2 means 4, not 2. The minus binds
// looser than ^, so -X^2 at X=3 means -9. After an error the tree may survive in part: a missing
// closing bracket costs nothing, and a missing operand becomes "_", but a formula whose only or
// first operand is unreadable gives no tree.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    ParseDefinitionTest,
    ::testing::Values(
        ParseCase{"F(x)=(X+Y)", "(+ X Y)", {}},
        ParseCase{"F(x)=SIN (X)+1", "(+ (SIN X) 1)", {}},
        ParseCase{"F(x)=SIN (COS (X))", "(SIN (COS X))", {}},
        ParseCase{"F(x)=LN  (X)", "(LN X)", {}},
        ParseCase{"F(x)=X*Y*2", "(* X Y)", {}},
        ParseCase{"F(x)=(X*Y)*2", "(* (* X Y) 2)", {}},
        ParseCase{"F(x)=2^3^2", "(^ 2 3)", {}},
        ParseCase{"F(x)=-X^2", "(NEG (^ X 2))", {}},
        ParseCase{"F(x)=-X+Y", "(+ (NEG X) Y)", {}},
        ParseCase{"F(x)=X-Y+1", "(+ (- X Y) 1)", {}},
        ParseCase{"F(x)=X/Y-2*X", "(- (/ X Y) (* 2 X))", {}},
        ParseCase{"F(x)=X+", "X", {}},
        ParseCase{"F(x)=X Y", "X", {}},
        ParseCase{"F(x)=3.25", "3.25", {}},
        ParseCase{"F(x)=12.", "12", {}},
        ParseCase{"F(x)=SQRT(EXP (X))", "(SQRT (EXP X))", {}},
        ParseCase{"F(x)=ABS (X)", "(ABS X)", {}},
        // Two points: the number is 0, as ever, but said.
        ParseCase{"F(x)=1.5.2", "0", {At(" Ошибка в числе 1.5.2"_cp, 6)}},
        ParseCase{"F(y)=X", "", {Cp(" Ошибка  Описание функции"_cp)}},
        ParseCase{"F(x)", "", {Cp(" Ошибка  Описание функции"_cp)}},
        ParseCase{"F(x)=(X+Y",
                  "(+ X Y)",
                  {At(" Ошибка : нет закрытой скобки"_cp, 10)}},
        ParseCase{
            "F(x)=SIN (X",
            "(SIN X)",
            {At("Ошибка: нет закрытой скобки при описании аргумента"_cp, 12)}},
        ParseCase{
            "F(x)=X*a",
            "(* X _)",
            {At(" Имя не прочитано"_cp, 8) + Cp(" (переменные: X и Y)"_cp)}},
        ParseCase{
            "F(x)=A+B",
            "",
            {At(" Имя не прочитано"_cp, 6) + Cp(" (переменные: X и Y)"_cp)}},
        ParseCase{"F(x)=X+EXP",
                  "(+ X _)",
                  {At(kNotBracketed, 11) + kNeedsBracket}},
        ParseCase{"F(x)=SINX", "", {At(kNotBracketed, 9) + kNeedsBracket}},
        ParseCase{"F(x)=ABS X", "", {At(kNotBracketed, 10) + kNeedsBracket}},
        ParseCase{"F(x)=TAN(X)",
                  "",
                  {At(" Ошибка в имени функции"_cp, 6) +
                   Cp(" (функции: SIN COS LN EXP ABS SQRT)"_cp)}},
        ParseCase{"F(x)=X^",
                  "(^ X _)",
                  {At(" Ошибка: формула не окончена"_cp, 8)}},
        ParseCase{"F(x)=", "", {At(" Ошибка: формула не окончена"_cp, 6)}},
        ParseCase{"F(x)= X", "", {At(" Ошибка: лишний пробел"_cp, 6)}},
        ParseCase{"F(x)=X+*Y",
                  "(+ X (* _ Y))",
                  {At(" Ошибка: здесь нужно число, X, Y, скобка или функция"_cp,
                      8)}}),
    testing::NameFrom<&ParseCase::text>{});

// Names, X and Y in either case, a function's bracket with or without
// blanks, and the head's "(x)" in either case read as the twin written
// exactly as the grammar spells it: the same tree, so the same matrix.
struct TwinCase {
  const char* variant;
  const char* twin;
};

void PrintTo(const TwinCase& c, std::ostream* os) {
  *os << c.variant;
}

class ForgivingSpellingTest : public ::testing::TestWithParam<TwinCase> {};

TEST_P(ForgivingSpellingTest, ReadsAsItsTwin) {
  const Parsed variant = Parse(GetParam().variant);
  const Parsed twin = Parse(GetParam().twin);
  // The twin is checked first: if both texts failed to parse, two empty trees would compare equal
  // and the test would pass.
  ASSERT_TRUE(twin.messages.empty()) << "the twin is no formula";
  ASSERT_NE(twin.tree, "");
  EXPECT_EQ(variant.tree, twin.tree);
  // front() is evaluated only when the expectation fails, that is, when there is at least one
  // message.
  EXPECT_TRUE(variant.messages.empty()) << variant.messages.front();
}

// The twins pad each function name with blanks to four characters before the bracket: "LN  (",
// "SIN (", "SQRT(".
INSTANTIATE_TEST_SUITE_P(
    Variants,
    ForgivingSpellingTest,
    ::testing::Values(TwinCase{"F(x)=abs(x-y)", "F(x)=ABS (X-Y)"},
                      TwinCase{"F(x)=ABS(X-Y)", "F(x)=ABS (X-Y)"},
                      TwinCase{"F(x)=Abs   (X-y)", "F(x)=ABS (X-Y)"},
                      TwinCase{"F(x)=LN(X)+ln (y)", "F(x)=LN  (X)+LN  (Y)"},
                      TwinCase{"F(x)=sin(x)*Cos(Y)", "F(x)=SIN (X)*COS (Y)"},
                      TwinCase{"F(x)=sqrt (x^2)", "F(x)=SQRT(X^2)"},
                      TwinCase{"F(x)=exp(-x)-y", "F(x)=EXP (-X)-Y"},
                      TwinCase{"f(X)=x*y", "F(x)=X*Y"},
                      TwinCase{"F(x)=SIN(COS(X))", "F(x)=SIN (COS (X))"}),
    testing::NameFrom<&TwinCase::variant>{});

// The parse routines share one position and stop where they stop.
TEST(ParseRoutinesTest, MovePastWhatTheyUse) {
  // These texts are all valid, so any message at all fails the test.
  MessageSink sink = [](std::string_view) { ADD_FAILURE(); };
  // The number fills places 1 to 5, which leaves the position on the "+" at 6. The value must
  // equal the compiler's own 12.51L exactly, with no tolerance.
  ParseState number{"12.51+X", 1, sink};
  EXPECT_EQ(ParseNumber(number), 12.51L);
  EXPECT_EQ(number.p, 6);

  // The blank after the name is used up too: the position ends on the bracket at 5, not on the
  // blank at 4.
  ParseState name{"COS (X)", 1, sink};
  EXPECT_EQ(ParseFunctionName(name), kCos);
  EXPECT_EQ(name.p, 5);

  // The routine stops on the second "*", at 4; this is why the table above drops the "*2".
  ParseState term{"X*Y*2", 1, sink};
  EXPECT_EQ(Describe(ParseTerm(term).get()), "(* X Y)");
  EXPECT_EQ(term.p, 4);
}

TEST(ParseRoutinesTest, UnknownNameLeavesPositionAndGivesCodeSix) {
  std::vector<std::string> messages;
  MessageSink sink = [&](std::string_view l) { messages.emplace_back(l); };
  ParseState state{"+Sine (X)", 2, sink};
  EXPECT_EQ(ParseFunctionName(state), kSin);
  EXPECT_EQ(state.p, 5) << "the name, not the rest of the word";
  // An unknown name comes back as kNegate, the code of the minus, which no spelled name in these
  // tests yields. The unmoved position and the message mark the failure.
  ParseState unknown{"+Tan (X)", 2, sink};
  EXPECT_EQ(ParseFunctionName(unknown), kNegate);
  EXPECT_EQ(unknown.p, 2);
  ASSERT_EQ(messages.size(), 1u);
  // The text up to the bracket is 36 characters, and CP866 uses one byte for each, so 36 bytes cut
  // it exactly there.
  EXPECT_EQ(messages[0].substr(0, 36),
            Cp(" Ошибка в имени функции, позиция 2 ("_cp));
}

// The usual slip behind a text left unread.
TEST(UnreadHintTest, NamesTheSlip) {
  EXPECT_EQ(UnreadHint(""), "");
  EXPECT_EQ(Cp(UnreadHint("*2")),
            Cp("второе * или / - только в скобках: (X*Y)*2"_cp));
  EXPECT_EQ(Cp(UnreadHint("^3")),
            Cp("вторая степень - только в скобках: (X^2)^3"_cp));
  // The leading blank decides here, before the "+" behind it; a "+" on its own is an unfinished
  // formula.
  EXPECT_EQ(Cp(UnreadHint(" + Y")), Cp("пробел внутри формулы не читается"_cp));
  EXPECT_EQ(Cp(UnreadHint(")")), Cp("лишняя закрывающая скобка"_cp));
  EXPECT_EQ(Cp(UnreadHint("+")), Cp("формула не окончена"_cp));
  EXPECT_EQ(Cp(UnreadHint("Y")), Cp("между множителями нужен знак *"_cp));
}

TEST(ParseDefinitionTest, ReadsNoMoreThanTheLongestFormula) {
  // "F(x)=X+X+...+X+" fills the text the parser reads; a "Y" after it would
  // otherwise be added, but the "+" is now the last character and ignored.
  std::string text = "F(x)=X";
  // The length stays even here, so the final "+" can reach the limit only if that is odd. With a
  // limit of 11 the text grows 6, 8, 10 and the "+" makes 11; with 12 it would stop at 11 and the
  // assertion below would fail.
  while (text.size() + 2 < kMaxFormulaLength)
    text += "+X";
  text += "+";
  ASSERT_EQ(text.size(), kMaxFormulaLength);
  Parsed parsed = Parse(text + "Y");
  EXPECT_EQ(parsed.tree.find('Y'), std::string::npos);
  // A long sum nests to the left, so its text opens with a run of "(+ ".
  EXPECT_EQ(parsed.tree.substr(0, 6), "(+ (+ ");
  EXPECT_TRUE(parsed.messages.empty());
}

// The read-back of a formula: the tree fully bracketed, the text left
// unread, and the messages of the one parse.
struct ReadingCase {
  const char* text;
  const char* read;  // "" when there is no tree
  const char* unread;
  // Only the number of messages; their wording is checked in the ParseCase table.
  std::size_t messages;
};

void PrintTo(const ReadingCase& c, std::ostream* os) {
  *os << c.text;
}

class ReadDefinitionTest : public ::testing::TestWithParam<ReadingCase> {};

TEST_P(ReadDefinitionTest, ShowsHowTheFormulaWasReadAndWhatWasLeft) {
  const ReadingCase& c = GetParam();
  std::vector<std::string> messages;
  const DefinitionReading reading = ReadDefinition(
      c.text, [&](std::string_view line) { messages.emplace_back(line); });
  EXPECT_EQ(reading.tree ? FormulaText(reading.tree.get()) : "", c.read);
  EXPECT_EQ(reading.unread, c.unread);
  EXPECT_EQ(messages.size(), c.messages);
  // The same tree as the per-element parse.
  const Parsed parsed = Parse(c.text);
  // Parse collects into its own list, so this second run doesn't change the count checked above.
  EXPECT_EQ(reading.tree ? Describe(reading.tree.get()) : "", parsed.tree);
}

// A missing operand reads back as "?", and the name that caused it stays in the unread text: X+Z
// gives "(X+?)" and "Z". A bad number is used up whole, so 1.5.2+X goes on as (0+X) with nothing
// left. A trailing "+" is left unread without a message. With a wrong head only the "F" is passed.
INSTANTIATE_TEST_SUITE_P(
    Formulas,
    ReadDefinitionTest,
    ::testing::Values(ReadingCase{"F(x)=(X+Y)", "(X+Y)", "", 0},
                      ReadingCase{"F(x)=2*X*Y", "(2*X)", "*Y", 0},
                      ReadingCase{"F(x)=2^3^2", "(2^3)", "^2", 0},
                      ReadingCase{"F(x)=-X^2+1", "((-(X^2))+1)", "", 0},
                      ReadingCase{"F(x)=X-Y+1", "((X-Y)+1)", "", 0},
                      ReadingCase{"F(x)=X+", "X", "+", 0},
                      ReadingCase{"F(x)=X Y", "X", " Y", 0},
                      ReadingCase{"F(x)=SIN (X+Y)*0.50", "(SIN (X+Y)*0.5)", "",
                                  0},
                      ReadingCase{"F(x)=SQRT(LN  (X))", "SQRT(LN  (X))", "", 0},
                      ReadingCase{"F(x)=1.5.2+X", "(0+X)", "", 1},
                      ReadingCase{"F(x)=12.+0.001", "(12+0.001)", "", 0},
                      ReadingCase{"F(x)=X+sin(x)", "(X+SIN (X))", "", 0},
                      ReadingCase{"F(x)=X+Z", "(X+?)", "Z", 1},
                      ReadingCase{"F(x)=X)*2", "X", ")*2", 0},
                      ReadingCase{"F(x)=(X+Y", "(X+Y)", "", 1},
                      ReadingCase{"F(y)=X", "", "(y)=X", 1},
                      ReadingCase{"F", "", "", 1}),
    testing::NameFrom<&ReadingCase::text>{});

}  // namespace
}  // namespace matgame
