// The messages' JSON form, their common fields, per-kind sequence numbers and the wrapper's wire
// and storage form.
#include <atomic>
#include <set>
#include <thread>

#include "MessageFixture.h"
#include "analytics/core/OrvexHostObjectUtils.h"
#include "analytics/core/OrvexTimeUtils.h"
#include "analytics/core/ThreadException.h"
#include "analytics/abtesting/OrvexConfig.h"
#include "analytics/abtesting/ReceiveConfigObject.h"
#include "analytics/messages/DataWrapper.h"
#include "analytics/messages/DwhAdsLog.h"
#include "analytics/messages/DwhFunnelLog.h"
#include "analytics/messages/DwhInAppLog.h"
#include "analytics/messages/DwhLevelLog.h"
#include "analytics/messages/DwhPropertyLog.h"
#include "analytics/messages/DwhResourceLog.h"
#include "analytics/messages/DwhRetentionLog.h"
#include "analytics/messages/DwhSequence.h"
#include "analytics/messages/DwhSessionLog.h"
#include "analytics/messages/OrvexMessageInit.h"
#include "analytics/messages/RetentionState.h"

using namespace orvex;
using Level = engine::LogLevel;
using Prefs = OrvexPlayerPrefUtils;
using Json = nlohmann::ordered_json;

namespace {

// Starts the host and makes sure the preferences component exists before a test body runs, because
// wrapping a message reads and writes stored numbers.
class MessageJsonTest : public MessageTest {
 protected:
  MessageJsonTest() {
    startHost();
    OrvexHostObjectUtils::EnsureComponent<OrvexPlayerPrefUtils>();
  }
  // Left out of the constructor because one test needs to see messages as they are before the
  // common fields are filled.
  static void Fill() { OrvexMessageInit::FillCommonFields(); }
};

}  // namespace

// Compares whole texts, so member order, spacing and the place of the common fields all count.
// Constructor order is not JSON order: the ads, in-app and resource messages take the level first
// but write it after their other own fields.
TEST_F(MessageJsonTest, EachKindWritesItsOwnFieldsThenTheCommonFieldsCompactly) {
  Fill();
  // None of the messages below is wrapped, so none draws a sequence number and the common part
  // ends with number 0.
  const std::string c = Common(0);
  struct Case {
    std::shared_ptr<DwhMessage> message;
    // The expected text is written out by hand rather than built with the JSON library, so a
    // reordered or renamed member shows up. An absent optional is written as an empty string: the
    // in-app case passes nullopt and expects "purchaseToken":"".
    std::string json;
  } cases[] = {
      {std::make_shared<DwhAdsLog>(4, AdType::Reward, "rw_x2"), R"({"type":"Reward","adWhere":"rw_x2","level":4,)" + c + "}"},
      {std::make_shared<DwhFunnelLog>("tut", "open", 0, 2),
       R"({"action":"open","funnelName":"tut","priority":0,"funnelDay":"2026-03-05","level":2,)" + c + "}"},
      {std::make_shared<DwhInAppLog>(3, "gems_10", "USD", "0.99", "tx1", std::nullopt, "shop"),
       R"({"productId":"gems_10","currencyCode":"USD","price":"0.99","transactionId":"tx1","purchaseToken":"","where":"shop","level":3,)" + c + "}"},
      {std::make_shared<DwhLevelLog>(5, 61, 2, "hard", LevelStatus::Pass),
       R"({"level":5,"duration":61,"wave":2,"difficulty":"hard","status":"Pass",)" + c + "}"},
      {std::make_shared<DwhPropertyLog>("vip", "bool"), R"({"name":"vip","type":"bool",)" + c + "}"},
      {std::make_shared<DwhResourceLog>(9, FlowType::Sink, "buy_unit", "animal", "coin", 250),
       R"({"flowType":"Sink","itemType":"buy_unit","itemId":"animal","currency":"coin","amount":250,"level":9,)" + c + "}"},
      {std::make_shared<DwhRetentionLog>(3, DateTime::FromCivil(2026, 1, 9, 0, 0, 0, 0, DateTime::Kind::Local)),
       R"({"day":3,"localDate":"2026-01-09",)" + c + "}"},
      {std::make_shared<DwhSessionLog>(0, 180, "USER_TOTAL_TIME"),
       R"({"sessionTime":180,"gameMode":"USER_TOTAL_TIME","level":0,"sessionId":1,)" + c + "}"},
  };
  for (const auto& k : cases) EXPECT_EQ(k.message->ToJsonText(), k.json) << k.message->KindName();
}

TEST_F(MessageJsonTest, CommonFieldsAreNullUntilTheInitialiserRanAndCarryAbAndRetentionValues) {
  // Must come before Fill. Texts that are not set are written as null, while the two numbers,
  // retentionDay and apiId, are written as 0.
  EXPECT_EQ(DwhPropertyLog("a", "b").ToJsonText(),
            R"({"name":"a","type":"b","gameId":null,"gameName":null,"platform":null,"appVersion":null,)"
            R"("deviceId":null,"abTestingVariable":null,"abTestingValue":null,"accountId":null,"retentionDay":0,)"
            R"("sdkVersion":null,"installDay":null,"apiId":0})");

  // Entries flagged as A/B-test entries, as the A/B configuration applies them (the test identifier
  // comes with a stored or fetched answer; see the delivery tests).
  OrvexConfig::UpdateFromReceivedConfigObjList(
      {{"config1", 5, true}, {"other", 9, false}, {"config2", "x", true}, {"configFloat", 1.5, true}});
  // Fill copies the retention day, install date and A/B values into the common fields, so both
  // this call and the configuration update have to come before it.
  RetentionState::Set(4, DateTime::FromCivil(2026, 3, 1, 0, 0, 0, 0, DateTime::Kind::Local));
  Fill();
  // The flagged entries are joined as name:value with underscores, in the order given. "other"
  // carries false and is left out, so 5, x and 1.5 give config1:5_config2:x_configFloat:1.5.
  EXPECT_EQ(DwhPropertyLog("a", "b").ToJsonText(),
            R"({"name":"a","type":"b",)" + Common(0, "", "config1:5_config2:x_configFloat:1.5", 4, "2026-03-01") + "}");

  // The account can be set after the initialiser ran: a message made afterwards carries it without
  // a second Fill.
  DwhMessage::SetAccountId("acc-9");
  EXPECT_NE(DwhPropertyLog("a", "b").ToJsonText().find(R"("accountId":"acc-9")"), std::string::npos);
}

// The dates cover padding of both parts (03-05), of one part (10-09, 09-30) and of neither
// (12-31), through the shared helper and through the retention message's own date.
TEST(DateStringTest, YearMonthDayWithTwoDigitMonthAndDay) {
  struct Case {
    int y, m, d;
    const char* text;
  } cases[] = {{2026, 3, 5, "2026-03-05"}, {2026, 12, 31, "2026-12-31"}, {2027, 1, 10, "2027-01-10"},
               {2026, 10, 9, "2026-10-09"}, {1999, 9, 30, "1999-09-30"}};
  for (const auto& c : cases) {
    // The last second of the day makes a forward shift visible: rounding up, or a zone conversion
    // that adds hours, would give the next date.
    const auto local = DateTime::FromCivil(c.y, c.m, c.d, 23, 59, 59, 0, DateTime::Kind::Local);
    EXPECT_EQ(OrvexTimeUtils::DateToString(local), c.text);
    EXPECT_EQ(DwhRetentionLog(0, local).LocalDate(), c.text);
  }
}

TEST_F(MessageJsonTest, SequenceNumbersArePerKindAndPersistAcrossRuns) {
  Fill();
  EXPECT_EQ(DwhLevelLog(1, 5, 0, "normal", LevelStatus::Fail).Wrap().Message->ApiId(), 0);
  EXPECT_EQ(DwhLevelLog(1, 5, 0, "normal", LevelStatus::Fail).Wrap().Message->ApiId(), 1);
  EXPECT_EQ(DwhAdsLog(1, AdType::Reward, "shop").Wrap().Message->ApiId(), 0);
  // The store keeps the next number to hand out, not the last one used: two level messages took 0
  // and 1, which leaves "2". The key is the kind name followed by app_id, so the ads count is
  // separate.
  EXPECT_EQ(Stored("DwhLevelLogapp_id"), "2");
  EXPECT_EQ(Stored("DwhAdsLogapp_id"), "1");

  DwhSequence::ResetForTests();  // a new run reads the stored numbers
  const DataWrapper w = DwhLevelLog(1, 5, 0, "normal", LevelStatus::Fail).Wrap();
  EXPECT_EQ(w.Message->ApiId(), 2);
  // The number must also be in the serialized text, so it has to be assigned before Data is
  // written. The closing brace in the pattern rules out a longer number such as 20 and shows that
  // apiId comes last.
  EXPECT_NE(w.Data.find(R"("apiId":2})"), std::string::npos);
}

TEST_F(MessageJsonTest, ConcurrentWrapsNeverShareANumberAndTheStoreEndsAtTheLatest) {
  Fill();
  constexpr int kThreads = 4, kEach = 50;
  std::mutex mutex;
  std::multiset<int> numbers;
  std::atomic<int> done{0};
  std::vector<TestThread> threads;
  // Workers' first use reads the stored number through the main thread, which keeps wrapping too.
  for (int t = 0; t < kThreads; ++t) {
    threads.push_back(testThread([&] {
      for (int i = 0; i < kEach; ++i) {
        try {
          const int n = DwhPropertyLog("p", "q").Wrap().Message->ApiId();
          std::lock_guard lock(mutex);
          numbers.insert(n);
        } catch (const ThreadException&) {
          --i;  // the stored number was not read in time: no number was used
        }
      }
      ++done;
    }));
  }
  const bool finished = runUntil(
      [&] {
        const int n = DwhPropertyLog("p", "q").Wrap().Message->ApiId();
        std::lock_guard lock(mutex);
        numbers.insert(n);
        return done.load() == kThreads;
      },
      10.0);
  for (auto& t : threads) joinFrozen(t);
  ASSERT_TRUE(finished);
  // The workers' store writes run on the main thread, one request per frame.
  for (int i = 0; i < 1000 && OrvexHostObjectUtils::WaitingCount() > 0; ++i) frames(1);
  std::set<int> distinct(numbers.begin(), numbers.end());
  EXPECT_EQ(distinct.size(), numbers.size());
  EXPECT_EQ(*distinct.begin(), 0);
  EXPECT_EQ(*distinct.rbegin(), static_cast<int>(numbers.size()) - 1);
  EXPECT_EQ(Stored("DwhPropertyLogapp_id"), std::to_string(numbers.size()));
}

TEST_F(MessageJsonTest, WrapperWireFormAndRestoredForm) {
  Fill();
  DataWrapper w = DwhAdsLog(2, AdType::Interstitial, "home").Wrap();
  EXPECT_TRUE(logged(Level::Info, Analytics("Message created : " + w.Data)));
  EXPECT_EQ(w.URL, "/ads-log");  // no warehouse address set
  // One failure raises the count to 1, so the stored text below holds a value that differs from
  // the 0 expected after restoring.
  w.OnSendFail();
  const std::string text = w.ToJsonText();
  const std::string data = R"({"type":"Interstitial","adWhere":"home","level":2,)" + Common(0) + "}";
  // The message is stored as a string inside the wrapper, not as a nested object. Json is the
  // ordered variant, so the members are dumped in the order listed here.
  EXPECT_EQ(text, Json({{"data", data}, {"URL", "/ads-log"}, {"FailCount", 1}}).dump());
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test. It pins the escaped quotes of the inner text.
  EXPECT_EQ(text.rfind(R"({"data":"{\"type\":\"Interstitial\")", 0), 0u);

  const DataWrapper back = DataWrapper::FromJsonText(text);
  EXPECT_EQ(back.Data, data);
  EXPECT_EQ(back.URL, "/ads-log");
  EXPECT_EQ(back.FailCount, 0);  // the stored count is not applied
  EXPECT_EQ(back.Message, nullptr);

  // Covers empty text, a non-object, a missing or wrongly typed member, a null URL and, in the
  // last entry, an object without its closing brace.
  for (const char* bad : {"", "[]", "5", R"({"URL":"/a"})", R"({"data":1,"URL":"/a"})", R"({"data":"x"})",
                          R"({"data":"x","URL":null})", "{\"data\":\"x\",\"URL\":\"/a\""})
    EXPECT_ANY_THROW(DataWrapper::FromJsonText(bad)) << bad;
}

TEST_F(MessageJsonTest, RetentionAndSessionWrappersStayLegalOthersUntilTheirSecondFailure) {
  Fill();
  struct Case {
    DataWrapper wrapper;
    // Whether the wrapper is still legal after two or more failures.
    bool kept;
  } cases[] = {
      {DwhRetentionLog(1, DateTime::Today()).Wrap(), true},
      {DwhSessionLog(0, 30, "m").Wrap(), true},
      {DwhAdsLog(1, AdType::Reward, "shop").Wrap(), false},
      {DwhResourceLog(1, FlowType::Source, "enemy_die", "enemy_die", "coin", 3).Wrap(), false},
      // Restored: no message object, the kind is told by the endpoint path.
      {DataWrapper::FromJsonText(DwhSessionLog(0, 30, "m").Wrap().ToJsonText()), true},
      {DataWrapper::FromJsonText(R"({"data":"{}","URL":"http://w.test/api/retention-log","FailCount":3})"), true},
      {DataWrapper::FromJsonText(R"({"data":"{}","URL":"http://w.test/ads-log","FailCount":0})"), false},
      {DataWrapper::FromJsonText(R"({"data":"{}","URL":"http://w.test/session-log/x","FailCount":0})"), false},
  };
  // Each wrapper gets through its first failure. The second decides, and ten more must not change
  // the result in either direction. The restored retention wrapper starts afresh despite its
  // stored count of 3, and the path /session-log/x shows that the kind's path must stand at the
  // end of the URL.
  for (auto& c : cases) {
    EXPECT_TRUE(c.wrapper.IsLegal());
    c.wrapper.OnSendFail();
    EXPECT_TRUE(c.wrapper.IsLegal());
    c.wrapper.OnSendFail();
    EXPECT_EQ(c.wrapper.IsLegal(), c.kept) << c.wrapper.Data;
    for (int i = 0; i < 10; ++i) c.wrapper.OnSendFail();
    EXPECT_EQ(c.wrapper.IsLegal(), c.kept);
  }
}

// The exact bytes of a level message, whatever its texts hold: JSON escapes for quotes, backslashes
// and control characters, other UTF-8 as it is, invalid UTF-8 replaced by U+FFFD, and a common
// field that is not set as null.
TEST_F(MessageJsonTest, ALevelMessageKeepsItsExactBytesWhateverItsTextsHold) {
  // Sets the common fields directly instead of through Fill, so the test controls the bytes of
  // each text. AbTestingValue is left unset and is expected as null, unlike AbTestingVariable,
  // which is set but empty.
  DwhCommonFields fields;
  fields.GameId = "com.plonko.gurbit";
  fields.GameName = "plonko \"g\"\\ \xC3\xA9\x7F";
  fields.Platform = "linux";
  fields.AppVersion = "1.0.0\t";
  // The explicit length keeps the zero byte and what follows it; without it the string would end
  // after "dev".
  fields.DeviceId = std::string("dev\0ice", 7);
  fields.AbTestingVariable = "";
  fields.AccountId = "acc\xE2\x82\xAC";
  fields.RetentionDay = -3;
  fields.SDKVersion = "2.0.4";
  fields.InstallDay = "2026-03-05";
  DwhMessage::SetCommonFields(fields);
  // Raw literals keep the JSON backslashes as written but do not process \x escapes, so the pieces
  // holding raw bytes are ordinary literals joined in between.
  const std::string common =
      R"("gameId":"com.plonko.gurbit","gameName":"plonko \"g\"\\ )" "\xC3\xA9\x7F"
      R"(","platform":"linux","appVersion":"1.0.0\t","deviceId":"dev\u0000ice","abTestingVariable":"",)"
      R"("abTestingValue":null,"accountId":"acc)" "\xE2\x82\xAC"
      R"(","retentionDay":-3,"sdkVersion":"2.0.4","installDay":"2026-03-05","apiId":)";
  struct Case {
    std::string difficulty;
    const char* written;
  } cases[] = {
      {"normal", "normal"},
      {"a\"b\\c/d", R"(a\"b\\c/d)"},
      {"\b\f\n\r\t", R"(\b\f\n\r\t)"},
      {"\x01\x1F\x7F" "x", "\\u0001\\u001f\x7Fx"},
      {"h\xC3\xA9llo \xF0\x9F\x98\x80", "h\xC3\xA9llo \xF0\x9F\x98\x80"},
      {"ab\xFF\xC3", "ab\xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  int level = 1;
  for (const auto& c : cases) {
    DwhLevelLog message(level, 2147483647, -1, c.difficulty, LevelStatus::Fail);
    const DataWrapper w = message.Wrap();
    // Levels count from 1 and sequence numbers from 0, with one wrap per turn, so the third case
    // has level 3 and apiId 2.
    EXPECT_EQ(w.Data, "{\"level\":" + std::to_string(level) + R"(,"duration":2147483647,"wave":-1,"difficulty":")" +
                          c.written + R"(","status":"Fail",)" + common + std::to_string(level - 1) + "}")
        << c.written;
    // Parsing the wrapper must give back the message text byte for byte, although its quotes and
    // backslashes were escaped a second time.
    EXPECT_EQ(Json::parse(w.ToJsonText()).at("data"), w.Data);
    ++level;
  }
}
