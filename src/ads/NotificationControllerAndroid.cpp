/*
 * Plans a fresh set of reminders at each pause or quit, counted from the current date. A pause on
 * Monday plans Tuesday, Thursday and next Monday; another on Tuesday moves them to Wednesday,
 * Friday and next Tuesday. Awake settles which instance stays before that, and OnDestroy gives the
 * place up.
 */
#include "ads/NotificationControllerAndroid.h"

#include "engine/core/WallClock.h"
#include "engine/scene/GameObject.h"
#include "platform/Services.h"

using platform::Notifications;

NotificationControllerAndroid* NotificationControllerAndroid::instance = nullptr;
bool NotificationControllerAndroid::registered = false;

void NotificationControllerAndroid::Awake() {
  if (instance && instance != this) {
    engine::destroy(gameObject());
    return;
  }
  instance = this;
  // Persistence is set on the topmost object, since a child would still be destroyed along with
  // its parent.
  engine::Transform* root = &transform();
  while (root->parent()) root = root->parent();
  root->gameObject()->dontDestroyOnLoad();
  // The intent that opened the application is read, as the service expects; nothing uses it.
  (void)Notifications::current().lastNotificationIntent();
}

void NotificationControllerAndroid::OnDestroy() {
  // A duplicate destroyed by Awake also comes through here; the check keeps it from clearing the
  // pointer to the surviving instance.
  if (instance == this) instance = nullptr;
}

void NotificationControllerAndroid::OnApplicationPause(bool paused) {
  if (paused) ScheduleReminders();
}

void NotificationControllerAndroid::OnApplicationQuit() { ScheduleReminders(); }

std::chrono::system_clock::time_point NotificationControllerAndroid::atEightOClock(int days) {
  return engine::WallClock::localDayAt(engine::WallClock::now(), days, 8, 0);
}

void NotificationControllerAndroid::ScheduleReminders() {
  platform::INotifications& service = Notifications::current();
  if (!registered) {
    // Android 8 and later drops a notification whose channel does not exist, so registration comes
    // before the first send.
    registered = true;
    service.registerChannel({kChannelId, "Example Notifications", platform::Importance::Default, "Generic notifications"});
  }
  constexpr std::pair<int, int> kReminders[] = {{1, 2}, {3, 3}, {7, 4}};  // days ahead, identifier
  for (const auto& [days, id] : kReminders) {
    platform::Notification n;
    n.title = "Claim your offline reward!";
    n.text = "Gorsel Of Zibzab collected a lot of rewards waiting for you to claim, master. Get them now!";
    n.smallIcon = "icon_0";
    n.largeIcon = "icon_1";
    n.fireTime = atEightOClock(days);
    n.color = "#000000FF";
    service.sendNotificationWithExplicitID(n, kChannelId, id);
  }
}
