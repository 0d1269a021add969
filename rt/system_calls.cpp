/*
 * Forwards each file-writing step to the system through a table of function pointers that can be
 * swapped whole.
 */
#include "rt/system_calls.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <utility>

namespace matgame {

namespace {

WriteCalls g_calls = SystemWriteCalls();

}  // namespace

WriteCalls SystemWriteCalls() {
  // A lambda without captures converts to a plain pointer, and the wrapper gives the variadic open
  // a fixed signature; the system ignores `mode` unless the flags create a file.
  return {
      .open = [](const char* path, int flags,
                 mode_t mode) { return ::open(path, flags, mode); },
      .mkostemp = [](char* path_template,
                     int flags) { return ::mkostemp(path_template, flags); },
      .write = [](int fd, const void* bytes,
                  std::size_t count) { return ::write(fd, bytes, count); },
      .fsync = [](int fd) { return ::fsync(fd); },
      .linkat =
          [](int from_folder, const char* from, int to_folder, const char* to,
             int flags) {
            return ::linkat(from_folder, from, to_folder, to, flags);
          },
      .rename = [](const char* from,
                   const char* to) { return std::rename(from, to); },
      .close = [](int fd) { return ::close(fd); },
  };
}

// The reference is to the live table, so one kept across a replacement sees the new calls.
const WriteCalls& CurrentWriteCalls() {
  return g_calls;
}

WriteCalls ReplaceWriteCallsForTesting(const WriteCalls& calls) {
  return std::exchange(g_calls, calls);
}

}  // namespace matgame
