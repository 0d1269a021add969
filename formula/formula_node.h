// The payoff formula as a tree: what the parser builds and the evaluator
// walks. Each node owns its subtrees; the caller owns the root.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string_view>

namespace matgame {

enum class NodeKind : int {
  OperatorNode = 0,
  FunctionNode = 1,
  NumberNode = 2,
  VariableNode = 3,
};

// Function codes 0..5 are the names of FunctionNameTable; 6 is the negation
// the parser makes for a leading minus sign.
enum FunctionCode : int {
  kSin = 0,
  kCos = 1,
  kLn = 2,
  kExp = 3,
  kAbs = 4,
  kSqrt = 5,
  kNegate = 6,
};

// The names exactly as they stand in a formula: four characters, blanks
// included, in the order of the codes.
inline constexpr std::array<std::string_view, 6> FunctionNameTable = {
    "SIN ", "COS ", "LN  ", "EXP ", "ABS ", "SQRT"};

struct FormulaNode {
  NodeKind kind = NodeKind::NumberNode;
  char op = 0;                            // OperatorNode: + - * / ^
  int function = 0;                       // FunctionNode: a FunctionCode
  long double value = 0;                  // NumberNode
  char name = 0;                          // VariableNode: X or Y
  std::unique_ptr<FormulaNode> left;      // OperatorNode; may be empty
  std::unique_ptr<FormulaNode> right;     // OperatorNode; may be empty
  std::unique_ptr<FormulaNode> argument;  // FunctionNode; may be empty
};

using FormulaTree = std::unique_ptr<FormulaNode>;

FormulaTree MakeOperatorNode(char op, FormulaTree left, FormulaTree right);
FormulaTree MakeFunctionNode(int function, FormulaTree argument);
FormulaTree MakeNumberNode(long double value);
FormulaTree MakeVariableNode(char name);

// Where the parser and the evaluator write their messages: one call per
// message line (CP866 text without the line end). The formula entry passes
// one that writes to the work area; tests collect the lines.
using MessageSink = std::function<void(std::string_view line)>;

}  // namespace matgame
