#pragma once
// The program's configuration class: its fields carry the remote values of the same names. Nothing in
// the game reads them yet. Read the fields after OrvexConfig::UpdatedFromNet() is true (they no longer
// change then), or through ToJson() at any time.
#include <optional>
#include <string>
#include <vector>

#include "analytics/abtesting/OrvexConfig.h"

namespace orvex {

class RealConfig : public OrvexConfig {
 public:
  int config1 = 0;
  std::optional<std::string> config2 = "ashdgauig";
  double configFloat = 1;
  std::optional<std::string> configTest2;  // null until a value arrives
  int dayCalculationChange = 0;

  const std::vector<ConfigField>& Fields() const override;

  // True once the class is registered as a configuration class and an initialiser.
  static const bool Registered;
};

}  // namespace orvex
