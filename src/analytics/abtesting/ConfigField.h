#pragma once
// One named value of a configuration class, as its registration table lists it: how to set it from a
// received JSON value (with the standard conversions of ConfigValueConverter) and how to read it back
// as JSON. A table entry is built from a member pointer (an instance field) or from the address of a
// static variable (a static field, shared by every instance):
//
//     ConfigField::Of("config1", &RealConfig::config1)
//     ConfigField::OfStatic("sharedLimit", &MyConfig::sharedLimit)
//
// Field types: int, std::int64_t, float, double, bool, std::string, std::optional<std::string>.
// Set and Get do not lock; OrvexConfig calls them under its values lock.
#include <functional>
#include <optional>
#include <string>
#include <type_traits>

#include "analytics/abtesting/ConfigValueConverter.h"
#include "analytics/core/OrvexJson.h"

namespace orvex {

class OrvexConfig;

struct ConfigField {
  using Json = OrvexJson::Json;

  std::string Name;
  // False (the field unchanged) when the value does not convert or the instance is not of the class.
  std::function<bool(OrvexConfig&, const Json&)> Set;
  std::function<Json(const OrvexConfig&)> Get;

  template <class C, class V>
  static ConfigField Of(std::string name, V C::*member) {
    static_assert(std::is_base_of_v<OrvexConfig, C>, "a configuration field belongs to an OrvexConfig class");
    return {std::move(name),
            [member](OrvexConfig& config, const Json& value) {
              auto* self = dynamic_cast<C*>(&config);
              if (!self) return false;
              auto converted = ConfigValueConverter::To<V>(value);
              if (!converted) return false;
              self->*member = std::move(*converted);
              return true;
            },
            [member](const OrvexConfig& config) {
              const auto* self = dynamic_cast<const C*>(&config);
              return self ? ToJson(self->*member) : Json();
            }};
  }

  template <class V>
  static ConfigField OfStatic(std::string name, V* variable) {
    return {std::move(name),
            [variable](OrvexConfig&, const Json& value) {
              auto converted = ConfigValueConverter::To<V>(value);
              if (!converted) return false;
              *variable = std::move(*converted);
              return true;
            },
            [variable](const OrvexConfig&) { return ToJson(*variable); }};
  }

 private:
  template <class V>
  static Json ToJson(const V& v) {
    if constexpr (std::is_same_v<V, std::optional<std::string>>) {
      return v ? Json(*v) : Json();
    } else {
      return Json(v);
    }
  }
};

}  // namespace orvex
