// The bytes the back end sends to the terminal, and the fixed stores of the
// sequences its signal handlers send; everything here is safe to call from
// a signal handler except SequenceStore::Set.
#pragma once

#include <cstddef>
#include <string_view>

namespace matgame {

// Writes all of `size` bytes to `fd`. A terminal whose buffer is full
// (EAGAIN on a non-blocking descriptor) is waited for with poll(), not
// asked again at once. 0, or the errno of any other failure.
int WriteAllTo(int fd, const char* data, std::size_t size);

// A sequence kept for the signal handlers, which may not allocate.
class SequenceStore {
 public:
  static constexpr std::size_t kRoom = 512;

  // Throws TerminalSetupError for a sequence longer than the store: cut,
  // it would leave the terminal in a half-restored state.
  void Set(std::string_view bytes);
  const char* data() const { return bytes_; }
  std::size_t size() const { return size_; }

 private:
  char bytes_[kRoom] = {};
  std::size_t size_ = 0;
};

}  // namespace matgame
