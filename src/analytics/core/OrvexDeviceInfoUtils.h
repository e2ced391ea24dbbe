#pragma once
// Device and account identifiers. Any thread: off the main thread each call runs on the main thread
// and waits up to about 1 s (then throws ThreadException).
#include <string>

namespace orvex {

class OrvexDeviceInfoUtils {
 public:
  // The settings key of the account id, used without the SDK's prefix and without its cache.
  static constexpr const char* AccountIdKey = "ORVEX_SDK_account_id";

  static std::string GetDeviceId();   // the engine's unique device identifier
  static std::string GetAccountID();  // the stored account id, else the device identifier
  static void SetAccountId(const std::string& accountId);
};

}  // namespace orvex
