/*
 * Turns texts and exceptions into log lines and passes them to the host. Error lines go through
 * ErrorFromPtr or ErrorFromException down to Write, which checks the log switch and the host;
 * InfoJoined makes the same checks itself before it builds its line.
 */
#include "analytics/core/OrvexLogUtils.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "analytics/core/AggregateException.h"

namespace orvex {

namespace {
// The demangler allocates its result with malloc, hence std::free as the deleter. A name it cannot
// decode is returned unchanged.
std::string Demangle(const char* name) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
  return status == 0 && out ? std::string(out.get()) : std::string(name);
}
}  // namespace

std::string OrvexLogUtils::Format(std::string_view text, const char* color) {
  if (!color) return std::string(text);
  std::string line = "<color=";
  line += color;
  line += "> ";
  line += text;
  line += " </color>";
  return line;
}

void OrvexLogUtils::InfoJoined(std::string_view prefix, std::string_view text, const char* color) {
  if (!EnableLog()) return;
  IOrvexHost* host = TryHost();
  if (!host) return;
  std::string line;
  if (!color) {
    line.reserve(prefix.size() + text.size());
    line += prefix;
    line += text;
  } else {
    const std::string_view c(color);
    // The markup adds 18 characters (7 + 2 + 9), so the line is built without growing again.
    line.reserve(prefix.size() + text.size() + c.size() + 19);
    line += "<color=";
    line += c;
    line += "> ";
    line += prefix;
    line += text;
    line += " </color>";
  }
  host->Log(LogLevel::Info, line);
}

std::string OrvexLogUtils::ExceptionText(const std::exception& e) {
  // typeid on the reference gives the thrown class, not std::exception, as long as the exception
  // was not sliced by a copy.
  return Demangle(typeid(e).name()) + ": " + e.what();
}

std::string OrvexLogUtils::ExceptionPtrText(const std::exception_ptr& e) {
  if (!e) return "null";
  try {
    std::rethrow_exception(e);
  } catch (const std::exception& ex) {
    return ExceptionText(ex);
  } catch (...) {
    return "unknown exception";
  }
}

void OrvexLogUtils::Write(LogLevel level, const std::string& text, const char* color) {
  if (!EnableLog()) return;
  IOrvexHost* host = TryHost();
  if (!host) return;
  host->Log(level, Format(text, color));
}

void OrvexLogUtils::ErrorFromException(const std::exception& e, const char* color) {
  if (auto* aggregate = dynamic_cast<const AggregateException*>(&e)) {
    // An aggregate nested inside another is written as one line, not expanded, and an empty
    // aggregate writes nothing.
    for (const auto& inner : aggregate->InnerExceptions()) Write(LogLevel::Error, ExceptionPtrText(inner), color);
    return;
  }
  Write(LogLevel::Error, ExceptionText(e), color);
}

void OrvexLogUtils::ErrorFromPtr(const std::exception_ptr& e, const char* color) {
  if (!e) {
    Write(LogLevel::Error, "null", color);
    return;
  }
  try {
    // Rethrowing is the way to reach the object behind an exception_ptr.
    std::rethrow_exception(e);
  } catch (const std::exception& ex) {
    ErrorFromException(ex, color);
  } catch (...) {
    Write(LogLevel::Error, "unknown exception", color);
  }
}

}  // namespace orvex
