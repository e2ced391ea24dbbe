/*
 * Converts one JSON value by looking at its JSON kind first and then at the limits of the target
 * type. The To specialisations are thin: integer targets share ToInteger, floating-point targets
 * share ToReal, and both parse text with from_chars, which ignores the locale. String targets
 * filter the kinds they accept and leave the formatting to Text. A value that does not fit gives
 * nullopt and is not clamped. Nothing is shared between calls.
 */
#include "analytics/abtesting/ConfigValueConverter.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

namespace orvex {

namespace {

using Json = ConfigValueConverter::Json;

// The result is a view into the caller's characters, so it must not outlive them. Text made only
// of white space gives an empty view.
std::string_view Trim(std::string_view s) {
  constexpr std::string_view kSpace = " \t\n\v\f\r";
  const auto first = s.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(kSpace) - first + 1);
}

std::optional<std::int64_t> ParseInteger(std::string_view text) {
  text = Trim(text);
  // from_chars accepts a leading minus but no plus, so a plus is taken off first.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty() || text.front() == '+') return std::nullopt;
  std::int64_t v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // The end check refuses trailing text: for "5.0" parsing stops at the dot with 5 read, so the
  // result is nullopt and not 5. A number too large for 64 bits is reported through ec.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return v;
}

std::optional<double> ParseReal(std::string_view text) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty() || text.front() == '+') return std::nullopt;
  double v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::general);
  // from_chars also reads "inf" and "nan" as valid doubles, which is why the finite test is
  // needed. "1e999" already fails through ec.
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

// ASCII words are compared byte by byte. The casts to unsigned char matter because tolower is
// undefined for negative char values.
bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// An integer of type T from any convertible value; see the header for the rules.
template <class T>
std::optional<T> ToInteger(const Json& value) {
  constexpr auto kMin = std::numeric_limits<T>::min();
  constexpr auto kMax = std::numeric_limits<T>::max();
  // Must come before the is_number_integer test, which is true for unsigned values as well. Read
  // as signed, 18446744073709551615 would turn into -1 and pass the range test.
  if (value.is_number_unsigned()) {
    const auto v = value.get<std::uint64_t>();
    if (v > static_cast<std::uint64_t>(kMax)) return std::nullopt;
    return static_cast<T>(v);
  }
  if (value.is_number_integer()) {
    const auto v = value.get<std::int64_t>();
    if (v < static_cast<std::int64_t>(kMin) || v > static_cast<std::int64_t>(kMax)) return std::nullopt;
    return static_cast<T>(v);
  }
  if (value.is_number_float()) {
    // Rounds halves to even in the default floating-point environment.
    const double r = std::nearbyint(value.get<double>());
    // -2^63 and 2^63 are exact doubles; kMax itself may not be, so compare against the bound above it.
    if (!(r >= static_cast<double>(kMin) && r < -static_cast<double>(kMin))) return std::nullopt;
    // The cast is defined only because r has passed the range test, which NaN fails too. For int,
    // 2147483647.4 rounds to 2147483647 and converts, while 2147483647.5 rounds to 2147483648 and
    // gives nullopt.
    return static_cast<T>(r);
  }
  if (value.is_boolean()) return static_cast<T>(value.get<bool>() ? 1 : 0);
  if (value.is_string()) {
    const auto v = ParseInteger(value.get_ref<const std::string&>());
    // Text is parsed as 64 bits and then narrowed, so "3000000000" converts for std::int64_t but
    // gives nullopt for int.
    if (!v || *v < static_cast<std::int64_t>(kMin) || *v > static_cast<std::int64_t>(kMax)) return std::nullopt;
    return static_cast<T>(*v);
  }
  return std::nullopt;
}

template <class T>
std::optional<T> ToReal(const Json& value) {
  std::optional<double> v;
  if (value.is_number()) {
    // Integers go through double as well, so those beyond 2^53 may lose their last digits:
    // 9007199254740993 becomes 9007199254740992.
    v = value.get<double>();
  } else if (value.is_boolean()) {
    v = value.get<bool>() ? 1.0 : 0.0;
  } else if (value.is_string()) {
    v = ParseReal(value.get_ref<const std::string&>());
  }
  if (!v || !std::isfinite(*v)) return std::nullopt;
  // Tested before the cast because narrowing a double outside float's range is undefined. 1e39 is
  // above float's maximum of about 3.4e38 and gives nullopt.
  if (std::fabs(*v) > static_cast<double>(std::numeric_limits<T>::max())) return std::nullopt;
  return static_cast<T>(*v);
}

}  // namespace

std::string ConfigValueConverter::Text(const Json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_null()) return {};
  if (value.is_boolean()) return value.get<bool>() ? "True" : "False";
  if (value.is_number_float()) {
    const double v = value.get<double>();
    // The 1e15 bound keeps the cast well inside std::int64_t. 3.0 becomes "3" and -0.0 becomes
    // "0", while 2.5 fails the trunc test and is written by dump.
    if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 1e15) return std::to_string(static_cast<std::int64_t>(v));
  }
  // With the replace handler, invalid UTF-8 inside an array or object is substituted, where the
  // default handler would throw.
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

template <>
std::optional<int> ConfigValueConverter::To<int>(const Json& value) {
  return ToInteger<int>(value);
}

template <>
std::optional<std::int64_t> ConfigValueConverter::To<std::int64_t>(const Json& value) {
  return ToInteger<std::int64_t>(value);
}

template <>
std::optional<float> ConfigValueConverter::To<float>(const Json& value) {
  return ToReal<float>(value);
}

template <>
std::optional<double> ConfigValueConverter::To<double>(const Json& value) {
  return ToReal<double>(value);
}

template <>
std::optional<bool> ConfigValueConverter::To<bool>(const Json& value) {
  if (value.is_boolean()) return value.get<bool>();
  if (value.is_number()) return value.get<double>() != 0.0;
  if (value.is_string()) {
    const std::string_view text = Trim(value.get_ref<const std::string&>());
    if (EqualsNoCase(text, "true")) return true;
    if (EqualsNoCase(text, "false")) return false;
  }
  return std::nullopt;
}

template <>
std::optional<std::string> ConfigValueConverter::To<std::string>(const Json& value) {
  // The kinds are filtered here because Text accepts everything: it would turn null into "" and an
  // array into JSON text.
  if (value.is_string() || value.is_number() || value.is_boolean()) return Text(value);
  return std::nullopt;
}

template <>
std::optional<std::optional<std::string>> ConfigValueConverter::To<std::optional<std::string>>(const Json& value) {
  // The outer optional says whether the value converted, the inner one is the value itself. Null
  // therefore returns a filled outer optional holding an empty inner one, which differs from the
  // nullopt at the end.
  if (value.is_null()) return std::optional<std::string>();
  if (auto text = To<std::string>(value)) return std::optional<std::string>(std::move(*text));
  return std::nullopt;
}

}  // namespace orvex
