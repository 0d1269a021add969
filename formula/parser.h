// The formula parser: recursive descent over the raw text. Names, X and Y
// and the head's "(x)" are read in either case and a function's blanks
// before its bracket are skipped; no other blank is, and the text after the
// point where the formula ends is left unread. Errors are written to the
// sink with the position they are about (and a hint for the usual slips),
// and parsing goes on; some leave an empty place in the tree.
#pragma once

#include <string>
#include <string_view>

#include "formula/formula_node.h"

namespace matgame {

// The longest formula text the parser reads; the rest is ignored.
inline constexpr std::size_t kMaxFormulaLength = 255;

// One parse: the text, the 1-based position of the next character, and the
// sink of its messages.
struct ParseState {
  std::string_view text;
  int p = 1;
  const MessageSink& sink;
};

// "F(x)=" formula. The caller has checked the "F". No tree when the head is
// not "(x)=".
FormulaTree ParseDefinition(std::string_view text, const MessageSink& sink);

// ParseDefinition, and the text it left unread: what follows the point where
// the formula ended (a second "*", a blank, a lower-case letter...), or all
// but the "F" when the head is wrong.
struct DefinitionReading {
  FormulaTree tree;
  std::string_view unread;
};
DefinitionReading ReadDefinition(std::string_view text,
                                 const MessageSink& sink);

// A tree as the parser read it, every operation in brackets: "2*X*Y" reads
// as "(2*X)", "-X^2" as "(-(X^2))", a function as its name and the bracketed
// argument ("SIN (X)"). An empty place shows as "?".
std::string FormulaText(const FormulaNode* node);

// Each reads from state.p, moves it past what it used and returns a subtree,
// which may be empty where a primary is missing.
FormulaTree ParseFormula(ParseState& state);
FormulaTree ParseTerm(ParseState& state);
FormulaTree ParseFactor(ParseState& state);
FormulaTree ParsePrimary(ParseState& state);

// A code 0..5 of FunctionNameTable, moving past the name and the blanks
// after it; 6 (p unchanged, the message written) when no name begins there.
int ParseFunctionName(ParseState& state);

// A run of digits and "."; 0, with a message, when the run has two points.
long double ParseNumber(ParseState& state);

// For the text a reading left unread: what the usual slip behind it is
// (a third factor without brackets, a blank, a stray bracket), or nothing.
std::string_view UnreadHint(std::string_view unread);

}  // namespace matgame
