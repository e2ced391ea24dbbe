#pragma once
// Checks shared by the message kinds' constructors.
#include <cstddef>
#include <string>
#include <string_view>

#include "analytics/core/ThreadException.h"
#include "analytics/messages/DwhMessageException.h"
#include "analytics/messages/Utf16Length.h"

namespace orvex::dwh {

inline constexpr const char* kRefusalPrefix = "Orvex Log detect error : ";

[[noreturn]] inline void Refuse(const char* refusal) {
  throw DwhMessageException(std::string(kRefusalPrefix) + refusal);
}

// Refuses unless the text's UTF-16 length is within [min, max].
inline void RequireLength(std::string_view text, std::size_t min, std::size_t max, const char* refusal) {
  const std::size_t n = Utf16Length(text);
  if (n < min || n > max) Refuse(refusal);
}

// A save made after every check has passed. Off the main thread a timed-out save is still carried
// out later by the preference store, so the message goes on instead of being built again (which
// its own saved key would then refuse).
template <class F>
void SaveAfterChecks(F&& save) {
  try {
    save();
  } catch (const ThreadException&) {
  }
}

}  // namespace orvex::dwh
