// The few functions of the CUPS client library (libcups.so.2) the spooler
// back end calls, found with dlopen when the first print starts, so the
// program neither links nor loads CUPS until someone prints. Declared here
// by their C interface, which that library version keeps stable.
#pragma once

#include <cstddef>
#include <string>

namespace matgame::cups {

struct Http;  // http_t: a connection to the spooler
// cups_dest_t begins with the destination's name; only that is read.
struct Dest {
  char* name;
};

// The values of CUPS's enumerations the back end compares with.
constexpr int kHttpStatusContinue = 100;       // HTTP_STATUS_CONTINUE
constexpr int kIppStatusOkEventsComplete = 7;  // IPP_STATUS_OK_EVENTS_COMPLETE
constexpr const char* kFormatText = "text/plain";
constexpr const char* kSoname = "libcups.so.2";

struct Library {
  Http* (*httpConnect2)(const char* host,
                        int port,
                        void* addrlist,
                        int family,
                        int encryption,
                        int blocking,
                        int msec,
                        int* cancel);
  void (*httpClose)(Http* http);
  int (*httpFlushWrite)(Http* http);
  const char* (*cupsServer)();
  int (*ippPort)();
  int (*cupsEncryption)();
  Dest* (*cupsGetNamedDest)(Http* http, const char* name, const char* instance);
  void (*cupsFreeDests)(int num_dests, Dest* dests);
  int (*cupsCreateJob)(Http* http,
                       const char* name,
                       const char* title,
                       int num_options,
                       void* options);
  int (*cupsStartDocument)(Http* http,
                           const char* name,
                           int job_id,
                           const char* docname,
                           const char* format,
                           int last_document);
  int (*cupsWriteRequestData)(Http* http,
                              const char* buffer,
                              std::size_t length);
  int (*cupsFinishDocument)(Http* http, const char* name);
  int (*cupsCancelJob2)(Http* http, const char* name, int job_id, int purge);
  const char* (*cupsLastErrorString)();
};

// The library, loaded on the first call and kept; nullptr when it cannot be
// loaded or lacks a function, with the loader's reason in `error`.
const Library* Load(std::string& error);

}  // namespace matgame::cups
