// The printer back end of the machine's print spooler (CUPS): a job on its
// default destination, with CUPS's own settings (CUPS_SERVER included).
#pragma once

#include <memory>

#include "rt/printer.h"

namespace matgame {

// A device for "PRN". Nothing is loaded or sent before its first line, which
// loads the CUPS library and creates the job; a print of nothing sends
// nothing.
std::unique_ptr<PrinterDevice> OpenCupsPrinter();

}  // namespace matgame
