#include "ads/NotificationAndroid.h"

#include "engine/core/WallClock.h"
#include "engine/text/Texts.h"
#include "platform/Services.h"

using platform::Notifications;

bool NotificationAndroid::registered = false;

namespace {
struct Entry {
  int days;
  const char* text;  // the key of its text
};
constexpr Entry kSeries[] = {
    {1, "notify.squad"}, {2, "notify.season2"}, {3, "notify.season2"},
    {4, "notify.season2"}, {5, "notify.release"}, {7, "notify.season2"},
    {14, "notify.squad"},
};
}  // namespace

void NotificationAndroid::Start() {
  if (registered) return;
  // Set before the permission routine starts, so another instance starting while the question is
  // open does not ask again.
  registered = true;
  Notifications::current().registerChannel({channelID, "Default Channel", platform::Importance::High, "Generic Notifications"});
  startRoutine(requestPermission());
}

engine::Routine NotificationAndroid::requestPermission() {
  // The routine checks the status once per frame until the player has answered, without blocking
  // the game. The answer itself is not used here.
  Notifications::current().requestPermission();
  while (Notifications::current().permissionStatus() == platform::PermissionStatus::RequestPending) co_await engine::next_frame();
}

void NotificationAndroid::OnApplicationPause(bool paused) {
  if (paused) ScheduleAll();
}

void NotificationAndroid::OnApplicationQuit() { ScheduleAll(); }

void NotificationAndroid::ScheduleAll() {
  // Whole calendar days in local time: the reminder keeps the time of day across a daylight-saving
  // change.
  const auto now = engine::WallClock::now();
  for (const Entry& e : kSeries) send(1, engine::WallClock::addLocalDays(now, e.days), engine::tr("notify.title"), engine::tr(e.text));
}

// Sends on the channel (a new identifier), then looks at that identifier: still scheduled, the
// notification under `identifier` takes the same content; already delivered, that one is
// cancelled; unknown to the service, the notification is sent once more.
void NotificationAndroid::send(int identifier, std::chrono::system_clock::time_point time, const std::string& title,
                               const std::string& text) {
  platform::Notification n;
  n.title = title;
  n.text = text;
  n.smallIcon = "icon_1";
  n.largeIcon = "icon_2";
  n.fireTime = time;
  n.showTimestamp = true;
  platform::INotifications& service = Notifications::current();
  const int id = service.sendNotification(n, channelID);
  switch (service.checkScheduledNotificationStatus(id)) {
    case platform::NotificationStatus::Scheduled: service.updateScheduledNotification(identifier, n, channelID); break;
    case platform::NotificationStatus::Delivered: service.cancelNotification(identifier); break;
    case platform::NotificationStatus::Unknown: service.sendNotification(n, channelID); break;
  }
}
