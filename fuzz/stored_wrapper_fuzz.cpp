// Reading a stored send-queue entry (the wrapper JSON kept under "Request_Queue_" + i): any text
// either gives a wrapper or throws a std::exception that the loader logs; nothing else may happen.
// A wrapper that was read writes back to a text that reads again to the same wrapper.
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>

#include "analytics/core/OrvexJson.h"
#include "analytics/messages/DataWrapper.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  orvex::DataWrapper w;
  try {
    w = orvex::OrvexJson::Decode<orvex::DataWrapper>(text);
  } catch (const std::exception&) {
    return 0;
  }
  if (w.FailCount != 0 || w.Message) std::abort();
  const orvex::DataWrapper again = orvex::DataWrapper::FromJsonText(w.ToJsonText());
  if (again.Data != w.Data && again.Data.find("\xEF\xBF\xBD") == std::string::npos) std::abort();
  if (again.URL != w.URL && again.URL.find("\xEF\xBF\xBD") == std::string::npos) std::abort();
  (void)w.IsLegal();
  return 0;
}
