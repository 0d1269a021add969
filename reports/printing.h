// Printing the report's main part and the result files on the printer
// device "PRN", and the pieces the title page shares: the print question,
// the print copy and the box that leads back to the main menu.
#pragma once

#include <cstddef>

#include "kit/console.h"
#include "rt/text_file.h"

namespace matgame {

// A printed line is at most this many characters; the rest is not printed.
inline constexpr std::size_t kPrintLineLimit = 80;

// The answer to "Вывести на печать ? (Y/N)": Y or y, N or n, any other key.
enum class PrintAnswer { kYes, kNo, kOther };
PrintAnswer AskToPrint(Console& console);

// Opens "PRN", asks the user to prepare the printer (the box on
// `box_row`; any key goes on), then prints every line of `source`, cut to
// 80 characters, and closes the printer.
void PrintCopy(Console& console, TextReader& source, int box_row);

// The return box, its tone and one key; then the window is the whole
// screen, light grey on black.
void ShowReturnBox(Console& console);

// "Основная часть": offers to print "d3.txt" (a program text: the current
// directory first, then the program's data folder).
void PrintMainPart(Console& console);

// "Результаты": asks which result file to print, shows its name and offers
// to print it; N asks again, any other key than Y leaves.
void PrintResults(Console& console);

}  // namespace matgame
