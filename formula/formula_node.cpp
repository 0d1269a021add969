/*
 * Builds the four kinds of tree node on the heap. Each maker sets the kind and the fields that
 * belong to it and leaves the others at their defaults, so code that walks a tree must test kind
 * before it relies on a field. Subtrees are moved in and belong to the new node.
 */
#include "formula/formula_node.h"

#include <utility>

namespace matgame {

FormulaTree MakeOperatorNode(char op, FormulaTree left, FormulaTree right) {
  auto node = std::make_unique<FormulaNode>();
  node->kind = NodeKind::OperatorNode;
  node->op = op;
  node->left = std::move(left);
  node->right = std::move(right);
  return node;
}

FormulaTree MakeFunctionNode(int function, FormulaTree argument) {
  auto node = std::make_unique<FormulaNode>();
  node->kind = NodeKind::FunctionNode;
  node->function = function;
  node->argument = std::move(argument);
  return node;
}

FormulaTree MakeNumberNode(long double value) {
  auto node = std::make_unique<FormulaNode>();
  node->kind = NodeKind::NumberNode;
  node->value = value;
  return node;
}

FormulaTree MakeVariableNode(char name) {
  auto node = std::make_unique<FormulaNode>();
  node->kind = NodeKind::VariableNode;
  node->name = name;
  return node;
}

}  // namespace matgame
