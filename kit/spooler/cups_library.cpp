/*
 * Opens the CUPS client library at run time and fills a table of function pointers, looked up by
 * name. Load runs LoadOnce on its first call only; LoadOnce opens the library and has Find fill
 * one table entry at a time. Later calls get the same stored result, a failure included.
 */
#include "kit/spooler/cups_library.h"

#include <dlfcn.h>

namespace matgame::cups {

namespace {

// Function is deduced from the table's member, so the signature comes from the header alone; dlsym
// matches only the name.
template <typename Function>
bool Find(void* handle,
          const char* name,
          Function& function,
          std::string& error) {
  void* symbol = dlsym(handle, name);
  if (symbol == nullptr) {
    // For a missing httpClose the text is "libcups.so.2: httpClose".
    error = std::string(kSoname) + ": " + name;
    return false;
  }
  // POSIX guarantees that a data pointer from dlsym converts to a function.
  function = reinterpret_cast<Function>(symbol);
  return true;
}

struct Loaded {
  Library library{};
  bool ok = false;
  std::string error;
};

Loaded LoadOnce() {
  Loaded out;
  // Kept open for the rest of the run: CUPS keeps state of its own.
  void* handle = dlopen(kSoname, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    // dlerror may return null, which a std::string cannot be assigned from.
    const char* reason = dlerror();
    out.error = reason != nullptr ? reason : kSoname;
    return out;
  }
  Library& l = out.library;
  // The && chain stops at the first missing name, so error keeps that one and later pointers stay
  // null. A member added to Library needs its own line here, or it stays null while ok is true.
  out.ok =
      Find(handle, "httpConnect2", l.httpConnect2, out.error) &&
      Find(handle, "httpClose", l.httpClose, out.error) &&
      Find(handle, "httpSetTimeout", l.httpSetTimeout, out.error) &&
      Find(handle, "httpFlushWrite", l.httpFlushWrite, out.error) &&
      Find(handle, "cupsServer", l.cupsServer, out.error) &&
      Find(handle, "ippPort", l.ippPort, out.error) &&
      Find(handle, "cupsEncryption", l.cupsEncryption, out.error) &&
      Find(handle, "cupsGetNamedDest", l.cupsGetNamedDest, out.error) &&
      Find(handle, "cupsFreeDests", l.cupsFreeDests, out.error) &&
      Find(handle, "cupsCreateJob", l.cupsCreateJob, out.error) &&
      Find(handle, "cupsStartDocument", l.cupsStartDocument, out.error) &&
      Find(handle, "cupsWriteRequestData", l.cupsWriteRequestData, out.error) &&
      Find(handle, "cupsFinishDocument", l.cupsFinishDocument, out.error) &&
      Find(handle, "cupsCancelJob2", l.cupsCancelJob2, out.error) &&
      Find(handle, "cupsLastErrorString", l.cupsLastErrorString, out.error) &&
      Find(handle, "ippNewRequest", l.ippNewRequest, out.error) &&
      Find(handle, "ippAddString", l.ippAddString, out.error) &&
      Find(handle, "ippAddInteger", l.ippAddInteger, out.error) &&
      Find(handle, "cupsDoRequest", l.cupsDoRequest, out.error) &&
      Find(handle, "ippFindAttribute", l.ippFindAttribute, out.error) &&
      Find(handle, "ippGetCount", l.ippGetCount, out.error) &&
      Find(handle, "ippGetInteger", l.ippGetInteger, out.error) &&
      Find(handle, "ippGetString", l.ippGetString, out.error) &&
      Find(handle, "ippDelete", l.ippDelete, out.error);
  return out;
}

}  // namespace

const Library* Load(std::string& error) {
  static const Loaded loaded = LoadOnce();
  // Overwrites the caller's text on success too, with an empty string.
  error = loaded.error;
  return loaded.ok ? &loaded.library : nullptr;
}

}  // namespace matgame::cups
