// Resource events summed by key and reported as one resource message per key and flush: the 5-second
// schedule, the stop hook, and totals that the message checks refuse.
#include <map>
#include <tuple>

#include "CounterFixture.h"
#include "analytics/messages/ResourceCountMap.h"

using namespace orvex;
using Level = engine::LogLevel;

namespace {

class ResourceCounterTest : public CounterTest {
 protected:
  using Key = std::tuple<std::string, std::string, std::string, std::string, int>;  // flow, type, id, currency, level
  // Amount per key of the resource messages posted from index `from` on.
  std::map<Key, int> amounts(std::size_t from = 0) const {
    std::map<Key, int> out;
    const auto messages = postedMessages("/resource-log");
    for (std::size_t i = from; i < messages.size(); ++i) {
      const Json m = Json::parse(messages[i]);
      const Key key{m.at("flowType"), m.at("itemType"), m.at("itemId"), m.at("currency"), m.at("level")};
      EXPECT_EQ(out.count(key), 0u) << "two messages for one key in one flush";
      out[key] = m.at("amount");
    }
    return out;
  }
};

}  // namespace

TEST_F(ResourceCounterTest, EventsOfOneKeyBecomeOneMessageWithTheirSumEveryFiveSeconds) {
  useWarehouse();
  startSdk();
  OrvexXJox& bridge = OrvexXJox::Instance();
  for (int i = 0; i < 10; ++i) bridge.LogResource(4, FlowType::Source, "enemy_die", "enemy_die", "coin", 100);
  bridge.LogResource(4, FlowType::Source, "enemy_die", "enemy_die", "gem", 3);  // differs only in currency
  bridge.LogResource(4, FlowType::Sink, "buy_unit", "animal", "coin", 250);
  bridge.LogResource(5, FlowType::Sink, "buy_unit", "animal", "coin", 250);  // differs only in level
  bridge.LogResource(4, FlowType::Sink, "buy_unit", "animal", "coin", 250);
  ASSERT_TRUE(awaitRecords(4, 3.0, "/resource-log"));
  const double firstFlush = sdkSeconds();
  EXPECT_EQ(amounts(), (std::map<Key, int>{{{"Source", "enemy_die", "enemy_die", "coin", 4}, 1000},
                                           {{"Source", "enemy_die", "enemy_die", "gem", 4}, 3},
                                           {{"Sink", "buy_unit", "animal", "coin", 4}, 500},
                                           {{"Sink", "buy_unit", "animal", "coin", 5}, 250}}));

  // Amounts after a flush start new totals, reported by the next flush five seconds later.
  bridge.LogResource(4, FlowType::Source, "enemy_die", "enemy_die", "coin", 70);
  bridge.LogResource(4, FlowType::Source, "enemy_die", "enemy_die", "coin", 70);
  ASSERT_TRUE(awaitRecords(5, 7.0, "/resource-log"));
  // Both posts come from the once-a-second send schedule, so either may lag its flush by a second.
  EXPECT_GT(sdkSecondsSince(firstFlush), 3.9);
  passTime(0.3);
  EXPECT_EQ(amounts(4), (std::map<Key, int>{{{"Source", "enemy_die", "enemy_die", "coin", 4}, 140}}));
}

TEST_F(ResourceCounterTest, GameStopFlushesAndARefusedTotalIsWarnedAndLost) {
  useWarehouse();
  startSdk();
  OrvexXJox& bridge = OrvexXJox::Instance();
  bridge.LogResource(2, FlowType::Sink, "buy_unit", "human", "gem", 30);
  bridge.LogResource(2, FlowType::Sink, "buy_unit", "human", "gem", 20);
  bridge.LogResource(2, FlowType::Source, "chest", "coin_chest", "coin", 100);  // sums to 0: refused
  bridge.LogResource(2, FlowType::Source, "chest", "coin_chest", "coin", -100);
  bridge.LogResource(2, FlowType::Source, "x", "coin_chest", "coin", 5);  // item type too short: refused
  eng().setPause(true);  // no frame has run: the stop hook flushes
  EXPECT_EQ(ResourceCountMap::Shared().Count(), 0u);
  EXPECT_TRUE(logged(Level::Warning, "Orvex Log detect error : Amount must not be negative"));
  EXPECT_TRUE(logged(Level::Warning, "Orvex Log detect error : InApp Log itemType length must be between 2 and 20"));
  // The flushed total is stored with the waiting messages and sent once the game continues.
  EXPECT_EQ(Stored("Request_Queue_size"), "1");
  eng().setPause(false);
  ASSERT_TRUE(awaitRecords(1, 3.0, "/resource-log"));
  passTime(0.3);
  EXPECT_EQ(amounts(), (std::map<Key, int>{{{"Sink", "buy_unit", "human", "gem", 2}, 50}}));
}
