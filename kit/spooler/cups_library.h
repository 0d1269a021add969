// The few functions of the CUPS client library (libcups.so.2) the spooler
// back end calls, found with dlopen when the first print starts, so the
// program neither links nor loads CUPS until someone prints. Declared here
// by their C interface, which that library version keeps stable.
#pragma once

#include <cstddef>
#include <string>

namespace matgame::cups {

struct Http;       // http_t: a connection to the spooler
struct Ipp;        // ipp_t: a request or a response
struct Attribute;  // ipp_attribute_t: one attribute of a response
// cups_dest_t begins with the destination's name; only that is read.
struct Dest {
  char* name;
};

// The values of CUPS's enumerations the back end compares with.
constexpr int kHttpStatusContinue = 100;       // HTTP_STATUS_CONTINUE
constexpr int kIppStatusOkEventsComplete = 7;  // IPP_STATUS_OK_EVENTS_COMPLETE
constexpr const char* kFormatText = "text/plain";
// IPP's own numbers: operations, value tags and the states of a job and of
// a printer.
constexpr int kOpGetJobAttributes = 0x0009;
constexpr int kOpGetPrinterAttributes = 0x000B;
constexpr int kTagZero = 0x00;  // any value tag, in a search
constexpr int kTagOperation = 0x01;
constexpr int kTagInteger = 0x21;
constexpr int kTagUri = 0x45;
constexpr int kJobStopped = 6;
constexpr int kJobCanceled = 7;
constexpr int kJobAborted = 8;
constexpr int kJobCompleted = 9;
constexpr int kPrinterStopped = 5;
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
  // `callback` answers whether to go on waiting once `timeout` seconds
  // have passed without a byte.
  void (*httpSetTimeout)(Http* http,
                         double timeout,
                         int (*callback)(Http* http, void* data),
                         void* data);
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
  Ipp* (*ippNewRequest)(int operation);
  Attribute* (*ippAddString)(Ipp* ipp,
                             int group,
                             int value_tag,
                             const char* name,
                             const char* language,
                             const char* value);
  Attribute* (*ippAddInteger)(Ipp* ipp,
                              int group,
                              int value_tag,
                              const char* name,
                              int value);
  // Sends the request (and frees it); the response, or nullptr.
  Ipp* (*cupsDoRequest)(Http* http, Ipp* request, const char* resource);
  Attribute* (*ippFindAttribute)(Ipp* ipp, const char* name, int value_tag);
  int (*ippGetCount)(Attribute* attribute);
  int (*ippGetInteger)(Attribute* attribute, int element);
  const char* (*ippGetString)(Attribute* attribute,
                              int element,
                              const char** language);
  void (*ippDelete)(Ipp* ipp);
};

// The library, loaded on the first call and kept; nullptr when it cannot be
// loaded or lacks a function, with the loader's reason in `error`.
const Library* Load(std::string& error);

}  // namespace matgame::cups
