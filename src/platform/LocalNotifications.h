#pragma once
// Local notifications without a device: scheduled entries are kept by identifier and every change is
// recorded in notifications.jsonl as {"channel":id,"id":n,"title":…,"text":…,"fire_at":"2026-12-23T08:00:00",
// …,"op":"send"|"update"|"cancel"} (fire_at in local time). A notification whose time has passed on
// the wall clock counts as delivered. The permission request stays pending for kPermissionFrames
// frames, then is granted (or refused, if set so). New identifiers start at kFirstGeneratedId.
#include <map>

#include "platform/INotifications.h"
#include "platform/JsonLinesRecorder.h"

namespace platform {

class LocalNotifications : public INotifications {
 public:
  static constexpr int kPermissionFrames = 2;
  static constexpr int kFirstGeneratedId = 1000;

  struct Scheduled {
    std::string channelId;
    Notification notification;
  };

  void grantPermission(bool granted) { grant_ = granted; }

  void registerChannel(const NotificationChannel& channel) override;
  void requestPermission() override;
  PermissionStatus permissionStatus() override;
  int sendNotification(const Notification& n, const std::string& channelId) override;
  void sendNotificationWithExplicitID(const Notification& n, const std::string& channelId, int id) override;
  NotificationStatus checkScheduledNotificationStatus(int id) override;
  void updateScheduledNotification(int id, const Notification& n, const std::string& channelId) override;
  void cancelNotification(int id) override;
  std::optional<Notification> lastNotificationIntent() override { return std::nullopt; }

  const std::map<int, Scheduled>& scheduled() const { return scheduled_; }
  const std::map<std::string, NotificationChannel>& channels() const { return channels_; }
  const JsonLinesRecorder& recorder() const { return recorder_; }

 private:
  void record(const char* op, int id, const Scheduled& s);

  std::map<int, Scheduled> scheduled_;
  std::map<std::string, NotificationChannel> channels_;
  int nextId_ = kFirstGeneratedId;
  bool grant_ = true;
  bool requested_ = false;
  int64_t answerFrame_ = 0;
  JsonLinesRecorder recorder_{"notifications.jsonl"};
};

// "2026-12-23T08:00:00": a wall-clock time point in local time.
std::string localIsoTime(std::chrono::system_clock::time_point t);

}  // namespace platform
