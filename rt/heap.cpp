#include "rt/heap.h"

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

namespace matgame {

void KeepFreedMemory() {
#if defined(M_MMAP_THRESHOLD) && defined(M_TRIM_THRESHOLD)
  // Blocks below 4 MB come from the heap (not a mapping of their own that
  // is unmapped when freed), and a free top of the heap below 8 MB stays.
  mallopt(M_MMAP_THRESHOLD, 4 << 20);
  mallopt(M_TRIM_THRESHOLD, 8 << 20);
#endif
}

}  // namespace matgame
