#pragma once
// The service addresses of the analytics SDK, all of them settings:
//   warehouse base address   PLONKO_WAREHOUSE_URL   (--warehouse-url)
//   A/B service base address PLONKO_AB_URL          (--ab-url)
//   connectivity probes      PLONKO_PROBE_URLS      (--probe-urls), "FA,ZH,OTHER": the probe for
//                            user-interface cultures starting "fa", the one for "zh", the one for
//                            all others; a single address serves all three.
// The environment is read on first use; the setters (the application's command-line flags) win
// over it. An empty warehouse address means nothing is sent; an empty A/B address makes the fetch
// fail as an unreachable service does; an empty probe makes HasInternet false.
// Addresses must be http:// or https:// (a trailing "/" is dropped); other values are refused.
// A user name and password in an address ("http://user:secret@host") are removed before the
// address is kept, with a warning on standard error that names the setting (never the password),
// so they never reach a log line, a posted body or a stored message.
// Any thread may call any method.
#include <string>
#include <string_view>

namespace orvex {

class OrvexEndpoints {
 public:
  struct ProbeUrls {
    std::string fa;
    std::string zh;
    std::string other;
  };

  static std::string WarehouseUrl();
  // WarehouseUrl() followed by path, made in one string.
  static std::string WarehouseUrlWith(std::string_view path);
  static std::string AbUrl();
  static ProbeUrls Probes();
  // The probe for a culture name such as "zh-CN", "fa_IR.UTF-8" or "en-US".
  static std::string ProbeUrlFor(std::string_view cultureName);

  // Each returns false and changes nothing when the value is not acceptable; "" clears.
  static bool SetWarehouseUrl(std::string_view url);
  static bool SetAbUrl(std::string_view url);
  static bool SetProbeUrls(std::string_view commaSeparated);

  // Forgets the settings, so the next use reads the environment again (tests).
  static void Reset();

  // Accepted form of a base address: "" stays "", else http(s) without a trailing "/" and without
  // user information; false for anything else (another scheme, spaces or control characters, no
  // host). `setting` names the value in the warning written when credentials were removed.
  static bool Normalise(std::string_view url, std::string& out, std::string_view setting = {});
  static bool ParseProbeUrls(std::string_view commaSeparated, ProbeUrls& out, std::string_view setting = {});
  // Why Normalise refuses `url` ("" when it accepts it), in words that never quote the address, so
  // a refused value with a password in it can be reported without showing the password.
  static std::string RefusalReason(std::string_view url);
  static std::string ProbeRefusalReason(std::string_view commaSeparated);
  // The address without the user information of its authority ("user:secret@"); anything that
  // is not an absolute address (a path alone) comes back as it is.
  static std::string WithoutCredentials(std::string_view url);
};

}  // namespace orvex
