/*
 * Pushes bytes out to a descriptor until none remain, and keeps the signal handlers' sequences in
 * fixed arrays, so that sending them needs no allocation.
 */
#include "kit/terminal/terminal_output.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "kit/terminal/terminal_backend.h"

namespace matgame {

int WriteAllTo(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR)
        continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) {
        pollfd out = {fd, POLLOUT, 0};
        // A hang-up or an error shows on the next write.
        if (poll(&out, 1, -1) < 0 && errno != EINTR)
          return errno;
        continue;
      }
      return errno;
    }
    // write may take only part: with 4 of 10 bytes taken, the next round starts at byte 4 with 6
    // left.
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return 0;
}

void SequenceStore::Set(std::string_view bytes) {
  if (bytes.size() > kRoom)
    throw TerminalSetupError(
        "The terminal's sequences to enter and leave its screen are longer "
        "than the program keeps for them.");
  std::memcpy(bytes_, bytes.data(), bytes.size());
  size_ = bytes.size();
}

}  // namespace matgame
