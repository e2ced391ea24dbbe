/*
 * Drops the fraction of a time span, so 2.9 gives 2.
 */
#include "analytics/messages/ILog.h"

#include <cmath>
#include <limits>

namespace orvex {

int ILog::WholeSeconds(TimeSpan span) {
  const double s = std::trunc(span.count());
  // NaN would pass both range checks, and casting it is undefined.
  if (std::isnan(s)) return 0;
  if (s >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (s <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(s);
}

}  // namespace orvex
