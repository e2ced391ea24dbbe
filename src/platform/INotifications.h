#pragma once
// The device's local-notification service: channels, the permission, scheduled notifications by
// identifier. Main thread only.
#include <chrono>
#include <optional>
#include <string>

namespace platform {

enum class Importance { None = 0, Low = 2, Default = 3, High = 4 };

struct NotificationChannel {
  std::string id;
  std::string name;
  Importance importance = Importance::Default;
  std::string description;
};

struct Notification {
  std::string title;
  std::string text;
  std::string smallIcon;
  std::string largeIcon;
  std::chrono::system_clock::time_point fireTime;  // on the wall clock (engine::WallClock)
  bool showTimestamp = false;
  std::optional<std::string> color;  // "#RRGGBBAA"
};

// The permission request's state; RequestPending (4) while the player has not answered.
enum class PermissionStatus { NotRequested = 0, Allowed = 1, Denied = 2, DeniedDontAskAgain = 3, RequestPending = 4 };
enum class NotificationStatus { Unknown = 0, Scheduled = 1, Delivered = 2 };

class INotifications {
 public:
  virtual ~INotifications() = default;
  virtual void registerChannel(const NotificationChannel& channel) = 0;
  virtual void requestPermission() = 0;
  virtual PermissionStatus permissionStatus() = 0;
  // Schedules under a new identifier, which it returns.
  virtual int sendNotification(const Notification& n, const std::string& channelId) = 0;
  // Schedules under `id`, replacing what was scheduled there.
  virtual void sendNotificationWithExplicitID(const Notification& n, const std::string& channelId, int id) = 0;
  virtual NotificationStatus checkScheduledNotificationStatus(int id) = 0;
  virtual void updateScheduledNotification(int id, const Notification& n, const std::string& channelId) = 0;
  virtual void cancelNotification(int id) = 0;
  // The notification whose tap opened the application, if any.
  virtual std::optional<Notification> lastNotificationIntent() = 0;
};

}  // namespace platform
