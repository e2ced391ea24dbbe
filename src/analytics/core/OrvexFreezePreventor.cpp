/*
 * Polls a condition between short sleeps; running out of time and quitting both end in the same
 * ThreadException.
 */
#include "analytics/core/OrvexFreezePreventor.h"

#include <chrono>

#include "analytics/core/OrvexThreadUtils.h"
#include "analytics/core/ThreadException.h"

namespace orvex {

void OrvexFreezePreventor::Wait(const std::function<bool()>& waitTill, const std::string& waitingFor,
                                int checkInterval) {
  // A zero or negative interval would keep elapsed from growing, so it counts as 1 ms.
  const int interval = checkInterval > 0 ? checkInterval : 1;
  int elapsed = 0;
  do {
    if (waitTill()) return;
    if (!OrvexThreadUtils::SleepUnlessQuit(std::chrono::milliseconds(interval))) break;
    elapsed += interval;
  } while (elapsed <= MaxWaitTimeTime);
  throw ThreadException(waitingFor + " not responding");
}

}  // namespace orvex
