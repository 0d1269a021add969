// "Ввод данных" -> "Матрицей": the screen on which the user types a payoff
// matrix element by element and saves it as "Dannie.txt".
#pragma once

#include "kit/console.h"

namespace matgame {

// Asks for the counts, then for every element, confirming each step; writes
// "Dannie.txt" only when both steps were confirmed. Esc in any field leaves
// at once and keeps the earlier file.
void EnterMatrix(Console& console);

// Where the prompt of element (i, j) of an R x C matrix starts (absolute).
// Up to 9 rows the rows are two apart, up to 11 columns the fields start at
// column 11; larger matrices are packed so every field stays in the work
// area.
int ElementRow(int i, int rows);
int ElementColumn(int j, int columns);

}  // namespace matgame
