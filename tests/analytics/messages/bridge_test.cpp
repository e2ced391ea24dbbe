// The game's bridge and the call cache around start-up, the facade's start-up error line, retries
// on the main thread and the resource totals.
#include <set>
#include <thread>

#include "MessageFixture.h"
#include "analytics/core/OrvexHostObjectUtils.h"
#include "analytics/messages/DwhLogCache.h"
#include "analytics/messages/ResourceCountMap.h"

using namespace orvex;
using Level = engine::LogLevel;
using Json = nlohmann::ordered_json;

namespace {

// Follows events from the game's bridge, OrvexXJox, into DwhLogCache, which holds calls made
// before start-up, and on to the DWHLog facade, whose waiting queue feeds the posts. Tests that
// call useWarehouse look at what the development server recorded, while others read the queue, the
// cache or the log lines directly. Resource events take a separate path and are summed in
// ResourceCountMap. Cache, totals and facade are reached through shared static access, so whether
// an event comes before or after startSdk decides how it travels.
class BridgeTest : public MessageTest {};

const char* kIncomplete =
    "Orvex SDK initialization incomplete, please check the value of OrvexMain.InitComplete before calling!!!";

}  // namespace

TEST_F(BridgeTest, AdsLevelAndSessionEventsBeforeStartUpAreHeldAndSentOnceItCompletes) {
  useWarehouse();
  OrvexXJox& bridge = OrvexXJox::Instance();
  bridge.LogLevel(3, 40, LevelStatus::Fail);
  bridge.LogAds(3, AdType::Reward, "shop");
  bridge.LogSession(30, "normal");
  EXPECT_FALSE(DWHLog::Started());  // held by the cache, not yet given to the facade
  EXPECT_EQ(DwhLogCache::LogRequests().Count(), 3u);
  startSdk();
  bridge.LogLevel(3, 41, LevelStatus::Fail);
  ASSERT_TRUE(awaitRecords(4, 5.0));
  // The wait above ends as soon as four records exist; the extra time lets a duplicate arrive, so
  // that the exact count below can catch it.
  passTime(0.3);
  ASSERT_EQ(server.records().size(), 4u);
  const auto levels = postedMessages("/level-log");
  ASSERT_EQ(levels.size(), 2u);
  // A set, because the test does not depend on the order in which the held and the later level
  // message arrive.
  std::set<int> durations;
  for (const auto& text : levels) {
    const Json level = Json::parse(text);
    durations.insert(level.at("duration").get<int>());
    // The bridge call names neither a wave nor a difficulty, so these two are the values filled in
    // for it.
    EXPECT_EQ(level.at("wave"), 0);
    EXPECT_EQ(level.at("difficulty"), "normal");
    EXPECT_EQ(level.at("gameId"), "com.plonko.gurbit");  // built after start-up: common fields set
  }
  EXPECT_EQ(durations, (std::set<int>{40, 41}));
  EXPECT_EQ(Json::parse(postedMessages("/ads-log").at(0)).at("adWhere"), "shop");
  EXPECT_EQ(Json::parse(postedMessages("/session-log").at(0)).at("sessionTime"), 30);
  EXPECT_FALSE(logged(Level::Error, kIncomplete));
}

TEST_F(BridgeTest, AtMost101EventsAreHeldBeforeStartUpTheOldestGoFirst) {
  OrvexXJox& bridge = OrvexXJox::Instance();
  // The durations 0 to 104 number the calls. With room for 101, the four oldest, 0 to 3, are
  // dropped, so the first message in the queue must have duration 4.
  for (int i = 0; i < 105; ++i) bridge.LogLevel(3, i, LevelStatus::Fail);
  EXPECT_EQ(DwhLogCache::LogRequests().Count(), 101u);
  EXPECT_TRUE(logged(Level::Warning, Analytics("DwhLogCache is full: the oldest held call is dropped")));
  startSdk();
  // No warehouse is set in this test, so the replayed calls are counted in the waiting queue and
  // not at the server.
  ASSERT_TRUE(runUntil([] { return DWHLog::WaitingQueue().Count() == 101; }, 5.0));
  EXPECT_EQ(Json::parse(DWHLog::WaitingQueue().ToListInstance().front().Data).at("duration"), 4);
}

TEST_F(BridgeTest, ResourceAmountsAreSummedAtOnceAndNarrowedToTheirLow32Bits) {
  startSdk();
  OrvexXJox& bridge = OrvexXJox::Instance();
  const ResourceInfo coins{4, FlowType::Source, "enemy_die", "enemy_die", "coin"};
  for (int i = 0; i < 10; ++i) bridge.LogResource(4, FlowType::Source, "enemy_die", "enemy_die", "coin", 100);
  // The low 32 bits of 2^32 + 5 are 5, so the total becomes 10 * 100 + 5 = 1005.
  bridge.LogResource(4, FlowType::Source, "enemy_die", "enemy_die", "coin", (std::int64_t{1} << 32) + 5);
  bridge.LogResource(4, FlowType::Source, "enemy_die", "enemy_die", "gem", 2);
  auto& totals = ResourceCountMap::Shared();
  EXPECT_EQ(totals.Get(coins), 1005);
  EXPECT_EQ(totals.Get({4, FlowType::Source, "enemy_die", "enemy_die", "gem"}), 2);
  EXPECT_EQ(totals.Count(), 2u);
  EXPECT_EQ(totals.TryRemove(coins), 1005);
  // Removal takes the key out instead of setting its total to 0, so a second attempt finds
  // nothing.
  EXPECT_EQ(totals.TryRemove(coins), std::nullopt);
  bridge.LogResource(4, FlowType::Source, "enemy_die", "enemy_die", "coin", 7);
  EXPECT_EQ(totals.Get(coins), 7);  // a new total after the removal
}

TEST(ResourceInfoTest, EqualityAndHashFollowAllFiveMembers) {
  const ResourceInfo a{3, FlowType::Sink, "buy", "animal", "coin"};
  // Multiplication binds tighter than ^, so the start is (3 * 397) ^ 1 = 1191 ^ 1 = 1190, with 1
  // standing for Sink. Each string is then mixed in, in member order. Unsigned arithmetic wraps
  // without undefined behaviour, and only the final value is cast to signed.
  std::uint32_t h = 3u * 397u ^ 1u;
  for (const char* s : {"buy", "animal", "coin"})
    h = h * 397u ^ static_cast<std::uint32_t>(std::hash<std::string_view>{}(s));
  EXPECT_EQ(a.GetHashCode(), static_cast<std::int32_t>(h));
  // The view and the owning form of equal values must hash alike, or a map filled with one could
  // not be searched with the other.
  EXPECT_EQ(ResourceInfoHash(a.View()), a.GetHashCode());
  // Each of these differs from a in exactly one member, in the order level, flow, type, id and
  // currency. The last also shows that case matters.
  for (const ResourceInfo& b : {ResourceInfo{4, FlowType::Sink, "buy", "animal", "coin"},
                                ResourceInfo{3, FlowType::Source, "buy", "animal", "coin"},
                                ResourceInfo{3, FlowType::Sink, "bux", "animal", "coin"},
                                ResourceInfo{3, FlowType::Sink, "buy", "animals", "coin"},
                                ResourceInfo{3, FlowType::Sink, "buy", "animal", "Coin"}})
    EXPECT_FALSE(a == b) << b.ItemType << b.ItemId << b.Currency;
  EXPECT_TRUE(a == (ResourceInfo{3, FlowType::Sink, "buy", "animal", "coin"}));
}

TEST_F(BridgeTest, TheFacadeBeforeStartUpCompletesWritesTheErrorLineAndStillQueues) {
  // This starts only the host, not the SDK, so start-up is still incomplete when the facade is
  // asked for.
  startHost();
  ILog& log = DWHLog::Log();
  // Asking for the facade is enough to write the line; no event has been logged yet.
  EXPECT_TRUE(logged(Level::Error, Analytics(kIncomplete)));
  log.AdsLog(1, AdType::Interstitial, "home");
  EXPECT_EQ(DWHLog::WaitingQueue().Count(), 1u);
}

TEST_F(BridgeTest, TheCacheHoldsCallsUntilStartUpThenReplaysThemAndOnlyPrintsPropertyLogs) {
  useWarehouse();
  DwhLogCache& cache = DwhLogCache::Instance();
  cache.SessionLog(180, "USER_TOTAL_TIME");
  cache.AdsLog(2, AdType::Reward, "wheel");
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  static_cast<ILog&>(cache).PropertyLog(2, "vip", "bool");
#pragma GCC diagnostic pop
  EXPECT_TRUE(logged(Level::Info, Analytics(R"(DwhLogCache => SessionLog [180,"USER_TOTAL_TIME"])")));
  // Enum arguments are printed as their numbers, here 1 for Reward.
  EXPECT_TRUE(logged(Level::Info, Analytics(R"(DwhLogCache => AdsLog [2,1,"wheel"])")));
  EXPECT_TRUE(logged(Level::Info, Analytics(R"(DwhLogCache => PropertyLog [2,"vip","bool"])")));
  // Three calls were printed but only two are held, since the property call is not kept for
  // replay.
  EXPECT_EQ(DwhLogCache::LogRequests().Count(), 2u);
  EXPECT_FALSE(DWHLog::Started());

  startSdk();
  ASSERT_TRUE(awaitRecords(2, 5.0));
  passTime(0.5);
  EXPECT_EQ(server.records("/session-log").size(), 1u);
  EXPECT_EQ(server.records("/ads-log").size(), 1u);
  EXPECT_TRUE(server.records("/proprety-log").empty());
  EXPECT_EQ(Json::parse(postedMessages("/session-log")[0]).at("gameMode"), "USER_TOTAL_TIME");
  EXPECT_TRUE(logged(Level::Info, Analytics("2 requests is waiting in the cache")));
  EXPECT_FALSE(logged(Level::Error, kIncomplete));  // replayed only after start-up completed
}

TEST_F(BridgeTest, ACallOffTheMainThreadThatTimesOutRunsAgainOnTheMainThreadOnce) {
  startSdk();
  // Makes sure the facade is already in use on the main thread before the worker calls it.
  DWHLog::Log();
  auto worker = testThread([] { DWHLog::Log().LevelLog(11, 90, 1, "hard", LevelStatus::Pass); });
  // No frames run while the worker is joined, so its wait for the stored settings can only time
  // out.
  joinFrozen(worker);  // the main thread is frozen
  EXPECT_TRUE(logged(Level::Warning, "Orvex Player Pref loading not responding"));
  // The attempt that timed out must leave nothing in the queue, or the retry would add a second
  // message.
  EXPECT_EQ(DWHLog::WaitingQueue().Count(), 0u);
  ASSERT_TRUE(runUntil([] { return DWHLog::WaitingQueue().Count() == 1; }, 2.0));
  // More frames give a second retry the chance to show itself before the queue is counted.
  passTime(0.2);
  const auto queued = DWHLog::WaitingQueue().ToListInstance();
  ASSERT_EQ(queued.size(), 1u);
  EXPECT_EQ(Json::parse(queued[0].Data).at("level"), 11);
  EXPECT_NE(Stored("HasPassedLevel11"), "");
  // This warning would mean that the retry found the level already marked as passed by the attempt
  // that timed out.
  EXPECT_FALSE(logged(Level::Warning, "Already passed the level before"));
}

TEST_F(BridgeTest, TimeSpanArgumentsCountTheirWholeSeconds) {
  // Fractions are cut towards zero, so 5.999 s gives 5 and -2.5 s gives -2, where rounding down
  // would give -3. A span too long for 32 bits, such as 1e12 s, stops at INT32_MAX.
  EXPECT_EQ(ILog::WholeSeconds(std::chrono::milliseconds(5999)), 5);
  EXPECT_EQ(ILog::WholeSeconds(std::chrono::hours(1)), 3600);
  EXPECT_EQ(ILog::WholeSeconds(TimeSpan(-2.5)), -2);
  EXPECT_EQ(ILog::WholeSeconds(TimeSpan(1e12)), INT32_MAX);
  EXPECT_EQ(DwhLogCache::TimeSpanText(std::chrono::seconds(95)), "00:01:35");
  // 50 hours are 2 days and 2 hours, and 250 ms become seven fraction digits. The 95-second case
  // above shows that the day and fraction parts are left out when they are zero.
  EXPECT_EQ(DwhLogCache::TimeSpanText(std::chrono::hours(50) + std::chrono::milliseconds(250)), "2.02:00:00.2500000");
}

TEST_F(BridgeTest, AFacadeFirstUsedBeforeTheSdkStartsStillReloadsTheStoredWrappers) {
  // Stands in for two messages left by an earlier run. The data member is itself JSON text, hence
  // the escaped quotes, and the size key stored below tells how many entries there are.
  for (int i = 0; i < 2; ++i)
    engine::PlayerPrefs::SetString("Orvex_SDK_Request_Queue_" + std::to_string(i),
                                   R"({"data":"{\"n\":)" + std::to_string(i) + R"(}","URL":"/session-log","FailCount":0})");
  engine::PlayerPrefs::SetString("Orvex_SDK_Request_Queue_size", "2");
  // No SDK yet: the game's first resource event starts the facade, which cannot read the store now.
  DWHLog::SetScheduleDelayForTests(std::chrono::milliseconds(300));
  OrvexXJox::Instance().LogResource(1, FlowType::Sink, "buy_unit", "animal", "coin", 10);
  ASSERT_TRUE(DWHLog::Started());
  useWarehouse();
  startSdk();
  ASSERT_TRUE(awaitRecords(2, 5.0, "/session-log"));
  // The numbers 0 and 1 show that both entries survived the early start of the facade and were
  // sent in their stored order.
  EXPECT_EQ(postedMessages("/session-log"), (std::vector<std::string>{R"({"n":0})", R"({"n":1})"}));
}

TEST_F(BridgeTest, TheCacheWritesEachLevelAndSessionFormWithItsArgumentsAsGiven) {
  // Only the host is started, so the SDK stays incomplete and the cache keeps the calls.
  startHost();
  orvex::ILog& cache = orvex::DwhLogCache::Instance();
  cache.LevelLog(3, 42, 1, "hard", LevelStatus::Fail);
  cache.LevelLog(4, orvex::TimeSpan(75.5), 2, "easy", LevelStatus::Pass);
  cache.SessionLog(5, 60, "a");
  cache.SessionLog(61, "b");
  cache.SessionLog(6, orvex::TimeSpan(3661), "c");
  cache.SessionLog(orvex::TimeSpan(90000), "d");
  // Integer durations are printed as numbers and time spans as quoted text: 75.5 s is 1 min 15.5
  // s, 3661 s is 01:01:01, and 90000 s is 25 hours, written as one day and one hour. Fail and Pass
  // appear as 0 and 1.
  for (const char* line : {R"(DwhLogCache => LevelLog [3,42,1,"hard",0])",
                           R"(DwhLogCache => LevelLog [4,"00:01:15.5000000",2,"easy",1])",
                           R"(DwhLogCache => SessionLog [5,60,"a"])", R"(DwhLogCache => SessionLog [61,"b"])",
                           R"(DwhLogCache => SessionLog [6,"01:01:01","c"])",
                           R"(DwhLogCache => SessionLog ["1.01:00:00","d"])"})
    EXPECT_TRUE(logged(Level::Info, Analytics(line))) << line;
  EXPECT_EQ(orvex::DwhLogCache::LogRequests().Count(), 6u);
}
