#pragma once
// The SDK's value encoding for the settings store: a value is kept as its compact JSON text.
// Integers as their digits (5 -> 5), strings as JSON strings with their quotes, date-times as ISO 8601
// strings (see DateTime::ToIso8601), objects as JSON objects with members in the order their to_json
// writes them (nlohmann::ordered_json). Any thread.
// A record type is stored by giving it to_json(OrvexJson::Json&, const T&) and
// from_json(const OrvexJson::Json&, T&) (note: ordered_json, not nlohmann::json).
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "analytics/core/DateTime.h"

namespace nlohmann {
template <>
struct adl_serializer<orvex::DateTime> {
  template <class Json>
  static void to_json(Json& j, const orvex::DateTime& d) {
    j = d.ToIso8601();
  }
  template <class Json>
  static void from_json(const Json& j, orvex::DateTime& d) {
    if (!j.is_string()) throw std::invalid_argument("date-time must be a JSON string");
    const auto parsed = orvex::DateTime::ParseIso8601(j.template get_ref<const std::string&>());
    if (!parsed) throw std::invalid_argument("not an ISO 8601 date-time: " + j.template get<std::string>());
    d = *parsed;
  }
};
}  // namespace nlohmann

namespace orvex {

class OrvexJson {
 public:
  using Json = nlohmann::ordered_json;

  template <class T>
  static std::string Encode(const T& value) {
    // An integer's JSON text is its decimal digits.
    if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) return std::to_string(value);
    const Json j = value;
    // Invalid UTF-8 in a string is replaced rather than thrown on.
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
  }

  // The deepest nesting a stored text may have; no stored value comes near it.
  static constexpr int MaxDepth = 64;

  // `text` parsed as J; throws nlohmann's parse_error when it is not JSON and std::invalid_argument
  // when it nests deeper than MaxDepth. Deeper text is refused while it is parsed, before a tree is
  // built: printing, copying or destroying a value recurses once per level.
  template <class J = Json>
  static J Parse(const std::string& text) {
    bool tooDeep = false;
    auto limit = [&tooDeep](int depth, typename J::parse_event_t event, J&) {
      if ((event == J::parse_event_t::object_start || event == J::parse_event_t::array_start) && depth >= MaxDepth) {
        tooDeep = true;
        return false;
      }
      return true;
    };
    J j = J::parse(text, limit);
    if (tooDeep) throw std::invalid_argument("nested deeper than " + std::to_string(MaxDepth) + " levels");
    return j;
  }

  // Throws std::exception (nlohmann's parse/type errors, std::invalid_argument, std::out_of_range)
  // when the text is not valid JSON of the type or nests deeper than MaxDepth: a JSON
  // string for std::string, an integer in range for integral types, true/false for bool.
  template <class T>
  static T Decode(const std::string& text) {
    const Json j = Parse(text);
    if constexpr (std::is_same_v<T, Json>) {
      return j;
    } else if constexpr (std::is_same_v<T, std::string>) {
      if (!j.is_string()) throw std::invalid_argument("not a JSON string");
      return j.template get<std::string>();
    } else if constexpr (std::is_same_v<T, bool>) {
      if (!j.is_boolean()) throw std::invalid_argument("not a JSON boolean");
      return j.template get<bool>();
    } else if constexpr (std::is_integral_v<T>) {
      if (!j.is_number_integer()) throw std::invalid_argument("not a JSON integer");
      if (j.is_number_unsigned()) {
        const auto v = j.template get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) throw std::out_of_range("integer too large");
        return static_cast<T>(v);
      }
      const auto v = j.template get<std::int64_t>();
      if constexpr (std::is_signed_v<T>) {
        if (v < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
            v > static_cast<std::int64_t>(std::numeric_limits<T>::max()))
          throw std::out_of_range("integer out of range");
      } else {
        if (v < 0) throw std::out_of_range("negative integer for an unsigned type");
      }
      return static_cast<T>(v);
    } else if constexpr (std::is_floating_point_v<T>) {
      if (!j.is_number()) throw std::invalid_argument("not a JSON number");
      return j.template get<T>();
    } else {
      return j.template get<T>();
    }
  }
};

}  // namespace orvex
