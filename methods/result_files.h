// The reading of the result files the check judges: the only part of it that
// opens files.
#pragma once

#include <string_view>
#include <vector>

#include "methods/solution_check.h"
#include "rt/text_file.h"

namespace matgame {

// A result file's lines, read whole from text already open (simplex lines
// are longer than a viewer's).
ResultFileText ResultFileFromText(std::string_view name, TextReader& reader);

// The result files of CheckedResultFiles that exist in the current folder,
// each read as ResultFileFromText.
std::vector<ResultFileText> ReadResultFiles();

}  // namespace matgame
