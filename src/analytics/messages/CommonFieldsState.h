#pragma once
// The common fields every message carries (DwhMessage). One instance, owned by the runtime
// (OrvexRuntime).
#include <memory>
#include <mutex>

#include "analytics/messages/DwhMessage.h"

namespace orvex {

struct CommonFieldsState {
  std::mutex mutex;
  std::shared_ptr<const DwhCommonFields> fields = std::make_shared<DwhCommonFields>();
};

}  // namespace orvex
