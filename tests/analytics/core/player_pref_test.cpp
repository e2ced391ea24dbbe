// The threaded preference store over the engine's settings store.
#include "analytics/core/OrvexPlayerPrefUtils.h"

#include <atomic>

#include "OrvexFixture.h"
#include "engine/core/Application.h"
#include "analytics/core/DateTime.h"
#include "analytics/core/OrvexDeviceInfoUtils.h"
#include "analytics/core/OrvexThreadUtils.h"
#include "analytics/core/ThreadException.h"

using engine::LogLevel;
using engine::PlayerPrefs;
using orvex::OrvexPlayerPrefUtils;
using Prefs = orvex::OrvexPlayerPrefUtils;

namespace {

// Adds the preference store to the usual fixture and reads the engine's settings directly, so a
// test can compare what the SDK answers with what is really stored.
class PlayerPrefTest : public OrvexTest {
 protected:
  // The host must exist first, because the store is a component attached to it.
  PlayerPrefTest() {
    startHost();
    orvex::OrvexHostObjectUtils::EnsureComponent<OrvexPlayerPrefUtils>();
  }
  // Goes past the store and whatever it remembers about keys; the prefix is the one the store puts
  // before its own keys.
  static std::string Stored(const std::string& key) { return PlayerPrefs::GetString("Orvex_SDK_" + key); }
  static bool StoredKey(const std::string& key) { return PlayerPrefs::HasKey("Orvex_SDK_" + key); }

  // Runs body on another (non-pool) thread while the main thread keeps stepping frames.
  void offMainThread(const std::function<void()>& body) {
    // The frames serve the requests that body queues; without them its calls would time out.
    auto t = testThread(body);
    const bool finished = runUntil([&] { return t.finished(); }, 5.0);
    // Joined before the assert, because an early return with a joinable std::thread would
    // terminate the program.
    t.thread.join();
    ASSERT_TRUE(finished);
  }
};

}  // namespace

// Text of nothing but whitespace counts as no value. The last case is different: two quote
// characters are the JSON text of an empty string, which is a value.
TEST_F(PlayerPrefTest, EmptyOrBlankStoredTextIsAbsent) {
  struct Case {
    const char* text;
    bool present;
  } cases[] = {{"", false}, {"   ", false}, {" \t\n", false}, {"5", true}, {"\"\"", true}};
  int i = 0;
  for (const auto& c : cases) {
    // Each case gets its own key, since an answer of "absent" is remembered and would leak into
    // the next case.
    const std::string key = "k" + std::to_string(i++);
    PlayerPrefs::SetString("Orvex_SDK_" + key, c.text);
    EXPECT_EQ(Prefs::HasKey(key), c.present) << "'" << c.text << "'";
  }
  EXPECT_FALSE(Prefs::HasKey("never_stored"));
}

// The first lookup records the key as absent, so a value written directly to the engine goes
// unnoticed. Save through the store lifts that record, and Delete removes both the value and the
// stored text.
TEST_F(PlayerPrefTest, KeyKnownAbsentIsNotReadAgainUntilTheStoreChangesIt) {
  EXPECT_FALSE(Prefs::HasKey("late"));
  PlayerPrefs::SetString("Orvex_SDK_late", "1");  // behind the store's back
  EXPECT_FALSE(Prefs::HasKey("late"));
  Prefs::Save("late", 2);
  EXPECT_TRUE(Prefs::HasKey("late"));
  Prefs::Delete("late");
  EXPECT_FALSE(Prefs::HasKey("late"));
  EXPECT_FALSE(StoredKey("late"));
}

// A stored 0 is a value like any other: the second call returns it and does not write its own
// default of 7.
TEST_F(PlayerPrefTest, GetOrSetStoresItsDefaultOnceAndKeepsIt) {
  EXPECT_EQ(Prefs::GetOrSet<int>("Session_Count", 0), 0);
  EXPECT_EQ(Stored("Session_Count"), "0");
  EXPECT_EQ(Prefs::GetOrSet<int>("Session_Count", 7), 0);
  EXPECT_EQ(Stored("Session_Count"), "0");
}

// Strings gain quotes and escapes. The date's last argument counts 100 ns ticks: 1,500,000 of them
// are 0.15 s, written as .15 without trailing zeros. Object members keep the order in which they
// were given.
TEST_F(PlayerPrefTest, ValuesAreStoredAsTheirJsonText) {
  Prefs::Save("int", 5);
  Prefs::Save("long", static_cast<std::int64_t>(1767225600));
  Prefs::Save("text", std::string("hi \"you\""));
  Prefs::Save("date", orvex::DateTime::FromCivil(2026, 12, 22, 8, 0, 0, 1'500'000, orvex::DateTime::Kind::Utc));
  Prefs::Save("object", orvex::OrvexJson::Json{{"data", "{}"}, {"URL", "u"}, {"FailCount", 0}});
  EXPECT_EQ(Stored("int"), "5");
  EXPECT_EQ(Stored("long"), "1767225600");
  EXPECT_EQ(Stored("text"), "\"hi \\\"you\\\"\"");
  EXPECT_EQ(Stored("date"), "\"2026-12-22T08:00:00.15Z\"");
  EXPECT_EQ(Stored("object"), "{\"data\":\"{}\",\"URL\":\"u\",\"FailCount\":0}");
  EXPECT_EQ(Prefs::GetOrDefault<std::string>("text", ""), "hi \"you\"");
  EXPECT_EQ(Prefs::GetOrDefault<orvex::DateTime>("date", {}).UnixMillis(),
            orvex::DateTime::FromCivil(2026, 12, 22, 8, 0, 0, 1'500'000, orvex::DateTime::Kind::Utc).UnixMillis());
}

// Text that is not JSON and JSON of the wrong type are treated alike. GetOrDefault,
// ComputeIfPresent and Compute delete the entry and act as if it were absent, while GetOrSet
// replaces it with its default.
TEST_F(PlayerPrefTest, UnparsableTextDeletedByReadersOverwrittenByGetOrSet) {
  PlayerPrefs::SetString("Orvex_SDK_a", "not json");
  EXPECT_EQ(Prefs::GetOrDefault<int>("a", 3), 3);
  EXPECT_FALSE(StoredKey("a"));
  EXPECT_TRUE(logged(LogLevel::Error, "Orvex Player Pref cannot parse the value of a"));

  PlayerPrefs::SetString("Orvex_SDK_b", "\"text\"");  // valid JSON, wrong type
  EXPECT_EQ(Prefs::GetOrSet<int>("b", 9), 9);
  EXPECT_EQ(Stored("b"), "9");

  PlayerPrefs::SetString("Orvex_SDK_c", "{");
  bool called = false;
  Prefs::ComputeIfPresent<int>("c", [&](int) { called = true; });
  EXPECT_FALSE(called);
  EXPECT_FALSE(StoredKey("c"));

  PlayerPrefs::SetString("Orvex_SDK_d", "[1]");
  std::string branch;
  Prefs::Compute<int>("d", [&](int) { branch = "exist"; }, [&] { branch = "absent"; });
  EXPECT_EQ(branch, "absent");
  EXPECT_FALSE(StoredKey("d"));
}

// A present key never falls through to the absent branch, even when the callback for a present
// value is null; branch is still empty after two calls for that reason.
TEST_F(PlayerPrefTest, ComputeBranches) {
  Prefs::Save("n", 4);
  int seen = 0;
  std::string branch;
  Prefs::Compute<int>("n", [&](int v) { seen = v; }, [&] { branch = "absent"; });
  EXPECT_EQ(seen, 4);
  Prefs::Compute<int>("n", nullptr, [&] { branch = "absent"; });  // present without ifExist: nothing
  EXPECT_EQ(branch, "");
  Prefs::Compute<int>("none", [&](int) { branch = "exist"; }, [&] { branch = "absent"; });
  EXPECT_EQ(branch, "absent");
  bool absentCalled = false;
  Prefs::ComputeIfAbsent("n", [&] { absentCalled = true; });
  EXPECT_FALSE(absentCalled);
  Prefs::ComputeIfAbsent("none", [&] { absentCalled = true; });
  EXPECT_TRUE(absentCalled);
}

// Requests are served in the order they were queued, so a read after Save sees the new value. The
// results are plain locals, which is enough because they are read only after offMainThread has
// joined the thread.
TEST_F(PlayerPrefTest, OtherThreadsGoThroughTheMainThreadInQueueOrder) {
  PlayerPrefs::SetString("Orvex_SDK_stored", "41");
  int read = 0;
  std::string afterSave;
  bool has = false;
  offMainThread([&] {
    has = Prefs::HasKey("stored");  // a Get request
    read = Prefs::GetOrDefault<int>("stored", 0);
    Prefs::Save("x", std::string("saved"));
    afterSave = Prefs::GetOrDefault<std::string>("x", "");
    Prefs::Delete("stored");
  });
  EXPECT_TRUE(has);
  EXPECT_EQ(read, 41);
  EXPECT_EQ(afterSave, "saved");
  EXPECT_EQ(Stored("x"), "\"saved\"");
  EXPECT_FALSE(StoredKey("stored"));
}

TEST_F(PlayerPrefTest, WorkerSaveWhileMainThreadBlockedThrowsAfterAboutOneSecondAndLandsLater) {
  // A worker is started and idle before the freeze, so the job can begin without needing a frame
  // and its wait can be timed exactly.
  orvex::OrvexThreadUtils::CreateNewThread();
  ASSERT_TRUE(runUntil([] { return orvex::OrvexThreadUtils::IdleWorkers() == 1; }, 1.0));
  std::string error;
  std::atomic<double> waited{0};
  auto job = orvex::OrvexThreadUtils::Execute([&] {
    const double start = sdkSeconds();
    try {
      Prefs::Save("late_key", 42);
    } catch (const orvex::ThreadException& e) {
      error = e.what();
    }
    waited = sdkSecondsSince(start);
  });
  // Two seconds exceed the 1.01 s limit of the wait, so the job should be done by the time this
  // returns.
  frozenFor(2.0);  // the main thread is blocked: no frames
  // The job writes to locals of this test. If it is still running, it must be joined before the
  // failing assert leaves the scope.
  if (!job->IsDone()) joinSdk();
  ASSERT_TRUE(job->IsDone());
  EXPECT_EQ(error, "Orvex Player Pref saving not responding");
  EXPECT_NEAR(waited, 1.01, 1e-6);  // 101 tests, 10 ms apart
  EXPECT_FALSE(StoredKey("late_key"));
  // Save threw, but its request is still queued, so a caller that catches the exception cannot
  // conclude that the value was not saved.
  EXPECT_EQ(Prefs::PendingRequests(), 1u);

  frames(1);  // the main thread resumes
  EXPECT_EQ(Stored("late_key"), "42");
  EXPECT_EQ(Prefs::GetOrDefault<int>("late_key", 0), 42);
}

// Losing focus may mean that no further frame comes, so the stop hook has to serve the queue
// itself. No frame is run anywhere in this test, which leaves the flush as the only way for the
// save to land.
TEST_F(PlayerPrefTest, StopFlushServesWaitingRequestsWithoutAFrame) {
  std::atomic<bool> saved{false};
  auto worker = testThread([&] {
    Prefs::Save("at_stop", 1);
    saved = true;
  });
  clock_.Settle();  // the worker's request is queued and it waits for the main thread
  ASSERT_EQ(Prefs::PendingRequests(), 1u);
  eng().setFocus(false);  // the stop hooks run; the store's flush (priority 99) serves the request
  joinFrozen(worker);
  EXPECT_TRUE(saved);
  EXPECT_EQ(Stored("at_stop"), "1");
}

// Until its first frame the extra component is still attached, which the size of 1 checks;
// afterwards it is gone and the first instance stays in use.
TEST_F(PlayerPrefTest, SecondStoreComponentDestroysItselfOnItsFirstFrame) {
  auto* first = OrvexPlayerPrefUtils::InstanceIfKnown();
  ASSERT_NE(first, nullptr);
  auto* other = engine::GameObject::create("Other");
  orvex_host::EngineOrvexHost::AddBehaviourTo(other, std::make_unique<OrvexPlayerPrefUtils>());
  EXPECT_EQ(host_->BehavioursOn(orvex_host::EngineOrvexHost::IdOf(other)).size(), 1u);
  frames(1);
  EXPECT_TRUE(host_->BehavioursOn(orvex_host::EngineOrvexHost::IdOf(other)).empty());
  EXPECT_EQ(OrvexPlayerPrefUtils::InstanceIfKnown(), first);
}

TEST_F(PlayerPrefTest, EngineHostReportsTheEnginesApplicationInfo) {
  // A separate host made without arguments, because the fixture's own host was given fixed test
  // values.
  orvex_host::EngineOrvexHost engineHost;
  const orvex::AppInfo info = engineHost.GetAppInfo();
  EXPECT_EQ(info.identifier, engine::Application::identifier());
  EXPECT_EQ(info.productName, engine::Application::productName());
  EXPECT_FALSE(info.deviceUniqueIdentifier.empty());
  EXPECT_EQ(info.deviceUniqueIdentifier, engineHost.GetAppInfo().deviceUniqueIdentifier);  // made once
}

// Until an account id is set, the device id stands in for it. The id is stored as plain text under
// its own full key, not as JSON with the store's prefix.
TEST_F(PlayerPrefTest, AccountIdIsTheDeviceIdUntilSet) {
  EXPECT_EQ(orvex::OrvexDeviceInfoUtils::GetDeviceId(), "device-1234");
  EXPECT_EQ(orvex::OrvexDeviceInfoUtils::GetAccountID(), "device-1234");
  orvex::OrvexDeviceInfoUtils::SetAccountId("account-9");
  EXPECT_EQ(orvex::OrvexDeviceInfoUtils::GetAccountID(), "account-9");
  EXPECT_EQ(PlayerPrefs::GetString("ORVEX_SDK_account_id"), "account-9");  // no prefix
  std::string fromWorker;
  // The same lookup must also work from a thread other than the main one.
  offMainThread([&] { fromWorker = orvex::OrvexDeviceInfoUtils::GetAccountID(); });
  EXPECT_EQ(fromWorker, "account-9");
}
