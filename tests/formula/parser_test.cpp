/*
 * Checks how formula text becomes a tree, which messages are written and where reading stops.
 * Parse turns the tree into prefix text so that its shape can be compared as a string, and the
 * table of cases runs through it. Further tests call single parse routines to check the shared
 * position, and the last suite checks ReadDefinition, which also returns the unread rest and has
 * to build the same tree as ParseDefinition.
 */
#include "formula/parser.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "rt/cp866.h"

namespace matgame {
namespace {

// A tree as prefix text: "(+ X (SIN Y))"; an empty place is "_".
std::string Describe(const FormulaNode* node) {
  // Ends the recursion and makes an operand that could not be read visible: "X*a" gives "(* X _)".
  if (node == nullptr)
    return "_";
  switch (node->kind) {
    case NodeKind::OperatorNode:
      return std::string("(") + node->op + " " + Describe(node->left.get()) +
             " " + Describe(node->right.get()) + ")";
    case NodeKind::FunctionNode: {
      // Indexed by the function code, so the order has to match the codes the parser assigns. NEG,
      // the unary minus, comes last at index 6.
      static const char* const kNames[] = {"SIN", "COS",  "LN", "EXP",
                                           "ABS", "SQRT", "NEG"};
      return std::string("(") + kNames[node->function] + " " +
             Describe(node->argument.get()) + ")";
    }
    case NodeKind::NumberNode: {
      char text[64];
      // %Lg drops trailing zeros and a bare point, so "12." shows as 12. It keeps six significant
      // digits, so longer numbers in a case would not show in full.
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
  MessageSink sink = [&](std::string_view line) {
    parsed.messages.emplace_back(line);
  };
  FormulaTree tree = ParseDefinition(text, sink);
  // No tree at all gives an empty string, which differs from the "_" of an empty place inside a
  // tree.
  parsed.tree = tree ? Describe(tree.get()) : "";
  return parsed;
}

std::string Cp(std::string_view cp866) {
  return std::string(cp866);
}

// These two come as a pair when a name is not recognised: the lookup reports the name, and then
// the missing bracketed argument is reported too.
const std::string kBadName = Cp(" Ошибка в имени функции"_cp);
const std::string kNotBracketed = Cp("Ошибка : аргумент не в скобках"_cp);

struct ParseCase {
  const char* text;
  const char* tree;
  std::vector<std::string> messages;
};

class ParseDefinitionTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseDefinitionTest, GivesTreeAndMessages) {
  const ParseCase& c = GetParam();
  Parsed parsed = Parse(c.text);
  EXPECT_EQ(parsed.tree, c.tree);
  EXPECT_EQ(parsed.messages, c.messages);
}

// A function name takes exactly four places, padded with blanks, and is in capitals: "SIN (X)" and
// "LN  (X)" are read, while "SIN(X)" and "LN (X)" are not. A power or product takes one operator,
// but sums chain to the left. A plus at the very end is dropped, whereas "X^" keeps its node with
// an empty place. A missing closing bracket is reported and the tree is kept.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    ParseDefinitionTest,
    ::testing::Values(
        ParseCase{"F(x)=(X+Y)", "(+ X Y)", {}},
        ParseCase{"F(x)=SIN (X)+1", "(+ (SIN X) 1)", {}},
        ParseCase{"F(x)=SIN (COS (X))", "(SIN (COS X))", {}},
        ParseCase{"F(x)=SIN(X)", "", {kBadName, kNotBracketed}},
        ParseCase{"F(x)=LN  (X)", "(LN X)", {}},
        ParseCase{"F(x)=LN (X)", "", {kBadName, kNotBracketed}},
        ParseCase{"F(x)=x+y", "", {kBadName, kNotBracketed}},
        ParseCase{"F(x)=X*Y*2", "(* X Y)", {}},
        ParseCase{"F(x)=(X*Y)*2", "(* (* X Y) 2)", {}},
        ParseCase{"F(x)=2^3^2", "(^ 2 3)", {}},
        ParseCase{"F(x)=-X^2", "(NEG (^ X 2))", {}},
        ParseCase{"F(x)=-X+Y", "(+ (NEG X) Y)", {}},
        ParseCase{"F(x)=X-Y+1", "(+ (- X Y) 1)", {}},
        ParseCase{"F(x)=X/Y-2*X", "(- (/ X Y) (* 2 X))", {}},
        ParseCase{"F(x)=X+", "X", {}},
        ParseCase{"F(x)=X Y", "X", {}},
        ParseCase{"F(x)=1.5.2", "0", {}},
        ParseCase{"F(x)=3.25", "3.25", {}},
        ParseCase{"F(x)=12.", "12", {}},
        ParseCase{"F(x)=SQRT(EXP (X))", "(SQRT (EXP X))", {}},
        ParseCase{"F(x)=ABS (X)", "(ABS X)", {}},
        ParseCase{"F(y)=X", "", {Cp(" Ошибка  Описание функции"_cp)}},
        ParseCase{"F(x)", "", {Cp(" Ошибка  Описание функции"_cp)}},
        ParseCase{"F(x)=(X+Y",
                  "(+ X Y)",
                  {Cp(" Ошибка : нет закрытой скобки"_cp)}},
        ParseCase{
            "F(x)=SIN (X",
            "(SIN X)",
            {Cp("Ошибка: нет закрытой скобки при описании аргумента"_cp)}},
        ParseCase{"F(x)=X*a",
                  "(* X _)",
                  {Cp(" Имя не прочитано"_cp), kNotBracketed}},
        ParseCase{"F(x)=X+EXP", "(+ X _)", {kBadName, kNotBracketed}},
        ParseCase{"F(x)=X^", "(^ X _)", {kBadName, kNotBracketed}},
        ParseCase{"F(x)=ABS X", "", {kNotBracketed}},
        ParseCase{"F(x)=", "", {kBadName, kNotBracketed}}));

// The parse routines share one position and stop where they stop.
TEST(ParseRoutinesTest, MovePastWhatTheyUse) {
  // None of these texts may cause a message, so the sink itself fails the test.
  MessageSink sink = [](std::string_view) { ADD_FAILURE(); };
  ParseState number{"12.5.1+X", 1, sink};
  EXPECT_EQ(ParseNumber(number), 0);
  // Positions count from 1. The second point spoils the value, which becomes 0, yet the whole of
  // "12.5.1" is consumed and the position rests on the plus.
  EXPECT_EQ(number.p, 7);

  ParseState name{"COS (X)", 1, sink};
  EXPECT_EQ(ParseFunctionName(name), kCos);
  // The name used its four places, blank included, and the position is on the bracket.
  EXPECT_EQ(name.p, 5);

  ParseState term{"X*Y*2", 1, sink};
  EXPECT_EQ(Describe(ParseTerm(term).get()), "(* X Y)");
  // X*Y was used and the position stays on the second star, which is why that factor is not
  // multiplied in.
  EXPECT_EQ(term.p, 4);
}

TEST(ParseRoutinesTest, UnknownNameLeavesPositionAndGivesCodeSix) {
  std::vector<std::string> messages;
  MessageSink sink = [&](std::string_view l) { messages.emplace_back(l); };
  ParseState state{"Sin (X)", 1, sink};
  // A failed lookup returns the same code as the unary minus, so the message and the unmoved
  // position are what mark the failure.
  EXPECT_EQ(ParseFunctionName(state), kNegate);
  EXPECT_EQ(state.p, 1);
  EXPECT_EQ(messages, std::vector<std::string>{kBadName});
}

TEST(ParseDefinitionTest, ReadsNoMoreThanTheLongestFormula) {
  // "F(x)=X+X+...+X+" fills the text the parser reads; a "Y" after it would
  // otherwise be added, but the "+" is now the last character and ignored.
  std::string text = "F(x)=X";
  // The length starts at 6 and grows by two, so after the final plus it is odd. The text can fill
  // the limit exactly only when kMaxFormulaLength is odd; the ASSERT below catches a limit for
  // which this fails.
  while (text.size() + 2 < kMaxFormulaLength)
    text += "+X";
  text += "+";
  ASSERT_EQ(text.size(), kMaxFormulaLength);
  Parsed parsed = Parse(text + "Y");
  EXPECT_EQ(parsed.tree.find('Y'), std::string::npos);
  // Two nested openings at the start show that the long sum was really parsed and leans to the
  // left.
  EXPECT_EQ(parsed.tree.substr(0, 6), "(+ (+ ");
  EXPECT_TRUE(parsed.messages.empty());
}

// The read-back of a formula: the tree fully bracketed, the text left
// unread, and the messages of the one parse.
struct ReadingCase {
  const char* text;
  const char* read;  // "" when there is no tree
  const char* unread;
  // Only the number of messages is compared here; their wording is covered by the table of parse
  // cases.
  std::size_t messages;
};

class ReadDefinitionTest : public ::testing::TestWithParam<ReadingCase> {};

TEST_P(ReadDefinitionTest, ShowsHowTheFormulaWasReadAndWhatWasLeft) {
  const ReadingCase& c = GetParam();
  std::vector<std::string> messages;
  const DefinitionReading reading = ReadDefinition(
      c.text, [&](std::string_view line) { messages.emplace_back(line); });
  // A missing tree is mapped to an empty string here, so FormulaText is not called with null.
  EXPECT_EQ(reading.tree ? FormulaText(reading.tree.get()) : "", c.read);
  EXPECT_EQ(reading.unread, c.unread);
  EXPECT_EQ(messages.size(), c.messages);
  // The same tree as the per-element parse.
  const Parsed parsed = Parse(c.text);
  EXPECT_EQ(reading.tree ? Describe(reading.tree.get()) : "", parsed.tree);
}

// The unread text shows where each rule stopped: 2*X*Y leaves "*Y". In X+SIN(X) the plus is used
// and its empty place prints as "?", while the unrecognised name is not consumed and stays unread.
// With nothing after it, the plus of "X+" is itself unread. For "F(y)=X" the heading matches just
// the F, so the rest begins at the bracket. Names are printed with their padding and numbers
// without trailing zeros, as 0.50 becomes 0.5.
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
                      ReadingCase{"F(x)=1.5.2+X", "(0+X)", "", 0},
                      ReadingCase{"F(x)=12.+0.001", "(12+0.001)", "", 0},
                      ReadingCase{"F(x)=X+SIN(X)", "(X+?)", "SIN(X)", 2},
                      ReadingCase{"F(x)=x+y", "", "x+y", 2},
                      ReadingCase{"F(x)=(X+Y", "(X+Y)", "", 1},
                      ReadingCase{"F(y)=X", "", "(y)=X", 1},
                      ReadingCase{"F", "", "", 1}));

}  // namespace
}  // namespace matgame
