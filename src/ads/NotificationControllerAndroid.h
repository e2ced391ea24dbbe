#pragma once
// The offline-reward reminder: whenever the application is paused or quits, three reminders at
// 08:00 local time 1, 3 and 7 days from today, under the fixed identifiers 2, 3 and 4 on the channel
// "example_channel_id". Sending under the same identifier replaces the earlier reminder, so at most
// three are pending. One instance for the run, kept across scene loads. Main thread only.
#include <chrono>

#include "engine/scene/Component.h"

class NotificationControllerAndroid : public engine::Component {
 public:
  static constexpr const char* kChannelId = "example_channel_id";
  static NotificationControllerAndroid* instance;
  // The channel is registered at the first send of the run.
  static bool registered;

  void Awake() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

  void ScheduleReminders();
  // 08:00 local time, `days` after today's date.
  static std::chrono::system_clock::time_point atEightOClock(int days);
};
