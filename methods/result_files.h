// A result file's text as the check takes it.
#pragma once

#include <string_view>

#include "methods/solution_check.h"
#include "rt/text_file.h"

namespace matgame {

// A result file's lines, read whole from text already open (simplex lines
// are longer than a viewer's).
ResultFileText ResultFileFromText(std::string_view name, TextReader& reader);

}  // namespace matgame
