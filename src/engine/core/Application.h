#pragma once
#include <cstdint>
// Facts about the running application and the device, as the platform would report them.
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Application {
 public:
  static std::string identifier();    // "com.plonko.gurbit"
  static std::string productName();   // "Plonko Gurbit"
  static std::string version();       // the build's version
  static std::string platform();      // "Linux"
  static std::string deviceModel();
  // Culture name of the user interface, e.g. "en-US" (from the locale environment).
  static std::string cultureName();
  static bool isPlaying();
  // Seconds since start, never scaled.
  static double realtimeSinceStartup();

  // Network reachability as the platform reports it; a setting here (default reachable).
  static bool internetReachable();
  static void setInternetReachable(bool on);

  // Made once per installation and kept in the settings store.
  static std::string deviceUniqueIdentifier();
  // Draws a new device identifier from `seed` instead of the system's entropy (a recorded or
  // replayed session, whose saved store must come out the same).
  static void seedDeviceIdentifier(uint64_t seed);

  // Opening an external address is recorded (and printed), then handed to the opener when one is
  // set (the desktop front end sets the system's); headless runs only record it.
  static void openURL(const std::string& url);
  static void setURLOpener(std::function<void(const std::string&)> opener);
  static const std::vector<std::string>& openedURLs();
  static void clearOpenedURLs();
};

}  // namespace engine
