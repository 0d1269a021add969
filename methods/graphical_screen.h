// The graphical method's action: the picture of the lines in the work area
// beside the solution, and "graf.txt".
#pragma once

#include <cstdint>

#include "kit/console.h"
#include "methods/graphical.h"
#include "methods/graphical_picture.h"

namespace matgame {

// Main-menu key 34: reads a game with two rows or two columns, draws its
// lines and envelope, shows both players' strategies and the value and
// writes "graf.txt". Another game gets a message and nothing is written.
void SolveGraphical(Console& console);

// The attribute a picture cell is shown in on the work area's cyan.
std::uint8_t PictureCellAttr(PictureCell kind);

}  // namespace matgame
