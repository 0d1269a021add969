// The system calls through which a text file is written and put in place,
// in one table, so that a test can make any of them fail and see what the
// writer leaves behind.
#pragma once

#include <sys/types.h>

#include <cstddef>

namespace matgame {

struct WriteCalls {
  int (*open)(const char* path, int flags, mode_t mode);
  int (*mkostemp)(char* path_template, int flags);
  ssize_t (*write)(int fd, const void* bytes, std::size_t count);
  int (*fsync)(int fd);
  int (*linkat)(int from_folder,
                const char* from,
                int to_folder,
                const char* to,
                int flags);
  int (*rename)(const char* from, const char* to);
  int (*close)(int fd);
};

// The system's own calls.
WriteCalls SystemWriteCalls();
// The calls the writer makes: the system's unless a test replaced them.
const WriteCalls& CurrentWriteCalls();
// Tests: the writer makes `calls` from now on; the earlier table is
// returned, to be put back.
WriteCalls ReplaceWriteCallsForTesting(const WriteCalls& calls);

}  // namespace matgame
