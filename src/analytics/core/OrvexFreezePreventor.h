#pragma once
// A bounded wait for something the main thread has to do. Any thread except the main thread (there it
// would wait for itself).
#include <functional>
#include <string>

namespace orvex {

class OrvexFreezePreventor {
 public:
  static constexpr int MaxWaitTimeTime = 1000;  // milliseconds

  // Tests waitTill, returns when it is true, otherwise sleeps checkInterval ms and counts it, while the
  // count is at most MaxWaitTimeTime. With the SDK's 10 ms interval that is 101 tests over about
  // 1.01 s. Then throws ThreadException(waitingFor + " not responding"); it throws at once when the
  // application quits during the wait.
  static void Wait(const std::function<bool()>& waitTill, const std::string& waitingFor, int checkInterval);
};

}  // namespace orvex
