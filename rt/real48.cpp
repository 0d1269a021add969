/*
 * Raises error 205 out of line for the inline ToReal48.
 */
#include "rt/real48.h"

#include "rt/run_error.h"

namespace matgame::real48_detail {

void Overflow() {
  ThrowRunError(kFloatingPointOverflow, "ToReal48");
}

}  // namespace matgame::real48_detail
