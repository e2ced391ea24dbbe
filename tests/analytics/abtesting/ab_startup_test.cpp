// The A/B start-up in the real SDK against the development service: the request on the wire, the
// answer applied and stored, the next run on the same device, and every way the fetch can fail.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "AbTestingFixture.h"
#include "analytics/core/OrvexClock.h"
#include "analytics/abtesting/OrvexConfigRegistry.h"
#include "analytics/core/OrvexTimeUtils.h"

using engine::LogLevel;
using orvex::AbTestingState;
using orvex::OrvexConfig;

namespace {

// Runs the real SDK start-up against a local development service and checks the A/B fetch from the
// request to the stored result. A test first arranges the service's answer or fault, and sometimes
// a stored answer, then starts the SDK and waits until start-up is complete. After that it reads
// the outcome in three places: the fields of RealConfig, the AbTestingState and the settings
// store. A stored answer is what remains in force when a fetch fails, so the arranging must come
// before the start. newRun() ends a run but keeps the store, which stands for the next launch on
// the same device.
constexpr const char* kAnswer =
    R"({"runningABTesting":"test-7","configs":[)"
    R"({"name":"config1","value":5,"abTesting":true},)"
    R"({"name":"config2","value":"remote"},)"
    R"({"name":"configFloat","value":"2.5"},)"
    R"({"name":"noSuchField","value":1,"AbTesting":false},)"
    R"({"name":"dayCalculationChange","value":"abc","AbTesting":true},)"
    R"({"name":"configTest2","value":null}]})";

// kAnswer as the SDK stores it: every entry with its flag, written "AbTesting".
constexpr const char* kStoredAnswer =
    R"({"runningABTesting":"test-7","configs":[)"
    R"({"name":"config1","value":5,"AbTesting":true},)"
    R"({"name":"config2","value":"remote","AbTesting":false},)"
    R"({"name":"configFloat","value":"2.5","AbTesting":false},)"
    R"({"name":"noSuchField","value":1,"AbTesting":false},)"
    R"({"name":"dayCalculationChange","value":"abc","AbTesting":true},)"
    R"({"name":"configTest2","value":null,"AbTesting":false}]})";

// Builds the expected request body byte for byte. createdDate goes in without quotes and so
// becomes a JSON number, runningTest is quoted, and testEntries is a ready list of objects
// separated by commas, or empty for [].
std::string Body(const std::string& createdDate, const std::string& runningTest, const std::string& testEntries) {
  return R"({"NumberOfVideo":-1,"Level":-1,"createdDate":)" + createdDate + R"(,"runningABTesting":")" + runningTest +
         R"(","properties":[{"name":"deviceName","value":"PC"},{"name":"numberOfVideos","value":"-1"},)"
         R"({"name":"platform","value":"Linux"},{"name":"appversion","value":"1.0.0"},{"name":"level","value":"-1"}],)"
         R"("abTestingConfigs":[)" + testEntries + "]}";
}

// Shared by the tests that expect this error line and by the one that expects it to be absent.
const char* kNotUpdated = "A/B configuration not updated, the stored values stay in force";

}  // namespace

TEST_F(AbTestingTest, FirstRunPostsTheRequestExactlyThenAppliesAndStoresTheAnswer) {
  // The answer mixes both spellings of the flag, leaves it out in places, and holds a text number,
  // a value of the wrong type, a null and an unknown name, so one start-up covers these cases
  // together.
  server.setAbAnswer(kAnswer);
  // The two readings enclose the start-up, so the creation date made during it must lie between
  // them.
  const std::int64_t before = orvex::OrvexTimeUtils::CurrentTimeSec();
  ASSERT_TRUE(startSdk());
  const std::int64_t after = orvex::OrvexTimeUtils::CurrentTimeSec();

  const auto requests = abRequests();
  ASSERT_EQ(requests.size(), 1u);
  const auto& request = requests[0];
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.query, "");
  EXPECT_EQ(request.header("Game-Id"), "com.plonko.gurbit");
  // Looking up a header by name would not reveal a duplicate, so the occurrences are counted as
  // well.
  EXPECT_EQ(std::count_if(request.headers.begin(), request.headers.end(),
                          [](const auto& h) { return h.first == "Game-Id"; }),
            1);
  EXPECT_EQ(request.header("Content-Type"), "application/json; charset=utf-8");
  const std::string created = Stored("CREATE_DATE");
  ASSERT_FALSE(created.empty());
  EXPECT_GE(std::stoll(created), before);
  EXPECT_LE(std::stoll(created), after);
  // On a first run no test is in force yet, so the test name and the list of test entries go out
  // empty.
  EXPECT_EQ(request.body, Body(created, "", ""));

  const orvex::RealConfig& real = Real();
  EXPECT_EQ(real.config1, 5);
  EXPECT_EQ(real.config2, "remote");
  EXPECT_EQ(real.configFloat, 2.5);              // from the text "2.5"
  EXPECT_EQ(real.dayCalculationChange, 0);       // "abc" is no int: unchanged
  EXPECT_EQ(real.configTest2, std::nullopt);     // null stays null
  EXPECT_EQ(real.ToJson().dump(),
            R"({"config1":5,"config2":"remote","configFloat":2.5,"configTest2":null,"dayCalculationChange":0})");

  const AbTestingState::Snapshot state = AbTestingState::Get();
  EXPECT_TRUE(state.UpdatedFromNet);
  EXPECT_EQ(state.RunningAbTesting, "test-7");
  // Only flagged entries take part, written as name:value and joined with an underscore. The value
  // is the one received: "abc" appears here although the int field could not take it.
  EXPECT_EQ(state.AbTestingValue, "config1:5_dayCalculationChange:abc");
  EXPECT_EQ(state.TestingConfigs, (std::vector<orvex::ConfigObject>{{"config1", 5}, {"dayCalculationChange", "abc"}}));
  // The store keeps the whole answer, including noSuchField, which matches no field of RealConfig,
  // and the value that could not be converted.
  EXPECT_EQ(Stored("ORVEX_CONFIG"), kStoredAnswer);

  const std::string analytics = orvex::OrvexLogUtils::Format(request.body, orvex::OrvexLogUtils::AnalyticsColor);
  EXPECT_TRUE(logged(LogLevel::Info, analytics));
  EXPECT_TRUE(logged(LogLevel::Info, kAnswer));
  EXPECT_FALSE(logged(LogLevel::Error, "A/B configuration"));
}

TEST_F(AbTestingTest, NextRunSendsTheStoredDateAndTestAndKeepsTheStoredValuesWhenTheServiceFails) {
  server.setAbAnswer(kAnswer);
  ASSERT_TRUE(startSdk());
  const std::string created = Stored("CREATE_DATE");

  newRun();
  // Three days later a newly made creation date would differ from the stored one, so the
  // comparison below shows that the old date is reused.
  engine::WallClock::advance(std::chrono::hours(24 * 3));
  devserver::Fault unavailable;
  unavailable.status = 503;
  server.setFault(std::string(devserver::kAbPath), unavailable);
  ASSERT_TRUE(startSdk());

  const auto requests = abRequests();
  ASSERT_EQ(requests.size(), 2u);
  // The request names the flagged entries alone and drops the flag itself; config2 and configFloat
  // were stored unflagged and are not sent.
  EXPECT_EQ(requests[1].body,
            Body(created, "test-7", R"({"name":"config1","value":5},{"name":"dayCalculationChange","value":"abc"})"));
  EXPECT_EQ(Stored("CREATE_DATE"), created);
  EXPECT_EQ(Real().config1, 5);
  EXPECT_EQ(Real().config2, "remote");
  EXPECT_EQ(AbTestingState::RunningAbTesting(), "test-7");
  EXPECT_EQ(AbTestingState::AbTestingValue(), "config1:5_dayCalculationChange:abc");
  // True although the fetch failed: the flag says that the fetch is over, not that new values
  // arrived.
  EXPECT_TRUE(AbTestingState::UpdatedFromNet());
  EXPECT_EQ(Stored("ORVEX_CONFIG"), kStoredAnswer);
  EXPECT_TRUE(logged(LogLevel::Error, kNotUpdated));
  EXPECT_TRUE(logged(LogLevel::Error, "ServiceUnavailable"));
}

TEST_F(AbTestingTest, NothingStoredAndNoServiceLeavesEveryAbFieldEmpty) {
  // Set after the fixture has entered the server's address, so this start-up has no service to
  // ask.
  orvex::OrvexEndpoints::SetAbUrl("");
  ASSERT_TRUE(startSdk());
  const AbTestingState::Snapshot state = AbTestingState::Get();
  EXPECT_TRUE(state.UpdatedFromNet);
  EXPECT_EQ(state.RunningAbTesting, "");
  EXPECT_TRUE(state.TestingConfigs.empty());
  EXPECT_EQ(state.AbTestingValue, "");
  // These are the values RealConfig starts with, since neither a stored nor a fetched answer has
  // replaced them.
  EXPECT_EQ(Real().config1, 0);
  EXPECT_EQ(Real().config2, "ashdgauig");
  EXPECT_EQ(Real().configFloat, 1.0);
  EXPECT_EQ(Stored("ORVEX_CONFIG"), "");
  // The creation date does not depend on the service, so it is stored even on a run that never
  // reaches one.
  EXPECT_FALSE(Stored("CREATE_DATE").empty());
  EXPECT_TRUE(logged(LogLevel::Error, "No A/B service address is set"));
}

TEST_F(AbTestingTest, UnreadableStoredAnswerIsDeletedAndNoTestIsInForce) {
  // Valid JSON of the wrong shape: "configs" is an object instead of an array. Neither the name
  // "old" nor the value 1 may be taken over from it.
  Store("ORVEX_CONFIG", R"({"runningABTesting":"old","configs":{"config1":1}})");
  devserver::Fault unavailable;
  unavailable.status = 500;
  server.setFault(std::string(devserver::kAbPath), unavailable);
  ASSERT_TRUE(startSdk());
  EXPECT_EQ(AbTestingState::RunningAbTesting(), "");
  EXPECT_EQ(Real().config1, 0);
  // The service fails here too, so the empty entry is the result of the deletion and not of a new
  // answer.
  EXPECT_EQ(Stored("ORVEX_CONFIG"), "");
  ASSERT_EQ(abRequests().size(), 1u);
  // The request is built after the stored text has been rejected, so it does not report the test
  // name "old".
  EXPECT_NE(abRequests()[0].body.find(R"("runningABTesting":"")"), std::string::npos);
  EXPECT_TRUE(logged(LogLevel::Error, "\"configs\" is not an array"));
}

TEST_F(AbTestingTest, StartUpCompletesOnlyAfterASlowAnswerHasBeenApplied) {
  server.setAbAnswer(kAnswer);
  devserver::Fault slow;
  slow.delayMs = 400;
  server.setFault(std::string(devserver::kAbPath), slow);
  bool completeTooEarly = false;
  // Init() is called directly instead of startSdk(), because the condition below has to inspect
  // the values at each poll and not just once at the end.
  orvex::OrvexMain::Init();
  ASSERT_TRUE(runUntil(
      [&] {
        // Read the flag first: once start-up is complete the values must already be final.
        const bool complete = orvex::OrvexMain::InitComplete();
        // config1 starts at 0 and becomes 5 only through the answer, so a complete start-up with
        // another value means that the 400 ms delay was not waited for.
        if (complete && (!AbTestingState::UpdatedFromNet() || Real().config1 != 5)) completeTooEarly = true;
        return complete;
      },
      5.0));
  EXPECT_FALSE(completeTooEarly);
  EXPECT_EQ(AbTestingState::RunningAbTesting(), "test-7");
}

// Every failure of the fetch leaves the stored answer in force and in store.
struct FetchFailure {
  const char* name;
  // Runs after the stored answer is in place and before the SDK starts; it may change the service,
  // the address or the time limit.
  std::function<void(AbTestingTest&, devserver::DevServer&)> arrange;
  const char* logText;  // text the error line holds
};

// Adds the parameter to the usual fixture, so each failure gets its own server, store and SDK run.
class FetchFailureTest : public AbTestingTest, public ::testing::WithParamInterface<FetchFailure> {};

TEST_P(FetchFailureTest, StoredValuesStayInForce) {
  // Written exactly as the SDK stores an answer, so the text can be compared unchanged afterwards.
  // Its values 3, "kept" and "stored-3" differ from those in the failing answers, which would show
  // if any part of one were applied.
  const std::string stored =
      R"({"runningABTesting":"stored-3","configs":[{"name":"config1","value":3,"AbTesting":true},)"
      R"({"name":"config2","value":"kept","AbTesting":false}]})";
  Store("ORVEX_CONFIG", stored);
  GetParam().arrange(*this, server);
  ASSERT_TRUE(startSdk());

  EXPECT_EQ(Real().config1, 3);
  EXPECT_EQ(Real().config2, "kept");
  const AbTestingState::Snapshot state = AbTestingState::Get();
  EXPECT_TRUE(state.UpdatedFromNet);
  EXPECT_EQ(state.RunningAbTesting, "stored-3");
  // config2 is in force as well but not flagged, so it is missing from the value.
  EXPECT_EQ(state.AbTestingValue, "config1:3");
  EXPECT_EQ(Stored("ORVEX_CONFIG"), stored);
  EXPECT_TRUE(logged(LogLevel::Error, kNotUpdated));
  EXPECT_TRUE(logged(LogLevel::Error, GetParam().logText)) << GetParam().name;
}

namespace {

void Answer(devserver::DevServer& server, const char* text) { server.setAbAnswer(text); }

void Fail(devserver::DevServer& server, devserver::Fault fault) {
  server.setFault(std::string(devserver::kAbPath), fault);
}

// Each entry pairs a way to fail with text its error line must hold. The first ones stop the
// request or its reply; those from NotJson on are delivered normally and fail when the answer is
// read.
const FetchFailure kFailures[] = {
    {"Unreachable",
     [](AbTestingTest&, devserver::DevServer&) {
       // Starting and stopping a second server yields a port that was free a moment ago and now
       // has no listener, so the connection is refused without guessing a number.
       devserver::DevServer gone;
       const int port = gone.start();
       gone.stop();
       orvex::OrvexEndpoints::SetAbUrl("http://127.0.0.1:" + std::to_string(port));
     },
     "OrvexConnectionException"},
    {"NoAddress", [](AbTestingTest&, devserver::DevServer&) { orvex::OrvexEndpoints::SetAbUrl(""); },
     "No A/B service address is set"},
    {"ErrorStatus",
     [](AbTestingTest&, devserver::DevServer& s) {
       // The expected text is the status name followed directly by the body, which is why
       // "NotFound" and "no such game" run together.
       devserver::Fault f;
       f.status = 404;
       f.body = "no such game";
       Fail(s, f);
     },
     "NotFoundno such game"},
    {"Dropped",
     [](AbTestingTest&, devserver::DevServer& s) {
       devserver::Fault f;
       f.drop = true;
       Fail(s, f);
     },
     "OrvexConnectionException"},
    {"TooSlow",
     [](AbTestingTest&, devserver::DevServer& s) {
       // The reply is held back for 1500 ms against a limit of 200 ms, so the time limit ends the
       // request well before the answer can come.
       orvex::SendConfig::SetTimeout(std::chrono::milliseconds(200));
       devserver::Fault f;
       f.delayMs = 1500;
       Fail(s, f);
     },
     "OrvexTimeoutException"},
    {"NotJson", [](AbTestingTest&, devserver::DevServer& s) { Answer(s, "<html>gateway</html>"); }, "parse error"},
    {"JsonNull", [](AbTestingTest&, devserver::DevServer& s) { Answer(s, "null"); }, "not a JSON object"},
    {"Truncated", [](AbTestingTest&, devserver::DevServer& s) { Answer(s, R"({"runningABTesting":"new","configs":[{"na)"); },
     "parse error"},
    {"FlagNotBoolean",
     [](AbTestingTest&, devserver::DevServer& s) {
       // One bad flag rejects the whole answer: config1 stays 3 instead of 9, and the test name
       // "new" is not taken over either.
       Answer(s, R"({"runningABTesting":"new","configs":[{"name":"config1","value":9,"abTesting":"yes"}]})");
     },
     "not a boolean"},
    {"ValueTooDeep",
     [](AbTestingTest&, devserver::DevServer& s) {
       // Forty nested arrays are well-formed JSON, so the parser accepts them, and it is the limit
       // of 16 levels that refuses the value.
       static const std::string deep = R"({"runningABTesting":"new","configs":[{"name":"config1","value":)" +
                                       std::string(40, '[') + std::string(40, ']') + "}]}";
       Answer(s, deep.c_str());
     },
     "deeper than 16 levels"},
};

}  // namespace

// The entry names become part of the test names, so they must be unique and made of letters and
// digits, without spaces.
INSTANTIATE_TEST_SUITE_P(AbAnswer, FetchFailureTest, ::testing::ValuesIn(kFailures),
                         [](const ::testing::TestParamInfo<FetchFailure>& info) { return info.param.name; });

namespace {

// A second configuration class with a field of every supported type, one of them static.
class AllTypesConfig : public OrvexConfig {
 public:
  int i = 0;
  std::int64_t l = 0;
  float f = 0;
  double d = 0;
  bool b = false;
  std::string s = "s";
  std::optional<std::string> ns = "ns";
  // Belongs to the class and not to an instance, so its value outlives the SDK run and the test
  // has to reset it itself.
  static inline int shared = 0;

  // The list is built once and shared by the instances, which works because it holds pointers to
  // members and no values. Its order is also the order of the members in ToJson(), which the test
  // compares as text.
  const std::vector<orvex::ConfigField>& Fields() const override {
    using orvex::ConfigField;
    static const std::vector<ConfigField> fields{
        ConfigField::Of("i", &AllTypesConfig::i),   ConfigField::Of("l", &AllTypesConfig::l),
        ConfigField::Of("f", &AllTypesConfig::f),   ConfigField::Of("d", &AllTypesConfig::d),
        ConfigField::Of("b", &AllTypesConfig::b),   ConfigField::Of("s", &AllTypesConfig::s),
        ConfigField::Of("ns", &AllTypesConfig::ns), ConfigField::OfStatic("shared", &AllTypesConfig::shared),
    };
    return fields;
  }
};

}  // namespace

TEST_F(AbTestingTest, EveryConfigurationClassGetsItsFieldsAndOneThatCannotBeMadeIsSkipped) {
  AllTypesConfig::shared = 0;
  // Replaces the registered classes for the length of this test. The one that throws comes first,
  // so the two after it are made only if its failure does not stop the loop.
  orvex::OrvexConfigRegistry::ScopedOverride classes({
      {"Unmakeable", []() -> std::unique_ptr<OrvexConfig> { throw std::runtime_error("needs a parameter"); }},
      {"AllTypesConfig", [] { return std::make_unique<AllTypesConfig>(); }},
      {"RealConfig", [] { return std::make_unique<orvex::RealConfig>(); }},
  });
  // One answer serves both classes: config1 belongs to RealConfig, the other names to
  // AllTypesConfig. The values mostly have another type than their field: "12" becomes 12, 2.5
  // becomes the int 2, true becomes 1.0, the number 7 becomes "7". The value for l, -9000000000,
  // does not fit in 32 bits.
  server.setAbAnswer(
      R"({"runningABTesting":"t","configs":[{"name":"config1","value":"12"},{"name":"i","value":2.5},)"
      R"({"name":"l","value":"-9000000000"},{"name":"f","value":0.25},{"name":"d","value":true},)"
      R"({"name":"b","value":" FALSE "},{"name":"s","value":7},{"name":"ns","value":null},)"
      R"({"name":"shared","value":41}]})");
  ASSERT_TRUE(startSdk());

  // Three classes are listed and one cannot be made, which leaves two.
  EXPECT_EQ(OrvexConfig::ConfigCount(), 2u);
  EXPECT_TRUE(logged(LogLevel::Error, "Configuration class Unmakeable skipped"));
  EXPECT_EQ(Real().config1, 12);
  AllTypesConfig* all = OrvexConfig::Instance<AllTypesConfig>();
  ASSERT_NE(all, nullptr);
  EXPECT_EQ(all->ToJson().dump(), R"({"i":2,"l":-9000000000,"f":0.25,"d":1.0,"b":false,"s":"7","ns":null,"shared":41})");
  EXPECT_EQ(AllTypesConfig::shared, 41);
}

namespace {

// The test application, whose main thread is stuck for a while the first time the engine's
// application information is asked for (the A/B request's device properties).
class StuckOnceHost : public orvex_host::EngineOrvexHost {
 public:
  using EngineOrvexHost::EngineOrvexHost;
  orvex::AppInfo GetAppInfo() override {
    // exchange returns the previous value, so only the first call sleeps and the repeated attempt
    // gets its answer at once. The 1200 ms are meant to outlast the wait for the main thread.
    if (!stuck_.exchange(true)) orvex::Clock().Sleep(std::chrono::milliseconds(1200));
    return EngineOrvexHost::GetAppInfo();
  }

 private:
  // Atomic, so that only one caller can see false even if two threads ask at the same moment.
  std::atomic<bool> stuck_{false};
};

}  // namespace

TEST_F(AbTestingTest, AMainThreadWaitThatTimesOutWhileTheRequestIsBuiltRunsTheFetchAgain) {
  server.setAbAnswer(kAnswer);
  StuckOnceHost stuck(TestAppInfo());
  orvex::SetHost(&stuck);
  // Eight seconds instead of the usual five, to leave room for the stall and a second attempt. The
  // result is kept and asserted only after the fixture's host is back, since a failed ASSERT
  // returns at once and would leave the SDK pointing at the destroyed local host.
  const bool started = startSdk(8.0);
  joinSdk();  // before the host goes
  orvex::SetHost(host_.get());
  ASSERT_TRUE(started);
  EXPECT_TRUE(logged(LogLevel::Warning, "A/B request properties not read"));
  // The abandoned first attempt counts as a delay and not as a failed fetch, so it leaves a
  // warning but not this error.
  EXPECT_FALSE(logged(LogLevel::Error, kNotUpdated));
  // The first attempt gave up while still gathering the device properties, before anything was
  // sent, so the service sees a single request.
  EXPECT_EQ(abRequests().size(), 1u);
  EXPECT_EQ(Real().config1, 5);
  EXPECT_EQ(AbTestingState::RunningAbTesting(), "test-7");
}
