// Preloaded into the program by tests/e2e/test_kills.py: a signal at a
// chosen system call, once. MATGAME_KILL_AT names the call ("rename" of a
// temporary, "unlink" of the scratch file "f.txt"), MATGAME_KILL_SIGNAL the
// signal's number, MATGAME_KILL_ONCE a file that must exist and is removed
// when the signal is sent, so that a later run of the program goes on.
#include <dlfcn.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <string_view>

namespace {

void MaybeKill(std::string_view call, std::string_view path) {
  const char* at = getenv("MATGAME_KILL_AT");
  const char* once = getenv("MATGAME_KILL_ONCE");
  const char* sig = getenv("MATGAME_KILL_SIGNAL");
  if (at == nullptr || once == nullptr || sig == nullptr || call != at)
    return;
  const bool wanted =
      call == "rename" ? path.find(".matgame-") != path.npos : path == "f.txt";
  if (wanted && access(once, F_OK) == 0 && unlink(once) == 0)
    kill(getpid(), atoi(sig));
}

template <typename Function>
Function Next(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" int rename(const char* from, const char* to) {
  MaybeKill("rename", from);
  static const auto next = Next<int (*)(const char*, const char*)>("rename");
  return next(from, to);
}

extern "C" int unlink(const char* path) {
  MaybeKill("unlink", path);
  static const auto next = Next<int (*)(const char*)>("unlink");
  return next(path);
}
