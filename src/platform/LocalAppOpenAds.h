#pragma once
// App-open ads without a network: an ad loads kLoadSeconds after it is asked for; showing it records
// {"op":"show_app_open"} in ads.jsonl, opens the ad overlay for LocalAdNetwork::kShowSeconds and
// loads the next one. The application's pause events reach the listener through a small component
// made on subscription (object "AppStateNotifier", kept across scene loads). Main thread only.
#include <memory>

#include "platform/IAppOpenAds.h"
#include "platform/JsonLinesRecorder.h"

namespace platform {

class LocalAppOpenAds : public IAppOpenAds {
 public:
  static constexpr double kLoadSeconds = 0.1;

  ~LocalAppOpenAds() override;
  void loadAd() override;
  bool isAdAvailable() const override { return loaded_; }
  void showAdIfAvailable() override;
  void onAppStateChanged(std::function<void(AppState)> listener) override;

  // What the platform tells the service; the notifier component calls it.
  void applicationStateChanged(AppState state);
  int shownCount() const { return shown_; }
  const JsonLinesRecorder& recorder() const { return recorder_; }

 private:
  bool loaded_ = false;
  bool loading_ = false;
  int shown_ = 0;
  std::function<void(AppState)> listener_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  JsonLinesRecorder recorder_{"ads.jsonl"};
};

}  // namespace platform
