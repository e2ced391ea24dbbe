/*
 * Runs one pool job; an empty action just counts as done, and a throw is kept for the handle's
 * holder.
 */
#include "analytics/core/ActionWarp.h"

#include "analytics/core/OrvexLogUtils.h"

namespace orvex {

void ActionWarp::Invoke() {
  try {
    if (Action) Action();
  } catch (...) {
    exception_ = std::current_exception();
    OrvexLogUtils::Error(exception_, OrvexLogUtils::CoreColor);
  }
  isDone_.store(true, std::memory_order_release);
}

}  // namespace orvex
