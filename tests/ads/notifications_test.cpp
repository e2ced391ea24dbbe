// The two notifiers: channels, schedules, identifiers, through the local notification service.
#include "AdsFixture.h"
#include "../engine/ScopedTimeZone.h"

using namespace platform;

namespace {

// Checks what the two notifiers schedule when the game is paused or quits: a themed series on
// channel_id and three reminders on example_channel_id. A test sets the wall clock, starts the
// engine, triggers the pause or quit, and then looks at two views of the result: ops() gives the
// recorded history of operations, while notifications_->scheduled() holds what is still pending. A
// replaced notification counts twice in the first view and once in the second. Fire times are
// counted from the wall clock, so it must be set before the pause or quit.
class NotificationsTest : public AdsTest {
 protected:
  // Entries of notifications.jsonl with the given op, as "channel id text fire_at".
  std::vector<nlohmann::json> ops(const std::string& op) const {
    // Each element is the whole JSON record, in the order records() delivers them, which lets
    // tests use front() and back() for the first and last operation.
    std::vector<nlohmann::json> out;
    for (const auto& j : records("notifications.jsonl", "op"))
      if (j["op"] == op) out.push_back(j);
    return out;
  }
  size_t pendingOn(const std::string& channel) const {
    size_t n = 0;
    // The comparison adds 1 for a match and 0 otherwise. Entries are keyed by id, so sending again
    // under a used id does not raise the count.
    for (const auto& [id, s] : notifications_->scheduled()) n += s.channelId == channel;
    return n;
  }
};

TEST_F(NotificationsTest, PausingTwiceAddsTwoSeriesButReplacesTheReminders) {
  engine::WallClock::setLocalNow("2026-12-22T10:15:00");
  start();
  engine_->setPause(true);
  engine_->setPause(false);  // resuming schedules nothing
  // One pause sends seven notifications of the series and three reminders; the count is taken
  // after the resume, so a send on resuming would show up here.
  EXPECT_EQ(ops("send").size(), 7u + 3u);
  engine_->setPause(true);
  // 2 * 7 + 1 = 15: the series takes new ids at each pause and so piles up, while the extra entry
  // is id 1, overwritten each time.
  EXPECT_EQ(pendingOn("channel_id"), 2u * 7u + 1u) << "two series under new ids, and id 1 kept up to date";
  EXPECT_EQ(pendingOn("example_channel_id"), 3u);
  // The reminders use the fixed ids 2, 3 and 4, so the second pause replaces them and three stay
  // pending instead of six.
  for (int id : {2, 3, 4}) EXPECT_EQ(notifications_->scheduled().at(id).channelId, "example_channel_id");

  // The themed series of one pause, in order: days ahead and texts.
  std::vector<std::pair<std::string, std::string>> series;
  // The history holds the sends of both pauses; stopping at seven keeps the first series alone.
  for (const auto& j : ops("send"))
    if (j["channel"] == "channel_id" && series.size() < 7) series.emplace_back(j["fire_at"], j["text"]);
  // Counted from 22 December, the days ahead are 1, 2, 3, 4, 5, 7 and 14, each at the 10:15 of the
  // pause; the last one crosses into the new year.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"2026-12-23T10:15:00", "Polnko Gurbit squad is insane"}, {"2026-12-24T10:15:00", "Polnko Season 2 started!"},
      {"2026-12-25T10:15:00", "Polnko Season 2 started!"},      {"2026-12-26T10:15:00", "Polnko Season 2 started!"},
      {"2026-12-27T10:15:00", "New Polnko Gurbit release"},     {"2026-12-29T10:15:00", "Polnko Season 2 started!"},
      {"2027-01-05T10:15:00", "Polnko Gurbit squad is insane"}};
  EXPECT_EQ(series, expected);
  const auto first = ops("send").front();
  EXPECT_EQ(first["title"], "Plonko Gurbit");
  EXPECT_EQ(first["small_icon"], "icon_1");
  EXPECT_EQ(first["large_icon"], "icon_2");
  EXPECT_EQ(ops("update").size(), 14u) << "each send is still scheduled: id 1 takes its content";
  EXPECT_EQ(ops("update").back()["id"], 1);
}

TEST_F(NotificationsTest, RemindersAtEightOClockAcrossMidnight) {
  engine::WallClock::setLocalNow("2026-12-31T23:30:00");
  start();
  // Quitting schedules as a pause does, with no pause before it.
  engine_->quit();
  std::vector<std::tuple<int, std::string>> reminders;
  for (const auto& j : ops("send"))
    if (j["channel"] == "example_channel_id") reminders.emplace_back(j["id"], j["fire_at"]);
  // 1, 3 and 7 days after 31 December, moved to 08:00. The half hour left of the old day still
  // counts as today, so the first reminder falls on 1 January.
  const std::vector<std::tuple<int, std::string>> expected = {
      {2, "2027-01-01T08:00:00"}, {3, "2027-01-03T08:00:00"}, {4, "2027-01-07T08:00:00"}};
  EXPECT_EQ(reminders, expected);
  const auto& first = notifications_->scheduled().at(2).notification;
  // From 23:30 it is half an hour to midnight plus eight hours, so 8.5. The tolerance of 0.01
  // hours, 36 seconds, leaves room for time passing during the test.
  const double hours = std::chrono::duration<double>(first.fireTime - engine::WallClock::now()).count() / 3600;
  EXPECT_NEAR(hours, 8.5, 0.01);
  EXPECT_EQ(first.title, "Claim your offline reward!");
  EXPECT_EQ(first.smallIcon, "icon_0");
  EXPECT_EQ(first.largeIcon, "icon_1");
  EXPECT_EQ(first.color, "#000000FF");
}

// Days ahead are calendar days in local time: over the change to and from summer time in Berlin
// every notification keeps its time of day.
TEST_F(NotificationsTest, AcrossADaylightSavingChangeTheTimesOfDayStay) {
  testing_support::ScopedTimeZone berlin("Europe/Berlin");
  struct Case {
    const char* now;
    std::vector<std::string> series, reminders;
  };
  // Berlin changes its clocks on 28 March and 31 October 2027, within both ranges. Adding 3 times
  // 24 hours to 25 March 20:00 would give 21:00 on the 28th, so the days must be added on the
  // calendar. The second case also shows that at 07:45 the first reminder is for tomorrow,
  // although 08:00 today is still ahead.
  const Case cases[] = {
      {"2027-03-25T20:00:00",
       {"2027-03-26T20:00:00", "2027-03-27T20:00:00", "2027-03-28T20:00:00", "2027-03-29T20:00:00", "2027-03-30T20:00:00",
        "2027-04-01T20:00:00", "2027-04-08T20:00:00"},
       {"2027-03-26T08:00:00", "2027-03-28T08:00:00", "2027-04-01T08:00:00"}},
      {"2027-10-30T07:45:00",
       {"2027-10-31T07:45:00", "2027-11-01T07:45:00", "2027-11-02T07:45:00", "2027-11-03T07:45:00", "2027-11-04T07:45:00",
        "2027-11-06T07:45:00", "2027-11-13T07:45:00"},
       {"2027-10-31T08:00:00", "2027-11-02T08:00:00", "2027-11-06T08:00:00"}},
  };
  start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.now);
    // The history grows across the cases, so the loop below starts at this index to see only the
    // sends of the present pause.
    const size_t before = ops("send").size();
    engine::WallClock::setLocalNow(c.now);
    engine_->setPause(true);
    engine_->setPause(false);
    std::vector<std::string> series, reminders;
    const auto sends = ops("send");
    // The conditional picks one of the two vectors by channel, and the time is appended to the one
    // chosen.
    for (size_t i = before; i < sends.size(); ++i)
      (sends[i]["channel"] == "channel_id" ? series : reminders).push_back(sends[i]["fire_at"]);
    EXPECT_EQ(series, c.series);
    EXPECT_EQ(reminders, c.reminders);
  }
}

TEST_F(NotificationsTest, ChannelsOnceAndThePermissionAskedAtStart) {
  start();
  // Two further pauses give the notifiers the chance to register their channels again; the count
  // of two afterwards shows that they do not.
  engine_->setPause(true);
  engine_->setPause(true);
  const auto channels = ops("channel");
  ASSERT_EQ(channels.size(), 2u);
  EXPECT_EQ(channels[0]["channel"], "channel_id");
  EXPECT_EQ(channels[0]["name"], "Default Channel");
  EXPECT_EQ(channels[0]["importance"], 4);
  EXPECT_EQ(channels[0]["description"], "Generic Notifications");
  EXPECT_EQ(channels[1]["channel"], "example_channel_id");
  EXPECT_EQ(channels[1]["name"], "Example Notifications");
  EXPECT_EQ(channels[1]["importance"], 3);
  EXPECT_EQ(notifications_->permissionStatus(), PermissionStatus::RequestPending) << "asked at start";
  // The answer to the permission request arrives after a number of frames, so the status stays
  // pending until they have run.
  engine_->runFrames(LocalNotifications::kPermissionFrames);
  EXPECT_EQ(notifications_->permissionStatus(), PermissionStatus::Allowed);
}

TEST_F(NotificationsTest, ADeliveredSendCancelsTheFixedIdAndAnUnknownOneIsSentAgain) {
  // A service that reports every new notification as delivered, or as unknown.
  class Reporting : public LocalNotifications {
   public:
    NotificationStatus answer = NotificationStatus::Delivered;
    // The id is ignored: whatever notification is asked about gets the same status, which forces
    // the notifier down one branch per round.
    NotificationStatus checkScheduledNotificationStatus(int) override { return answer; }
  };
  for (NotificationStatus answer : {NotificationStatus::Delivered, NotificationStatus::Unknown}) {
    // A new service per round starts with an empty recorder, so the counts below belong to one
    // status alone.
    auto service = std::make_shared<Reporting>();
    service->answer = answer;
    Notifications::install(service);
    auto* n = engine::GameObject::create("n")->addComponent<NotificationAndroid>();
    // Called directly on a lone component, so the counts cover the themed series without the
    // reminders.
    n->ScheduleAll();
    size_t sends = 0, cancels = 0;
    for (const std::string& l : service->recorder().recent()) {
      sends += l.find(R"("op":"send")") != std::string::npos;
      // Looks for "id" and "op" side by side in the recorded line. The comma after the 1 keeps ids
      // such as 11 from matching.
      cancels += l.find(R"("id":1,"op":"cancel")") != std::string::npos;
    }
    // Unknown makes each of the seven go out a second time, 7 + 7 = 14. Delivered adds no send but
    // cancels id 1 after each one, which gives the seven cancels.
    EXPECT_EQ(sends, answer == NotificationStatus::Unknown ? 14u : 7u);
    EXPECT_EQ(cancels, answer == NotificationStatus::Delivered ? 7u : 0u);
    // Removes this round's notifier before the next round installs another service and creates its
    // own.
    engine::destroyImmediate(n->gameObject());
  }
}

}  // namespace
