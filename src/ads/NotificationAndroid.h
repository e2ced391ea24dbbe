#pragma once
// The themed reminder series: whenever the application is paused or quits, seven notifications for
// the next two weeks (days 1, 2, 3, 4, 5, 7 and 14 from now) on the channel "channel_id". Earlier
// series are not cancelled, so every pause adds one. Main thread only.
#include <chrono>
#include <string>

#include "engine/scene/Component.h"

namespace platform {
struct Notification;
}

class NotificationAndroid : public engine::Component {
 public:
  std::string channelID = "channel_id";
  // The channel is registered and the permission asked once per run.
  static bool registered;

  void Start() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

  // Sends the seven notifications of the series, counted from now.
  void ScheduleAll();

 private:
  engine::Routine requestPermission();
  void send(int identifier, std::chrono::system_clock::time_point time, const std::string& title, const std::string& text);
};
