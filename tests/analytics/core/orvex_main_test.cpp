// SDK start-up: discovery and priority order, retries, skips, and starting once.
#include "analytics/core/OrvexMain.h"

#include <mutex>
#include <vector>

#include "OrvexFixture.h"
#include "analytics/core/OrvexInitRegistry.h"
#include "analytics/core/OrvexPlayerPrefUtils.h"
#include "analytics/core/OrvexThreadUtils.h"
#include "analytics/core/ThreadException.h"

using engine::LogLevel;
using orvex::OrvexMain;

namespace {

// What the test initialisers did, in order (they run on a pool worker).
struct Journal {
  // Guards calls, which a pool worker appends to while the test thread reads it from a runUntil
  // predicate.
  std::mutex mutex;
  std::vector<std::string> calls;
  void add(const std::string& s) {
    std::lock_guard lock(mutex);
    calls.push_back(s);
  }
  // Returns a copy, so the caller can compare it after the lock is released.
  std::vector<std::string> get() {
    std::lock_guard lock(mutex);
    return calls;
  }
};

// An initialiser with a name and a priority; `failures` ThreadExceptions before it succeeds, or an
// ordinary exception when `broken`.
class TestInit : public orvex::IOrvexInit {
 public:
  // The journal is borrowed, not owned: it must outlive every worker that may still call Init().
  TestInit(Journal* journal, std::string name, int priority, int threadFailures = 0, bool broken = false)
      : journal_(journal), name_(std::move(name)), priority_(priority), failures_(threadFailures), broken_(broken) {}
  void Init() override {
    // Recorded before anything can throw, so failed tries appear in the journal as well.
    journal_->add(name_);
    if (broken_) throw std::runtime_error(name_ + " is broken");
    // Counts down over calls on the same object: with 2, the first two calls throw and the third
    // finds 0 and succeeds.
    if (failures_-- > 0) {
      // As a real main-thread wait, the failure takes a while: a quit ends that wait at once.
      orvex::OrvexThreadUtils::SleepUnlessQuit(std::chrono::milliseconds(10));
      throw orvex::ThreadException("Orvex Player Pref loading not responding");
    }
  }
  int GetPriority() override { return priority_; }

 private:
  Journal* journal_;
  std::string name_;
  int priority_;
  int failures_;
  bool broken_;
};

// The lambda captures copies of the arguments, so the entry does not depend on the caller's
// strings; the journal is copied only as a pointer. Each call of the factory makes a new object
// with its full number of failures.
orvex::OrvexInitEntry Entry(Journal* journal, const std::string& name, int priority, int threadFailures = 0,
                            bool broken = false) {
  return {name, [=] { return std::make_shared<TestInit>(journal, name, priority, threadFailures, broken); }};
}

// Base for the start-up tests, holding the journal that their initialisers write to.
class OrvexMainTest : public OrvexTest {
 protected:
  // The base destructor resets the SDK too, but it runs after this class's members are destroyed.
  // A worker still in an initialiser would then write to a dead journal, so the threads are joined
  // here first.
  ~OrvexMainTest() override { orvex::Shutdown(std::chrono::milliseconds(3000)); }  // before journal goes
  bool waitComplete() {
    // Frames must run during the wait, because parts of start-up are served by the main thread.
    return runUntil([] { return OrvexMain::InitComplete(); }, 3.0);
  }
  Journal journal;
};

}  // namespace

// The entries are listed out of order on purpose. Sorting is by ascending priority, and the two
// entries at 0 keep their listed order, so ZeroA comes before ZeroB.
TEST_F(OrvexMainTest, RunsInAscendingPriorityAndDiscoveryOrderWithinOne) {
  orvex::OrvexInitRegistry::ScopedOverride types({
      Entry(&journal, "Five", 5), Entry(&journal, "MinusThree", -3), Entry(&journal, "ZeroA", 0),
      Entry(&journal, "ZeroB", 0), Entry(&journal, "MinusTwo", -2), Entry(&journal, "Two", 2),
  });
  OrvexMain::Init();
  EXPECT_TRUE(OrvexMain::InitStarted());
  EXPECT_FALSE(OrvexMain::InitComplete());
  ASSERT_TRUE(waitComplete());

  const std::vector<std::string> order{"MinusThree", "MinusTwo", "ZeroA", "ZeroB", "Two", "Five"};
  EXPECT_EQ(journal.get(), order);
  const std::vector<std::pair<int, std::string>> discovered{{-3, "MinusThree"}, {-2, "MinusTwo"}, {0, "ZeroA"},
                                                            {0, "ZeroB"},       {2, "Two"},       {5, "Five"}};
  EXPECT_EQ(OrvexMain::PriorityOrder(), discovered);
  for (const char* line : {"Sdk Initialize Started", "Orvex Main start initializing", "ZeroB init complete",
                           "Initialize complete"})
    EXPECT_TRUE(logged(LogLevel::Info, Core(line))) << line;
  EXPECT_EQ(engine::GameObject::find("Orvex") != nullptr, true);
  EXPECT_EQ(OrvexMain::MainThreadId(), std::this_thread::get_id());
}

// Two failures give three "Flaky" entries. This also shows that the retry reuses the object: a new
// one from the factory would start again with two failures and never get through. Any other
// exception is logged as an error, and start-up moves on to the next initialiser.
TEST_F(OrvexMainTest, ThreadExceptionRetriesTheSameInitialiserOtherExceptionsSkipIt) {
  orvex::OrvexInitRegistry::ScopedOverride types({
      Entry(&journal, "Flaky", 0, /*threadFailures=*/2),
      Entry(&journal, "Broken", 1, 0, /*broken=*/true),
      Entry(&journal, "Last", 2),
  });
  OrvexMain::Init();
  ASSERT_TRUE(waitComplete());
  EXPECT_EQ(journal.get(), (std::vector<std::string>{"Flaky", "Flaky", "Flaky", "Broken", "Last"}));
  EXPECT_TRUE(logged(LogLevel::Warning, "Orvex Player Pref loading not responding"));
  EXPECT_TRUE(logged(LogLevel::Info, Core("Flaky init complete")));
  EXPECT_TRUE(logged(LogLevel::Error, "Broken is broken"));
  EXPECT_FALSE(logged(LogLevel::Info, "Broken init complete"));
  EXPECT_TRUE(logged(LogLevel::Info, Core("Last init complete")));
}

// Covers a repeated call both while start-up is under way and after it has completed.
TEST_F(OrvexMainTest, SecondInitDoesNothing) {
  orvex::OrvexInitRegistry::ScopedOverride types({Entry(&journal, "Once", 0)});
  OrvexMain::Init();
  OrvexMain::Init();
  ASSERT_TRUE(waitComplete());
  OrvexMain::Init();
  // Gives a wrongly started second run time to reach the journal before it is checked.
  passTime(0.2);
  EXPECT_EQ(journal.get(), std::vector<std::string>{"Once"});
  // The journal alone would miss a second start that ran no initialiser, so the start message is
  // counted too.
  int started = 0;
  for (const auto& line : log_.lines())
    if (line.text == Core("Sdk Initialize Started")) ++started;
  EXPECT_EQ(started, 1);
}

// A failure to create the host object must leave start-up marked as not started; otherwise the
// second Init() would be ignored as a repeat. The single journal entry shows that the failed
// attempt ran no initialiser.
TEST_F(OrvexMainTest, StartUpThatFailedAsAWholeCanStartAgain) {
  orvex::OrvexInitRegistry::ScopedOverride types({Entry(&journal, "Only", 0)});
  engine_.reset();  // no engine: the host object cannot be made
  OrvexMain::Init();
  EXPECT_FALSE(OrvexMain::InitStarted());
  EXPECT_TRUE(logged(LogLevel::Error, "Orvex host object could not be created"));

  makeEngine();
  OrvexMain::Init();
  EXPECT_TRUE(OrvexMain::InitStarted());
  ASSERT_TRUE(waitComplete());
  EXPECT_EQ(journal.get(), std::vector<std::string>{"Only"});
}

// Here the factory itself throws, so there is no object to ask for a priority. The entry is logged
// and dropped, and the rest of start-up goes on.
TEST_F(OrvexMainTest, ATypeThatCannotBeMadeIsSkipped) {
  orvex::OrvexInitRegistry::ScopedOverride types({
      {"Unmakeable", [] () -> std::shared_ptr<orvex::IOrvexInit> { throw std::runtime_error("no constructor"); }},
      Entry(&journal, "Fine", 0),
  });
  OrvexMain::Init();
  ASSERT_TRUE(waitComplete());
  EXPECT_TRUE(logged(LogLevel::Error, "no constructor"));
  EXPECT_EQ(journal.get(), std::vector<std::string>{"Fine"});
}

// No ScopedOverride is used here, unlike in the other tests.
TEST_F(OrvexMainTest, TheProgramsStoreInitialiserIsRegisteredAndAttachedToTheHost) {
  // The real registry: the preference store registers itself at priority -3.
  OrvexMain::Init();
  ASSERT_TRUE(waitComplete());
  const auto order = OrvexMain::PriorityOrder();
  ASSERT_FALSE(order.empty());
  EXPECT_EQ(order.front(), (std::pair<int, std::string>{-3, "OrvexPlayerPrefUtils"}));
  EXPECT_TRUE(logged(LogLevel::Info, Core("OrvexPlayerPrefUtils init complete")));
  auto* hostObject = engine::GameObject::find("Orvex");
  ASSERT_NE(hostObject, nullptr);
  // The component found on the host object must be the very instance the store hands out, not a
  // second one.
  EXPECT_EQ(orvex::OrvexHostObjectUtils::FindComponentOn<orvex::OrvexPlayerPrefUtils>(
                orvex_host::EngineOrvexHost::IdOf(hostObject)),
            orvex::OrvexPlayerPrefUtils::InstanceIfKnown());
}

// A million failures of 10 ms each would take 10,000 s, so within this test only the quit can end
// the retries.
TEST_F(OrvexMainTest, QuitDuringRetriesEndsStartUp) {
  orvex::OrvexInitRegistry::ScopedOverride types({Entry(&journal, "Forever", 0, /*threadFailures=*/1'000'000)});
  OrvexMain::Init();
  // Three entries prove that retrying is under way before the quit arrives.
  ASSERT_TRUE(runUntil([&] { return journal.get().size() >= 3; }, 3.0));
  eng().quit();
  // Measured on the real steady clock, since joining real threads takes real time.
  const auto start = Clock::now();
  EXPECT_TRUE(orvex::OrvexThreadUtils::JoinAll(std::chrono::milliseconds(1000)));
  EXPECT_LT(SecondsSince(start), 1.0);
  EXPECT_FALSE(OrvexMain::InitComplete());
}
