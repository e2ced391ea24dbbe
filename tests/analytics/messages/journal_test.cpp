// The journal of waiting messages with the real SDK, the real journal file and the development
// service: a run that ends without a stop (a kill) leaves its messages to the next run, which sends
// each once; delivered and dropped messages leave the journal.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "MessageFixture.h"
#include "analytics/messages/MessageJournal.h"

using namespace orvex;
using Json = nlohmann::ordered_json;

namespace {

class JournalTest : public MessageTest {
 protected:
  JournalTest() {
    folder_ = std::filesystem::temp_directory_path() /
              ("orvex-journal-" + std::to_string(::getpid()) + "-" + std::to_string(++counter_));
    std::filesystem::create_directories(folder_);
    MessageJournal::SetFolder(folder_.string());
  }
  ~JournalTest() override {
    orvex::testing::ResetForTests();
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }

  // A new process on the same device after a kill: no stop ran, so only what the settings store
  // and the journal had committed survives.
  void killAndRestart() {
    restartRun();
    MessageJournal::SetFolder(folder_.string());
  }

  bool awaitJournal(std::size_t rows, double seconds = 3.0) {
    return runUntil([&] { return MessageJournal::StoredIds().size() == rows; }, seconds);
  }

  // How often each ads message (by its "adWhere") reached the service.
  std::map<std::string, int> adsDeliveries() const {
    std::map<std::string, int> out;
    for (const auto& m : postedMessages("/ads-log")) ++out[Json::parse(m).at("adWhere").get<std::string>()];
    return out;
  }

  static std::string Where(int i) { return "w" + std::to_string(i); }

  std::filesystem::path folder_;
  static inline int counter_ = 0;
};

enum class BeforeKill { Nothing, Pause, PauseAndContinue };

class JournalKillTest : public JournalTest, public ::testing::WithParamInterface<BeforeKill> {};

}  // namespace

// Messages queued with no warehouse address are journalled; whatever stop came before the kill
// (none, a pause, a pause and a continue), the next run sends each of them exactly once, and once
// delivered they are never sent again.
TEST_P(JournalKillTest, MessagesQueuedBeforeAKillAreSentOnceByTheNextRun) {
  startSdk();
  for (int i = 0; i < 5; ++i) DWHLog::Log().AdsLog(1, AdType::Reward, Where(i));
  ASSERT_TRUE(awaitJournal(5));
  if (GetParam() != BeforeKill::Nothing) eng().setPause(true);
  if (GetParam() == BeforeKill::PauseAndContinue) eng().setPause(false);
  DWHLog::Log().AdsLog(1, AdType::Reward, "late");  // queued after the stop
  ASSERT_TRUE(awaitJournal(6));

  killAndRestart();
  EXPECT_EQ(Stored("Request_Queue_size"), GetParam() == BeforeKill::Pause ? "5" : "");
  useWarehouse();
  startSdk();  // the new run makes no message of its own: what waits is sent all the same
  ASSERT_TRUE(awaitRecords(6, 5.0));
  ASSERT_TRUE(awaitJournal(0));  // each delivered message has left the journal
  passTime(1.2);                 // another flush run
  EXPECT_EQ(adsDeliveries(), (std::map<std::string, int>{
                                 {"late", 1}, {"w0", 1}, {"w1", 1}, {"w2", 1}, {"w3", 1}, {"w4", 1}}));

  // Killed again after the deliveries: nothing is sent twice.
  killAndRestart();
  server.clearRecords();
  useWarehouse();
  startSdk();
  DWHLog::Log().AdsLog(1, AdType::Reward, "third");
  ASSERT_TRUE(awaitRecords(1, 5.0));
  passTime(1.2);
  EXPECT_EQ(adsDeliveries(), (std::map<std::string, int>{{"third", 1}}));
}

INSTANTIATE_TEST_SUITE_P(Stops, JournalKillTest,
                         ::testing::Values(BeforeKill::Nothing, BeforeKill::Pause, BeforeKill::PauseAndContinue),
                         [](const ::testing::TestParamInfo<BeforeKill>& info) {
                           switch (info.param) {
                             case BeforeKill::Nothing: return "NoStop";
                             case BeforeKill::Pause: return "Pause";
                             default: return "PauseAndContinue";
                           }
                         });

// A message pushed out of the full queue, and one dropped after its failures, leave the journal; the
// body posted carries nothing of the journal.
TEST_F(JournalTest, DroppedMessagesLeaveTheJournalAndBodiesStayAsTheyWere) {
  startSdk();
  for (int i = 0; i <= 100; ++i) DWHLog::Log().AdsLog(1, AdType::Reward, Where(i));
  ASSERT_TRUE(awaitJournal(101));
  for (int i = 101; i < 110; ++i) DWHLog::Log().AdsLog(1, AdType::Reward, Where(i));
  ASSERT_TRUE(runUntil([] { return MessageJournal::StoredIds().front() >= 9; }, 3.0));  // w0..w8 pushed out
  EXPECT_EQ(MessageJournal::StoredIds().size(), 101u);

  killAndRestart();
  startSdk();
  DWHLog::Log();
  ASSERT_EQ(DWHLog::WaitingQueue().Count(), 101u);
  DWHLog::WaitingQueue().Clear();  // leave three to fail
  for (const auto id : MessageJournal::StoredIds()) MessageJournal::Settle(id, true);
  server.setFault("/ads-log", Failing(500));
  useWarehouse();
  for (int i = 0; i < 3; ++i) DWHLog::Log().AdsLog(1, AdType::Reward, Where(200 + i));
  ASSERT_TRUE(awaitJournal(3));
  // Ads wrappers are dropped at their second failure.
  ASSERT_TRUE(awaitRecords(6, 8.0));
  ASSERT_TRUE(awaitJournal(0));
  const Json body = Json::parse(server.records("/ads-log").front().body);
  EXPECT_EQ(body.size(), 3u);
  EXPECT_EQ(body.at("FailCount"), 0);
  EXPECT_EQ(Json::parse(body.at("data").get<std::string>()).at("adWhere"), Where(200));
}

// A journal file that is not a database is moved aside and a fresh one keeps the messages.
TEST_F(JournalTest, ADamagedJournalIsMovedAsideAndAFreshOneIsUsed) {
  std::ofstream(folder_ / MessageJournal::FileName) << "not a database at all, not even close";
  startSdk();
  DWHLog::Log().AdsLog(1, AdType::Reward, "kept");
  ASSERT_TRUE(awaitJournal(1));
  EXPECT_TRUE(std::filesystem::exists(folder_ / (std::string(MessageJournal::FileName) + ".damaged")));

  killAndRestart();
  useWarehouse();
  startSdk();
  DWHLog::Log();
  ASSERT_TRUE(awaitRecords(1, 5.0));
  EXPECT_EQ(adsDeliveries(), (std::map<std::string, int>{{"kept", 1}}));
}

// Stored at a pause and journalled as well, with one stored entry unreadable: after a kill each
// message is still sent once (the stored wrappers keep their own identities).
TEST_F(JournalTest, AnUnreadableStoredEntryDoesNotMakeTheOthersTwice) {
  startSdk();
  for (int i = 0; i < 3; ++i) DWHLog::Log().AdsLog(1, AdType::Reward, Where(i));
  ASSERT_TRUE(awaitJournal(3));
  eng().setPause(true);
  ASSERT_EQ(Stored("Request_Queue_size"), "3");
  engine::PlayerPrefs::SetString("Orvex_SDK_Request_Queue_0", "{not json");

  killAndRestart();
  useWarehouse();
  startSdk();
  DWHLog::Log();
  ASSERT_TRUE(awaitRecords(3, 5.0));
  passTime(1.2);
  EXPECT_EQ(adsDeliveries(), (std::map<std::string, int>{{"w0", 1}, {"w1", 1}, {"w2", 1}}));
}
