#pragma once
// The standard conversions of a received configuration value to a field's type, and the invariant
// text of a value. Pure functions; any thread.
//
// To<T>(value) gives the converted value, or nullopt when it does not convert (the field then keeps
// its value). For T in int, std::int64_t, float, double, bool, std::string, std::optional<std::string>:
//  - integer targets: an integer in range; a number with a fraction rounded to the nearest integer,
//    halves to even (2.5 -> 2, 3.5 -> 4), then in range; true -> 1, false -> 0; a text holding a
//    decimal integer with an optional sign and surrounding white space (" -12 "); nothing else
//    ("5.0", "0x10", "abc", null, arrays, objects);
//  - float and double: any number in the target's finite range; true -> 1, false -> 0; a text
//    holding a finite decimal number, optionally with exponent and surrounding white space
//    ("1.5", "-2e3", ".5"); not "NaN", "Infinity" or hexadecimal;
//  - bool: a boolean; a number (non-zero -> true); the text "true" or "false" in any letter case with
//    surrounding white space;
//  - strings: a text as it is; a number or a boolean as its invariant text (Text below); null only
//    for std::optional<std::string> (-> nullopt); never arrays or objects.
#include <cstdint>
#include <optional>
#include <string>

#include "analytics/core/OrvexJson.h"

namespace orvex {

class ConfigValueConverter {
 public:
  using Json = OrvexJson::Json;

  template <class T>
  static std::optional<T> To(const Json& value);

  // The invariant text of a value: a text as it is, null as "", booleans "True"/"False", integers in
  // decimal, a number with no fraction below 1e15 in magnitude as an integer (1.0 -> "1"), other
  // numbers in their shortest round-trip form ("1.5", "1e+21"), arrays and objects as compact JSON.
  static std::string Text(const Json& value);
};

template <>
std::optional<int> ConfigValueConverter::To<int>(const Json& value);
template <>
std::optional<std::int64_t> ConfigValueConverter::To<std::int64_t>(const Json& value);
template <>
std::optional<float> ConfigValueConverter::To<float>(const Json& value);
template <>
std::optional<double> ConfigValueConverter::To<double>(const Json& value);
template <>
std::optional<bool> ConfigValueConverter::To<bool>(const Json& value);
template <>
std::optional<std::string> ConfigValueConverter::To<std::string>(const Json& value);
template <>
std::optional<std::optional<std::string>> ConfigValueConverter::To<std::optional<std::string>>(const Json& value);

}  // namespace orvex
