/*
 * Turns the text of a formula into a tree by recursive descent: ParseFormula calls ParseTerm, that
 * ParseFactor, that ParsePrimary, which comes back to ParseFormula for brackets and arguments.
 * They share one ParseState, whose position moves on as characters are used and whose sink takes
 * the messages. ReadDefinition checks the head, starts the descent and returns the tree with the
 * unread rest, for which UnreadHint picks a hint by its first character. FormulaText goes the
 * other way, from tree to text.
 */
#include "formula/parser.h"

#include <cstddef>
#include <string>
#include <utility>

#include "rt/cp866.h"
#include "rt/number_text.h"

namespace matgame {
namespace {

// The character at the position, or -1 past the end of the text (every
// test against a character then fails).
int CharAt(const ParseState& state) {
  if (state.p < 1 || static_cast<std::size_t>(state.p) > state.text.size())
    return -1;
  // Without the unsigned cast a byte of 255 would, where char is signed, read as -1, the mark of
  // the end.
  return static_cast<unsigned char>(
      state.text[static_cast<std::size_t>(state.p) - 1]);
}

// Up to `count` characters from the position.
std::string_view CharsFrom(const ParseState& state, std::size_t count) {
  std::size_t from = static_cast<std::size_t>(state.p) - 1;
  if (from >= state.text.size())
    return {};
  return state.text.substr(from, count);
}

bool IsDigit(int c) {
  return c >= '0' && c <= '9';
}

int ToUpper(int c) {
  return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
}

bool IsLetter(int c) {
  return ToUpper(c) >= 'A' && ToUpper(c) <= 'Z';
}

// A message, the position it is about and, for the usual slips, a hint.
void Report(const ParseState& state,
            std::string_view message,
            int position,
            std::string_view hint = {}) {
  std::string line(message);
  line += ", позиция "_cp;
  line += std::to_string(position);
  if (!hint.empty()) {
    line += " (";
    line += hint;
    line += ")";
  }
  state.sink(line);
}

}  // namespace

FormulaTree ParseDefinition(std::string_view text, const MessageSink& sink) {
  return ReadDefinition(text, sink).tree;
}

DefinitionReading ReadDefinition(std::string_view text,
                                 const MessageSink& sink) {
  // Position 2, because the caller has already checked the "F" at position 1.
  ParseState state{text.substr(0, kMaxFormulaLength), 2, sink};
  std::string head(CharsFrom(state, 4));
  for (char& c : head)
    c = static_cast<char>(ToUpper(static_cast<unsigned char>(c)));
  if (head != "(X)=") {
    // Two texts written one after the other on one line.
    sink(std::string(" Ошибка "_cp) + std::string(" Описание функции"_cp));
    // CharsFrom does not move the position, so this is still everything from character 2.
    return {nullptr, CharsFrom(state, kMaxFormulaLength)};
  }
  // In "F(x)=2*X" the head takes characters 2 to 5, and the formula starts with the "2" at 6.
  state.p = 6;
  FormulaTree tree = ParseFormula(state);
  // The unread part is a view into the caller's text and must not outlive it.
  return {std::move(tree), CharsFrom(state, kMaxFormulaLength)};
}

std::string FormulaText(const FormulaNode* node) {
  if (node == nullptr)
    return "?";
  switch (node->kind) {
    case NodeKind::OperatorNode:
      return "(" + FormulaText(node->left.get()) + node->op +
             FormulaText(node->right.get()) + ")";
    case NodeKind::FunctionNode: {
      // A code without a name in the table, such as kNegate, is written as a minus.
      if (node->function < 0 ||
          node->function >= static_cast<int>(FunctionNameTable.size()))
        return "(-" + FormulaText(node->argument.get()) + ")";
      // The argument's own brackets are the function's.
      std::string argument = FormulaText(node->argument.get());
      // An operator's text begins and ends with its own brackets; cutting them gives "SIN (X+1)"
      // instead of "SIN ((X+1))". A negation is a function node and keeps its own: "SIN ((-X))".
      if (node->argument && node->argument->kind == NodeKind::OperatorNode)
        argument = argument.substr(1, argument.size() - 2);
      return std::string(
                 FunctionNameTable[static_cast<std::size_t>(node->function)]) +
             "(" + argument + ")";
    }
    case NodeKind::NumberNode: {
      // The value as read, without the zeros a fixed form adds.
      return FormatCompact(node->value, 15);
    }
    case NodeKind::VariableNode:
      return std::string(1, node->name);
  }
  return "?";
}

FormulaTree ParseFormula(ParseState& state) {
  int sign = '+';
  if (CharAt(state) == '+' || CharAt(state) == '-') {
    sign = CharAt(state);
    ++state.p;
  }
  FormulaTree node = ParseTerm(state);
  // The leading sign covers the whole first term and no more: "-2*X+Y" reads as "((-(2*X))+Y)". A
  // leading plus leaves no node.
  if (sign == '-')
    node = MakeFunctionNode(kNegate, std::move(node));
  // Each pass makes the tree so far the left operand, so "8-3-2" groups as "((8-3)-2)", which is 3
  // and not 7.
  for (;;) {
    // A sign as the very last character is ignored.
    if (static_cast<std::size_t>(state.p) == state.text.size())
      break;
    int op = CharAt(state);
    if (op != '+' && op != '-')
      break;
    ++state.p;
    FormulaTree right = ParseTerm(state);
    node = MakeOperatorNode(static_cast<char>(op), std::move(node),
                            std::move(right));
  }
  return node;
}

FormulaTree ParseTerm(ParseState& state) {
  FormulaTree node = ParseFactor(state);
  // A term takes one "*" or "/" and does not loop. A second one also ends ParseFormula, which goes
  // on only at a sign, and so stays unread.
  int op = CharAt(state);
  if (op == '*' || op == '/') {
    ++state.p;
    FormulaTree right = ParseFactor(state);
    node = MakeOperatorNode(static_cast<char>(op), std::move(node),
                            std::move(right));
  }
  return node;
}

FormulaTree ParseFactor(ParseState& state) {
  FormulaTree node = ParsePrimary(state);
  if (CharAt(state) == '^') {
    ++state.p;
    // The exponent is a primary, so a sign needs brackets: "X^(-1)". In "X^-1" the "-" is
    // reported, the exponent stays empty and ParseFormula then takes "-1" as a subtraction.
    FormulaTree right = ParsePrimary(state);
    node = MakeOperatorNode('^', std::move(node), std::move(right));
  }
  return node;
}

FormulaTree ParsePrimary(ParseState& state) {
  int c = CharAt(state);
  // A number must begin with a digit: ".5" falls through to ParseFunctionName and is reported
  // there.
  if (IsDigit(c))
    return MakeNumberNode(ParseNumber(state));
  // Can be tested before the function names because none of them begins with X or Y.
  if (ToUpper(c) == 'X' || ToUpper(c) == 'Y') {
    ++state.p;
    return MakeVariableNode(static_cast<char>(ToUpper(c)));
  }
  if (c == '(') {
    ++state.p;
    FormulaTree node = ParseFormula(state);
    // A missing bracket is reported, but the subtree is kept and the position stays where it is.
    if (CharAt(state) == ')')
      ++state.p;
    else
      Report(state, " Ошибка : нет закрытой скобки"_cp, state.p);
    return node;
  }
  // kNegate can serve as the sign of failure because no name in the table has that code.
  const int code = ParseFunctionName(state);
  if (code == kNegate)
    return nullptr;  // the name's message said why
  if (CharAt(state) != '(') {
    Report(state, "Ошибка : аргумент не в скобках"_cp, state.p,
           "после имени функции нужна скобка"_cp);
    return nullptr;
  }
  ++state.p;
  FormulaTree node = MakeFunctionNode(code, ParseFormula(state));
  if (CharAt(state) == ')')
    ++state.p;
  else
    Report(state, "Ошибка: нет закрытой скобки при описании аргумента"_cp,
           state.p);
  return node;
}

int ParseFunctionName(ParseState& state) {
  // The letters from the position, in either case; a name is the first
  // letters of that run, and the blanks after it belong to it.
  std::string word;
  // Looks ahead with its own index; state.p stays at the start of the word, which is the position
  // the messages below give.
  for (std::size_t k = static_cast<std::size_t>(state.p) - 1;
       k < state.text.size() &&
       IsLetter(static_cast<unsigned char>(state.text[k]));
       ++k)
    word.push_back(
        static_cast<char>(ToUpper(static_cast<unsigned char>(state.text[k]))));
  for (std::size_t code = 0; code < FunctionNameTable.size(); ++code) {
    std::string_view name = FunctionNameTable[code];
    // Cuts the padding: "LN  " becomes "LN". "SQRT" has no blank, so find gives npos and the whole
    // name stays.
    name = name.substr(0, name.find(' '));
    // The name need only begin the word: "sinx" matches SIN and leaves the position on the "x",
    // where ParsePrimary reports the missing bracket. A shorter word such as "SI" matches nothing.
    if (word.compare(0, name.size(), name) != 0)
      continue;
    state.p += static_cast<int>(name.size());
    while (CharAt(state) == ' ')
      ++state.p;
    return static_cast<int>(code);
  }
  // No name begins here: say what does stand here.
  const int c = CharAt(state);
  if (c < 0)
    Report(state, " Ошибка: формула не окончена"_cp, state.p);
  else if (word.size() == 1)
    Report(state, " Имя не прочитано"_cp, state.p, "переменные: X и Y"_cp);
  else if (!word.empty())
    Report(state, " Ошибка в имени функции"_cp, state.p,
           "функции: SIN COS LN EXP ABS SQRT"_cp);
  else if (c == ' ')
    Report(state, " Ошибка: лишний пробел"_cp, state.p);
  else
    Report(state, " Ошибка: здесь нужно число, X, Y, скобка или функция"_cp,
           state.p);
  return kNegate;
}

std::string_view UnreadHint(std::string_view unread) {
  if (unread.empty())
    return {};
  switch (unread.front()) {
    case '*':
    case '/':
      return "второе * или / - только в скобках: (X*Y)*2"_cp;
    case '^':
      return "вторая степень - только в скобках: (X^2)^3"_cp;
    case '+':
    case '-':
      return "формула не окончена"_cp;
    case ' ':
      return "пробел внутри формулы не читается"_cp;
    case ')':
      return "лишняя закрывающая скобка"_cp;
    default:
      return "между множителями нужен знак *"_cp;
  }
}

long double ParseNumber(ParseState& state) {
  std::string text;
  int points = 0;
  for (int c = CharAt(state); IsDigit(c) || c == '.'; c = CharAt(state)) {
    if (c == '.')
      ++points;
    text.push_back(static_cast<char>(c));
    ++state.p;
  }
  if (points > 1) {
    // The whole run has been passed by now, so its length is taken off to name its start: "1.2.3"
    // from position 6 ends at 11, and 11 - 5 = 6.
    Report(state, std::string(" Ошибка в числе "_cp) + text,
           state.p - static_cast<int>(text.size()));
    return 0;
  }
  // "12." is twelve.
  if (!text.empty() && text.back() == '.')
    text.pop_back();
  long double value = 0;
  if (text.empty() || !ParseReal(text, value))
    return 0;
  return value;
}

}  // namespace matgame
