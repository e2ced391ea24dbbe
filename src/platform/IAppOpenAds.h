#pragma once
// The app-open ad service: one ad loaded ahead, shown when the application comes back to the
// foreground, and the application's background/foreground notification. Main thread only.
#include <functional>

namespace platform {

enum class AppState { Foreground, Background };
const char* appStateName(AppState state);

class IAppOpenAds {
 public:
  virtual ~IAppOpenAds() = default;
  virtual void loadAd() = 0;
  virtual bool isAdAvailable() const = 0;
  virtual void showAdIfAvailable() = 0;
  // One listener; another replaces it, an empty one unsubscribes.
  virtual void onAppStateChanged(std::function<void(AppState)> listener) = 0;
};

}  // namespace platform
