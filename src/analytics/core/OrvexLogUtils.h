#pragma once
// Coloured SDK log lines, written through the host's log. Any thread.
// With a colour the line is "<color=C> text </color>" (the markup the engine's console understands);
// without one it is the text alone. Nothing is written while EnableLog is false or no host is set.
#include <atomic>
#include <exception>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

#include "analytics/core/OrvexHost.h"

namespace orvex {

class OrvexLogUtils {
 public:
  static constexpr const char* CoreColor = "#ecbd77";       // core and preference store
  static constexpr const char* AnalyticsColor = "#35adcf";  // messages, delivery, counters, A/B

  static bool EnableLog() { return enableLog_.load(std::memory_order_relaxed); }
  static void SetEnableLog(bool on) { enableLog_.store(on, std::memory_order_relaxed); }

  template <class T>
  static void Info(const T& info, const char* color = nullptr) {
    Write(LogLevel::Info, Text(info), color);
  }
  template <class T>
  static void Warning(const T& info, const char* color = nullptr) {
    Write(LogLevel::Warning, Text(info), color);
  }
  // The information line prefix + text, built once (no copy of either part before it is known that
  // a line is written).
  static void InfoJoined(std::string_view prefix, std::string_view text, const char* color = nullptr);
  // An AggregateException (directly or as an exception_ptr) writes one error line per inner exception.
  template <class T>
  static void Error(const T& info, const char* color = nullptr) {
    if constexpr (std::is_same_v<T, std::exception_ptr>) {
      ErrorFromPtr(info, color);
    } else if constexpr (std::is_base_of_v<std::exception, T>) {
      ErrorFromException(info, color);
    } else {
      Write(LogLevel::Error, Text(info), color);
    }
  }

  // "<color=C> text </color>", or text when color is null.
  static std::string Format(std::string_view text, const char* color);

  // The text form of an object: strings as they are, numbers in decimal, an exception as its class
  // name, ": " and its message.
  template <class T>
  static std::string Text(const T& info) {
    if constexpr (std::is_pointer_v<T> && std::is_convertible_v<const T&, std::string_view>) {
      return info ? std::string(info) : std::string("null");
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
      return std::string(std::string_view(info));
    } else if constexpr (std::is_same_v<T, std::exception_ptr>) {
      return ExceptionPtrText(info);
    } else if constexpr (std::is_base_of_v<std::exception, T>) {
      return ExceptionText(info);
    } else if constexpr (std::is_same_v<T, bool>) {
      return info ? "True" : "False";
    } else if constexpr (std::is_arithmetic_v<T>) {
      return std::to_string(info);
    } else {
      std::ostringstream out;
      out << info;
      return out.str();
    }
  }
  static std::string ExceptionText(const std::exception& e);
  static std::string ExceptionPtrText(const std::exception_ptr& e);

 private:
  static void Write(LogLevel level, const std::string& text, const char* color);
  static void ErrorFromException(const std::exception& e, const char* color);
  static void ErrorFromPtr(const std::exception_ptr& e, const char* color);

  static inline std::atomic<bool> enableLog_{true};
};

}  // namespace orvex
