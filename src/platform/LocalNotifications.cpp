/*
 * Keeps scheduled notifications in a map by identifier and appends each channel registration,
 * send, update and cancel to the recorder. No timer runs: permission is worked out from the frame
 * count and delivery from the wall clock whenever someone asks.
 */
#include "platform/LocalNotifications.h"

#include "calendar/Iso8601.h"
#include "calendar/LocalTime.h"
#include "engine/core/Engine.h"
#include "engine/core/WallClock.h"

namespace platform {

// Fractions of a second are floored away before the conversion to local time.
std::string localIsoTime(std::chrono::system_clock::time_point t) {
  return calendar::formatIso8601(calendar::toLocal(date::floor<std::chrono::seconds>(t)));
}

namespace {
int64_t frameNow() { return engine::Engine::current() ? engine::Engine::current()->frameCount() : 0; }
}  // namespace

void LocalNotifications::registerChannel(const NotificationChannel& channel) {
  channels_[channel.id] = channel;
  recorder_.append({{"channel", channel.id},
                    {"name", channel.name},
                    {"importance", static_cast<int>(channel.importance)},
                    {"description", channel.description},
                    {"op", "channel"}});
}

void LocalNotifications::requestPermission() {
  // Repeated requests don't restart the wait. Asked at frame 100, the answer frame is 102: pending
  // at 100 and 101, answered from 102 on.
  if (requested_) return;
  requested_ = true;
  answerFrame_ = frameNow() + kPermissionFrames;
}

PermissionStatus LocalNotifications::permissionStatus() {
  if (!requested_) return PermissionStatus::NotRequested;
  // Without an engine frameNow stays 0 and would never reach the answer frame, so the wait is
  // skipped.
  if (engine::Engine::current() && frameNow() < answerFrame_) return PermissionStatus::RequestPending;
  return grant_ ? PermissionStatus::Allowed : PermissionStatus::Denied;
}

void LocalNotifications::record(const char* op, int id, const Scheduled& s) {
  const Notification& n = s.notification;
  nlohmann::ordered_json e{{"channel", s.channelId},      {"id", id},
                           {"title", n.title},            {"text", n.text},
                           {"fire_at", localIsoTime(n.fireTime)}, {"small_icon", n.smallIcon},
                           {"large_icon", n.largeIcon}};
  if (n.color) e["color"] = *n.color;
  // Added after the optional colour because ordered_json keeps insertion order, which leaves the
  // operation last in the record.
  e["op"] = op;
  recorder_.append(e);
}

int LocalNotifications::sendNotification(const Notification& n, const std::string& channelId) {
  const int id = nextId_++;
  sendNotificationWithExplicitID(n, channelId, id);
  return id;
}

void LocalNotifications::sendNotificationWithExplicitID(const Notification& n, const std::string& channelId, int id) {
  // An identifier already in use has its whole entry replaced, channel included.
  Scheduled& s = scheduled_[id] = Scheduled{channelId, n};
  record("send", id, s);
}

NotificationStatus LocalNotifications::checkScheduledNotificationStatus(int id) {
  auto it = scheduled_.find(id);
  if (it == scheduled_.end()) return NotificationStatus::Unknown;
  // A fire time equal to now already counts as delivered. Delivered entries stay in the map until
  // cancelled.
  return it->second.notification.fireTime > engine::WallClock::now() ? NotificationStatus::Scheduled
                                                                     : NotificationStatus::Delivered;
}

void LocalNotifications::updateScheduledNotification(int id, const Notification& n, const std::string& channelId) {
  // An unknown identifier is added here, not rejected.
  Scheduled& s = scheduled_[id] = Scheduled{channelId, n};
  record("update", id, s);
}

void LocalNotifications::cancelNotification(int id) {
  // Erasing an unknown identifier does nothing, yet the cancel is still recorded.
  scheduled_.erase(id);
  recorder_.append({{"id", id}, {"op", "cancel"}});
}

}  // namespace platform
