#include "analytics/core/ActionRequest.h"

#include <stdexcept>

namespace orvex {

void ActionRequest::Run() {
  try {
    if (MainAction) MainAction();
  } catch (const std::exception& e) {
    if (ErrorCallBack) {
      try {
        ErrorCallBack(e);
      } catch (...) {
        // A failing error callback must not take the frame down; the request still counts as done.
      }
    }
  } catch (...) {
    if (ErrorCallBack) {
      try {
        ErrorCallBack(std::runtime_error("unknown exception"));
      } catch (...) {
      }
    }
  }
  finished_.store(true, std::memory_order_release);
}

}  // namespace orvex
