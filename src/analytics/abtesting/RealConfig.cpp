/*
 * Registers the class during static initialisation and ties each remote name to the member that
 * receives its value.
 */
#include "analytics/abtesting/RealConfig.h"

#include "analytics/abtesting/OrvexConfigRegistry.h"

namespace orvex {

const bool RealConfig::Registered = OrvexConfigRegistry::Register<RealConfig>("RealConfig");

const std::vector<ConfigField>& RealConfig::Fields() const {
  // Built on the first call and shared by all instances, which works because the rows name
  // members, not objects.
  static const std::vector<ConfigField> fields{
      ConfigField::Of("config1", &RealConfig::config1),
      ConfigField::Of("config2", &RealConfig::config2),
      ConfigField::Of("configFloat", &RealConfig::configFloat),
      ConfigField::Of("configTest2", &RealConfig::configTest2),
      ConfigField::Of("dayCalculationChange", &RealConfig::dayCalculationChange),
  };
  return fields;
}

}  // namespace orvex
