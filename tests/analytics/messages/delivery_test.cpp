// The real SDK posting to the development service over loopback: bodies, pacing, the delayed start,
// the failure rules, storage across a pause and a new run, and quitting while posts hang.
#include <chrono>

#include "MessageFixture.h"
#include "analytics/core/OrvexHostObjectUtils.h"
#include "analytics/core/OrvexThreadUtils.h"
#include "analytics/messages/DwhException.h"
#include "analytics/messages/RetentionState.h"

using namespace orvex;
using Level = engine::LogLevel;
using Json = nlohmann::ordered_json;

namespace {

// The SDK's own counters report through this base; a stand-in of that shape.
class Counter : public DWHLog::InternalLogManager {
 public:
  using InternalLogManager::ResourceLog;
  using InternalLogManager::RetentionLog;
};

class DeliveryTest : public MessageTest {
 protected:
  std::string body(const std::string& data, const std::string& path, int failCount = 0) const {
    return Json({{"data", data}, {"URL", server.baseUrl() + path}, {"FailCount", failCount}}).dump();
  }
  std::vector<std::string> adWheres(const std::string& path = "/ads-log") const {
    std::vector<std::string> out;
    for (const auto& m : postedMessages(path)) out.push_back(Json::parse(m).at("adWhere").get<std::string>());
    return out;
  }
  static std::string Where(int i) { return "w" + std::to_string(i); }
};

}  // namespace

TEST_F(DeliveryTest, EachKindIsPostedToItsPathAsItsWrapper) {
  // The service answers the A/B fetch of start-up too; its test and flagged entries go into every message.
  server.setAbAnswer(R"({"runningABTesting":"exp-3","configs":[{"name":"config1","value":5,"abTesting":true},)"
                     R"({"name":"config3","value":1,"abTesting":false},{"name":"config2","value":"b","AbTesting":true}]})");
  OrvexEndpoints::SetAbUrl(server.baseUrl());
  seenOn(2026, 3, 3);  // first run two days ago
  useWarehouse();
  startSdk();
  ILog& log = DWHLog::Log();
  Counter counter;
  log.AdsLog(3, AdType::Reward, "rw_x2_coin_win");
  log.FunnelLog(3, "tutorial", "open", 0);
  log.InAppLog(3, "gems_100", "EUR", "1.99", "tx-7", std::nullopt, "shop");
  log.LevelLog(4, 75, 0, "normal", LevelStatus::Pass);
  log.SessionLog(3, std::chrono::milliseconds(95500), "normal");
  counter.RetentionLog(std::int64_t{2}, RetentionState::FirstLoginDate().value());
  counter.ResourceLog(4, FlowType::Source, "enemy_die", "enemy_die", "coin", 1200);
  ASSERT_TRUE(awaitRecords(8, 5.0));  // with the A/B request

  const std::string c = Common(0, "exp-3", "config1:5_config2:b", 2, "2026-03-03");
  struct Expected {
    const char* path;
    std::string data;
  } expected[] = {
      {"/ads-log", R"({"type":"Reward","adWhere":"rw_x2_coin_win","level":3,)" + c + "}"},
      {"/funnel-log", R"({"action":"open","funnelName":"tutorial","priority":0,"funnelDay":"2026-03-05","level":3,)" + c + "}"},
      {"/iap-log", R"({"productId":"gems_100","currencyCode":"EUR","price":"1.99","transactionId":"tx-7","purchaseToken":"","where":"shop","level":3,)" + c + "}"},
      {"/level-log", R"({"level":4,"duration":75,"wave":0,"difficulty":"normal","status":"Pass",)" + c + "}"},
      {"/session-log", R"({"sessionTime":95,"gameMode":"normal","level":3,"sessionId":1,)" + c + "}"},
      {"/retention-log", R"({"day":2,"localDate":"2026-03-03",)" + c + "}"},
      {"/resource-log", R"({"flowType":"Source","itemType":"enemy_die","itemId":"enemy_die","currency":"coin","amount":1200,"level":4,)" + c + "}"},
  };
  for (const auto& e : expected) {
    const auto records = server.records(e.path);
    ASSERT_EQ(records.size(), 1u) << e.path;
    EXPECT_EQ(records[0].method, "POST");
    EXPECT_EQ(records[0].body, body(e.data, e.path)) << e.path;
    EXPECT_NE(records[0].header("Content-Type").find("application/json"), std::string::npos);
    EXPECT_TRUE(logged(Level::Info, Analytics("Message is sent to " + server.baseUrl() + e.path + ":" +
                                                 devserver::DevServer::kOkBody)));
  }
}

TEST_F(DeliveryTest, FlushesStartThreeSecondsAfterTheFacadeAndPostEvery200Milliseconds) {
  useWarehouse();
  startSdk(DWHLog::ScheduleDelay);
  const double facadeStart = sdkSeconds();
  for (int i = 0; i < 4; ++i) DWHLog::Log().AdsLog(1, AdType::Reward, Where(i));
  ASSERT_FALSE(awaitRecords(1, 2.9));
  std::vector<double> arrivals;
  ASSERT_TRUE(runUntil(
      [&] {
        while (arrivals.size() < server.records().size()) arrivals.push_back(sdkSecondsSince(facadeStart));
        return arrivals.size() >= 4;
      },
      3.5));
  EXPECT_GE(arrivals[0], 3.0);
  EXPECT_LT(arrivals[0], 4.6);  // within one scheduler tick after the delay
  for (std::size_t i = 1; i < arrivals.size(); ++i) EXPECT_GE(arrivals[i] - arrivals[i - 1], 0.2 - kFrame) << i;
  EXPECT_EQ(adWheres(), (std::vector<std::string>{"w0", "w1", "w2", "w3"}));
  EXPECT_TRUE(logged(Level::Info, Analytics("4 requests is waiting in the main execute queue")));
}

TEST_F(DeliveryTest, FailingServiceDropsAnAdsWrapperAtItsSecondFailureButKeepsASession) {
  server.setFault("*", Failing(503));
  useWarehouse();
  startSdk();
  DWHLog::Log().AdsLog(1, AdType::Reward, "shop");
  DWHLog::Log().SessionLog(60, "normal");
  Counter().ResourceLog(2, FlowType::Sink, "buy_unit", "animal", "coin", 300);  // sent once, never again
  // Run 1: ads (1st), session (1st), ads (2nd: dropped), unstable. Later runs: the session only.
  ASSERT_TRUE(awaitRecords(4, 6.0, "/session-log"));
  EXPECT_EQ(server.records("/ads-log").size(), 2u);
  EXPECT_EQ(server.records("/resource-log").size(), 1u);
  EXPECT_TRUE(DWHLog::NoWaitingQueue().IsEmpty());
  EXPECT_TRUE(logged(Level::Warning, Analytics("The connection to server is unstable")));
  EXPECT_TRUE(logged(Level::Error, "ServiceUnavailable{\"fault\":503}"));
  // Every attempt posts the same message; the body carries the count of earlier failures.
  const auto sessions = server.records("/session-log");
  for (std::size_t i = 0; i < sessions.size(); ++i)
    EXPECT_EQ(Json::parse(sessions[i].body).at("FailCount").get<int>(), static_cast<int>(i));
  EXPECT_EQ(DWHLog::WaitingQueue().Count() + static_cast<std::size_t>(DWHLog::SendsInFlight()), 1u);
}

TEST_F(DeliveryTest, ThreeConnectionFailuresInARowEndTheRunWithTheWarning) {
  server.setFault("*", Dropping());
  useWarehouse();
  startSdk();
  for (int i = 0; i < 5; ++i) DWHLog::Log().SessionLog(60 + i, "normal");
  ASSERT_TRUE(runUntil([&] { return logged(Level::Warning, "The connection to server is unstable"); }, 4.0));
  for (const char* n : {"1", "2", "3"})
    EXPECT_TRUE(logged(Level::Error, Analytics(std::string("Sending message to server fail count ") + n))) << n;
  EXPECT_FALSE(logged(Level::Error, "Sending message to server fail count 4"));
  // The run ended after three posts; the next run starts over a second later.
  EXPECT_EQ(server.records().size(), 3u);
  EXPECT_EQ(DWHLog::WaitingQueue().Count(), 5u);
  server.clearFaults();
  ASSERT_TRUE(awaitRecords(8, 4.0));
}

TEST_F(DeliveryTest, WithoutAWarehouseAddressNothingIsSentAndAPauseStoresTheFirst100) {
  startSdk();
  for (int i = 0; i <= 100; ++i) DWHLog::Log().AdsLog(1, AdType::Reward, Where(i));
  ASSERT_EQ(DWHLog::WaitingQueue().Count(), 101u);
  passTime(1.5);  // two flush runs would have passed
  EXPECT_TRUE(server.records().empty());
  ASSERT_EQ(DWHLog::WaitingQueue().Count(), 101u);

  eng().setPause(true);
  EXPECT_EQ(Stored("Request_Queue_size"), "100");
  for (int i : {0, 57, 99}) {
    const DataWrapper w = DataWrapper::FromJsonText(Stored("Request_Queue_" + std::to_string(i)));
    EXPECT_EQ(Json::parse(w.Data).at("adWhere"), Where(i));
    EXPECT_EQ(w.URL, "/ads-log");
  }
  EXPECT_EQ(Stored("Request_Queue_100"), "");
  EXPECT_EQ(DWHLog::WaitingQueue().Count(), 1u);  // the 101st stays in memory
  EXPECT_TRUE(logged(Level::Info, Analytics("Unsent requests Save success : 100 requests")));

  eng().setPause(false);
  EXPECT_EQ(DWHLog::WaitingQueue().Count(), 101u);
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("Orvex_SDK_Request_Queue_size"));
  EXPECT_NE(Stored("Request_Queue_0"), "");  // index keys stay until the next save overwrites them
  EXPECT_TRUE(logged(Level::Info, Analytics("Unsent requests load success : 100 requests")));
  const auto queue = DWHLog::WaitingQueue().ToListInstance();
  EXPECT_EQ(Json::parse(queue.front().Data).at("adWhere"), Where(100));  // restored ones go to the tail
  EXPECT_EQ(Json::parse(queue.back().Data).at("adWhere"), Where(99));

  // A new run after a pause that was never resumed reloads them when the facade is first used.
  eng().setPause(true);
  restartRun();
  startSdk();
  DWHLog::Log();
  const auto reloaded = DWHLog::WaitingQueue().ToListInstance();
  ASSERT_EQ(reloaded.size(), 100u);
  EXPECT_EQ(Json::parse(reloaded.front().Data).at("adWhere"), Where(100));
  EXPECT_EQ(Json::parse(reloaded.back().Data).at("adWhere"), Where(98));
  for (const auto& w : reloaded) EXPECT_EQ(w.FailCount, 0);
  // Made while no address was set, they go to the address set now.
  useWarehouse();
  ASSERT_TRUE(awaitRecords(2, 5.0));
  EXPECT_EQ(adWheres(), (std::vector<std::string>{Where(100), Where(0)}));
  EXPECT_EQ(Json::parse(server.records()[0].body).at("URL"), server.baseUrl() + "/ads-log");
}

TEST_F(DeliveryTest, WrappersStoredAfterFailuresComeBackInANewRunWithFailCountZero) {
  server.setFault("/session-log", Failing(500));
  useWarehouse();
  startSdk();
  DWHLog::Log().SessionLog(120, "normal");
  ASSERT_TRUE(awaitRecords(2, 5.0, "/session-log"));
  eng().setPause(true);
  const std::string stored = Stored("Request_Queue_0");
  EXPECT_GE(Json::parse(stored).at("FailCount").get<int>(), 1) << stored;

  restartRun();
  server.clearFaults();
  server.clearRecords();
  useWarehouse();
  startSdk();
  DWHLog::Log();
  ASSERT_TRUE(awaitRecords(1, 5.0, "/session-log"));
  const Json posted = Json::parse(server.records("/session-log")[0].body);
  EXPECT_EQ(posted.at("FailCount"), 0);
  EXPECT_EQ(posted.at("data"), Json::parse(stored).at("data"));
}

TEST_F(DeliveryTest, QuittingWhilePostsHangEndsWithinASecondAndStoresEveryWaitingWrapper) {
  useRealTime();  // the posts hang on the real service
  server.setFault("*", Hanging());
  useWarehouse();
  startSdk();
  for (int i = 0; i < 4; ++i) DWHLog::Log().AdsLog(1, AdType::Reward, Where(i));
  ASSERT_TRUE(awaitRecords(1, 5.0));  // the first post is in flight and never answered
  passTime(0.2);

  const auto quitAt = Clock::now();
  eng().quit();
  ASSERT_TRUE(orvex::Shutdown(std::chrono::milliseconds(1000)));
  EXPECT_LT(SecondsSince(quitAt), 1.0);

  EXPECT_EQ(Stored("Request_Queue_size"), "4");
  std::vector<std::string> stored;
  for (int i = 0; i < 4; ++i) {
    const Json w = Json::parse(Stored("Request_Queue_" + std::to_string(i)));
    stored.push_back(Json::parse(w.at("data").get<std::string>()).at("adWhere"));
    EXPECT_EQ(w.at("FailCount"), 0);  // an abandoned post is not a failure
  }
  // The abandoned one goes back behind the others.
  EXPECT_EQ(stored, (std::vector<std::string>{"w1", "w2", "w3", "w0"}));
  EXPECT_EQ(server.records().size(), 1u);
}

TEST_F(DeliveryTest, UnreadableStoredEntriesAreSkippedAndDeletedAndNoMoreThan100AreRead) {
  startHost();
  OrvexHostObjectUtils::EnsureComponent<OrvexPlayerPrefUtils>();
  const std::string good = R"({"data":"{}","URL":"/ads-log","FailCount":4})";
  for (int i = 0; i < 120; ++i) engine::PlayerPrefs::SetString("Orvex_SDK_Request_Queue_" + std::to_string(i), good);
  engine::PlayerPrefs::SetString("Orvex_SDK_Request_Queue_1", "{not json");
  engine::PlayerPrefs::SetString("Orvex_SDK_Request_Queue_2", R"({"URL":"/ads-log"})");
  engine::PlayerPrefs::SetString("Orvex_SDK_Request_Queue_size", "1000000");
  DWHLog::LoadRequests();
  EXPECT_EQ(DWHLog::WaitingQueue().Count(), 98u);
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("Orvex_SDK_Request_Queue_1"));
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("Orvex_SDK_Request_Queue_2"));
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("Orvex_SDK_Request_Queue_size"));
  EXPECT_EQ(DWHLog::WaitingQueue().ToListInstance().front().FailCount, 0);
  DWHLog::LoadRequests();  // the size key is gone: nothing is loaded twice
  EXPECT_EQ(DWHLog::WaitingQueue().Count(), 98u);
}

TEST_F(DeliveryTest, AnErrorReportIsPostedToTheExceptionPath) {
  useWarehouse();
  startSdk();
  DwhException(std::runtime_error("boom")).Send();
  ASSERT_TRUE(awaitRecords(1, 5.0, "/exception-log"));
  EXPECT_EQ(server.records("/exception-log")[0].body, R"({"message":"std::runtime_error: boom"})");
}

// A session wrapper read back from the store (after a pause and continue, or in a new run) is still
// kept however often its posts fail.
class RestoredDeliveryTest : public DeliveryTest, public ::testing::WithParamInterface<bool> {};

TEST_P(RestoredDeliveryTest, ARestoredSessionWrapperIsKeptHoweverOftenItFails) {
  const bool newRun = GetParam();
  server.setFault("/session-log", Failing(503));
  useWarehouse();
  startSdk();
  DWHLog::Log().SessionLog(60, "normal");
  ASSERT_TRUE(awaitRecords(1, 5.0, "/session-log"));
  eng().setPause(true);
  if (newRun) {
    restartRun();
    useWarehouse();
    startSdk();
    DWHLog::Log();
  } else {
    eng().setPause(false);
  }
  const std::size_t before = server.records("/session-log").size();
  ASSERT_TRUE(awaitRecords(before + 4, 6.0, "/session-log"));  // two failures drop any other kind
  ASSERT_TRUE(runUntil([] { return DWHLog::WaitingQueue().Count() + DWHLog::SendsInFlight() == 1; }, 1.0));
}

INSTANTIATE_TEST_SUITE_P(Stored, RestoredDeliveryTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "NewRun" : "PauseAndContinue"; });

TEST_F(DeliveryTest, APostInFlightWhenTheGamePausesIsStoredAndComesBackAfterTheProcessEnds) {
  useRealTime();  // the posts hang on the real service
  server.setFault("*", Hanging());
  useWarehouse();
  startSdk();
  for (int i = 0; i < 2; ++i) DWHLog::Log().AdsLog(1, AdType::Reward, Where(i));
  ASSERT_TRUE(awaitRecords(1, 5.0));  // w0 is in flight and never answered
  passTime(0.2);

  const auto pausedAt = Clock::now();
  eng().setPause(true);
  EXPECT_LT(SecondsSince(pausedAt), 0.5);
  EXPECT_EQ(Stored("Request_Queue_size"), "2");
  EXPECT_EQ(DWHLog::SendsInFlight(), 0);
  std::vector<std::string> stored;
  for (int i = 0; i < 2; ++i) {
    const Json w = Json::parse(Stored("Request_Queue_" + std::to_string(i)));
    stored.push_back(Json::parse(w.at("data").get<std::string>()).at("adWhere"));
    EXPECT_EQ(w.at("FailCount"), 0);  // an abandoned post is not a failure
  }
  EXPECT_EQ(stored, (std::vector<std::string>{"w1", "w0"}));

  // The window is closed while minimised: no second stop. The next run sends both.
  restartRun();
  server.clearFaults();
  server.clearRecords();
  useWarehouse();
  startSdk();
  DWHLog::Log();
  ASSERT_TRUE(awaitRecords(2, 5.0));
  EXPECT_EQ(adWheres(), (std::vector<std::string>{"w1", "w0"}));
}

// The resource totals that the counter flushes at a stop are stored with the waiting messages.
class StoppedResourceTest : public DeliveryTest, public ::testing::WithParamInterface<bool> {};

TEST_P(StoppedResourceTest, TotalsFlushedAtAStopAreStoredAndSentInTheNextRun) {
  const bool quit = GetParam();
  startSdk();
  for (int i = 0; i < 3; ++i) OrvexXJox::Instance().LogResource(6, FlowType::Sink, "buy_unit", "animal", "coin", 40);
  DWHLog::Log().AdsLog(6, AdType::Reward, "shop");
  if (quit) {
    eng().quit();
  } else {
    eng().setPause(true);
  }
  ASSERT_EQ(Stored("Request_Queue_size"), "2");
  const DataWrapper resource = DataWrapper::FromJsonText(Stored("Request_Queue_1"));
  EXPECT_EQ(resource.URL, "/resource-log");
  EXPECT_EQ(Json::parse(resource.Data).at("amount"), 120);

  restartRun();
  useWarehouse();
  startSdk();
  DWHLog::Log();
  ASSERT_TRUE(awaitRecords(1, 5.0, "/resource-log"));
  const Json posted = Json::parse(postedMessages("/resource-log").at(0));
  EXPECT_EQ(posted.at("amount"), 120);
  EXPECT_EQ(posted.at("itemType"), "buy_unit");
}

INSTANTIATE_TEST_SUITE_P(Stop, StoppedResourceTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Quit" : "Pause"; });

TEST_F(DeliveryTest, CredentialsInTheWarehouseAddressNeverReachALogLineABodyOrTheStore) {
  const std::string base = server.baseUrl();
  ASSERT_TRUE(OrvexEndpoints::SetWarehouseUrl("http://user:secret@" + base.substr(std::string("http://").size())));
  EXPECT_EQ(OrvexEndpoints::WarehouseUrl(), base);
  server.setFault("/session-log", Failing(500));
  startSdk();
  DWHLog::Log().AdsLog(1, AdType::Reward, "shop");
  DWHLog::Log().SessionLog(60, "normal");
  ASSERT_TRUE(awaitRecords(1, 5.0, "/ads-log"));
  ASSERT_TRUE(awaitRecords(1, 5.0, "/session-log"));
  eng().setPause(true);

  for (const auto& r : server.records()) {
    EXPECT_EQ(r.body.find("secret"), std::string::npos) << r.body;
    EXPECT_EQ(r.header("Authorization"), "");
  }
  EXPECT_EQ(Json::parse(server.records("/ads-log")[0].body).at("URL"), base + "/ads-log");
  EXPECT_EQ(Stored("Request_Queue_0").find("secret"), std::string::npos);
  for (const auto& line : log_.lines()) EXPECT_EQ(line.text.find("secret"), std::string::npos) << line.text;
  // A wrapper stored with credentials by an older build loses them when it is read back.
  EXPECT_EQ(DataWrapper::FromJsonText(R"({"data":"{}","URL":"https://u:secret@w.test:8/ads-log","FailCount":0})").URL,
            "https://w.test:8/ads-log");
}

TEST_F(DeliveryTest, TheBridgesLevelMessageIsPostedWithExactlyTheseBytes) {
  useWarehouse();
  startSdk();
  OrvexXJox::Instance().LogLevel(12, 75, LevelStatus::Pass);
  ASSERT_TRUE(awaitRecords(1, 5.0, "/level-log"));
  EXPECT_EQ(server.records("/level-log")[0].body,
            R"({"data":"{\"level\":12,\"duration\":75,\"wave\":0,\"difficulty\":\"normal\",\"status\":\"Pass\",)"
            R"(\"gameId\":\"com.plonko.gurbit\",\"gameName\":\"plonko gurbit\",\"platform\":\"linux\",)"
            R"(\"appVersion\":\"1.0.0\",\"deviceId\":\"device-1234\",\"abTestingVariable\":\"\",)"
            R"(\"abTestingValue\":\"\",\"accountId\":\"device-1234\",\"retentionDay\":0,\"sdkVersion\":\"2.0.4\",)"
            R"(\"installDay\":\"2026-03-05\",\"apiId\":0}","URL":")" + server.baseUrl() + R"(/level-log","FailCount":0})");
}

// Wrappers stored while the warehouse address was another (a wrong setting, a moved service, none)
// go to the address set now, each to its own endpoint path; the fresh message is not held up.
TEST_F(DeliveryTest, StoredWrappersGoToTheCurrentAddressKeepingTheirPath) {
  struct Case {
    const char* storedUrl;
    const char* path;
  };
  const Case cases[] = {
      {"http://127.0.0.1:9/retention-log", "/retention-log"},      // a dead host, kept for ever
      {"http://127.0.0.1:9/old/base/ads-log", "/ads-log"},         // another base with a path of its own
      {"https://dead.invalid:8443/session-log?x=1", "/session-log"},
      {"/level-log", "/level-log"},                                // made with no address
  };
  startHost();
  OrvexHostObjectUtils::EnsureComponent<OrvexPlayerPrefUtils>();
  int i = 0;
  for (const Case& c : cases) {
    const Json w = {{"data", "{\"case\":" + std::to_string(i) + "}"}, {"URL", c.storedUrl}, {"FailCount", 0}};
    engine::PlayerPrefs::SetString("Orvex_SDK_Request_Queue_" + std::to_string(i++), w.dump());
  }
  engine::PlayerPrefs::SetString("Orvex_SDK_Request_Queue_size", std::to_string(i));
  useWarehouse();
  startSdk();
  DWHLog::Log().AdsLog(1, AdType::Reward, "fresh");
  ASSERT_TRUE(awaitRecords(5, 5.0));
  EXPECT_EQ(DWHLog::WaitingQueue().Count(), 0u);
  i = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.storedUrl);
    const auto posted = server.records(c.path);
    ASSERT_FALSE(posted.empty());
    EXPECT_EQ(posted.front().body, body("{\"case\":" + std::to_string(i++) + "}", c.path));
  }
  const auto ads = postedMessages("/ads-log");
  ASSERT_EQ(ads.size(), 2u);
  EXPECT_EQ(Json::parse(ads[1]).at("adWhere"), "fresh");
}
