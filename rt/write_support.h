// What the writing of a text file is made of below TextWriter: the words of
// its failures and the steps that reach the disk through rt/system_calls.h.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

namespace matgame {

// The run-time error of a failed create, as the old file system reported it.
int CreateErrorCode(int error, bool has_folder);
// "Нет доступа на запись: NAME", "Диск заполнен: NAME не записан, ..." and
// the like: the plain words of a failed create or write of `name` (of the
// working folder when empty).
std::string WriteFailure(int error, const std::string& name);
// The run-time error `code` of a failed write of `name`, in those words; a
// folder removed while the program is in it is said to be gone (error 3).
[[noreturn]] void ThrowWriteError(int code,
                                  const char* where,
                                  int error,
                                  const std::string& name);
// A failure once the new file has its name: it is in place, but the disk
// has not confirmed it.
[[noreturn]] void ThrowUnconfirmed(int error, const std::string& name);

// The mode a new file gets: 0666 less the umask.
mode_t NewFileMode();
// Writes all of `bytes` to `fd`: one write, repeated only for the rest of a
// short one. 0, or the errno of the failure.
int WriteAll(int fd, std::string_view bytes);
// Syncs the folder of `target`, so that the name given to the file lasts
// as the file's bytes do. A folder that cannot be opened for reading has
// nothing to sync through; a file system that cannot sync (EINVAL) is not
// an error. 0, or the errno of the failure.
int SyncFolder(const std::string& target);

}  // namespace matgame
