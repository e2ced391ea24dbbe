// The HUD controller: start-up popups behind one gate, the day-rollover check, the level-load button
// rules, the add-coins offer, the lucky-wheel button and the offline-earnings check.
#include "MetaFixture.h"
#include "../engine/ScopedTimeZone.h"
#include "analytics/messages/OrvexXJox.h"
#include "engine/core/Application.h"
#include "engine/ui/Graphic.h"
#include "meta/DailyReward.h"
#include "meta/LuckyBoxPopup.h"
#include "meta/LuckyWheelPopup.h"
#include "meta/OfflineEarningPopup.h"
#include "meta/Only1TimePopup.h"

using namespace engine;

namespace {
// A team that gives the level prices at its load (coins on hand, more than one unit).
void pricedTeam() {
  PrefData::set_current_team(team({{0, 0, 2}, {1, 0, 1}}));
  PrefData::set_long_coin(50);
}
}  // namespace

// Offline earnings first; the other three open one at a time, each after the previous one closes.
TEST_F(MetaTest, StartUpPopupsOpenOneAtATimeBehindTheOfflineEarnings) {
  pricedTeam();
  PrefData::set_level_unlock(10);    // a multiple of 5: the one-time offer
  WinPopup::isWin = false;           // a lost battle: the lucky wheel opens by itself
  PrefData::set_login_day(21);       // a new day: the daily reward ...
  PrefData::set_day_count_from_install(1);
  PrefData::set_day_claimed(1);
  engine_->time().runTime = 700;     // ... once the run is older than 600 s
  awayFor(30);
  startGame();
  // Comparisons with this group use single-element lists, so its order has no effect; the opening
  // order is collected separately in `order`.
  std::vector<Popup*> group{ui().offlineEarningPopup, ui().dailyRewardPopup, ui().only1TimePopup, ui().luckyWheelPopup};
  auto openOnes = [&] {
    std::vector<Popup*> out;
    for (Popup* p : group)
      if (p->isOpen()) out.push_back(p);
    return out;
  };
  // Three seconds carry the run past the day check at one second, so all four popups have had
  // their chance to open while the first one still holds the others back.
  advance(3);
  EXPECT_TRUE(ui().waiting_for_show_offline_earning);
  ASSERT_EQ(openOnes(), std::vector<Popup*>{ui().offlineEarningPopup});

  std::vector<Popup*> order{ui().offlineEarningPopup};
  // Three steps cover the three popups still waiting. Each step hides the newest entry of `order`
  // and appends whichever popup opens after it.
  for (int step = 0; step < 3; ++step) {
    order.back()->Hide();
    Popup* next = nullptr;
    // Stepping one frame at a time catches the moment of the handover. The bound of 120 frames
    // turns a popup that never comes into a failed assertion below instead of an endless loop.
    for (int f = 0; f < 120 && !next; ++f) {
      frames(1);
      for (Popup* p : openOnes()) {
        if (p != order.back()) next = p;
        // The hidden popup still counts as open during its closing animation, so two entries are
        // allowed here, while a third would mean that two waiting popups got through together.
        EXPECT_LE(openOnes().size(), 2u) << "only the closing one may still show";
      }
    }
    ASSERT_NE(next, nullptr) << "step " << step;
    // This outlasts the closing animation, after which the new popup has to be the sole open one.
    advance(0.2);
    EXPECT_EQ(openOnes(), std::vector<Popup*>{next});
    order.push_back(next);
  }
  // The routines wait in the order they started: the wheel and the one-time offer at the load,
  // the daily reward one second later, after the day-rollover check.
  EXPECT_EQ(order, (std::vector<Popup*>{ui().offlineEarningPopup, ui().luckyWheelPopup, ui().only1TimePopup, ui().dailyRewardPopup}));
  EXPECT_FALSE(UIController::free_spin) << "the first automatic wheel after a new day took the free spin";
}

TEST_F(MetaTest, OfflineEarningsNeedFiveMinutesAwayAndTheFirstPrices) {
  std::vector<std::string> lines;
  // The sink writes into the local `lines`, so it must be removed before the test returns. The
  // checks in between are EXPECTs for that reason worth keeping: a failing ASSERT would return
  // early and leave the sink with a dangling reference.
  int sink = Log::addSink([&](LogLevel, const std::string& l) { lines.push_back(l); });
  awayFor(4);
  pricedTeam();
  startGame();
  advance(2);
  EXPECT_FALSE(ui().offlineEarningPopup->isOpen());
  EXPECT_FALSE(ui().waiting_for_show_offline_earning);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "minutes: 4"), lines.end());

  // Five minutes away, with a level whose prices are still 0: the popup waits for them.
  awayFor(5);
  // The scene is already loaded, so both the stored team and the live prices are cleared to get a
  // level without prices.
  PrefData::set_current_team("");
  lc().price_animal = lc().price_human = 0;
  // Regaining focus runs the offline check again without a level load.
  engine_->setFocus(true);
  advance(1);
  EXPECT_TRUE(ui().waiting_for_show_offline_earning);
  EXPECT_FALSE(ui().offlineEarningPopup->isOpen());
  // One price above 0 is enough to release the popup; the human price stays 0.
  lc().price_animal = 2;
  frames(2);
  EXPECT_TRUE(ui().offlineEarningPopup->isOpen());
  EXPECT_EQ(PrefData::get_login_time(), WallClock::localMinutesSinceYearOne()) << "stamped when shown";
  ui().offlineEarningPopup->Hide();
  // Checked without advancing a frame: hiding clears the flag at once, not at the end of the
  // animation.
  EXPECT_FALSE(ui().waiting_for_show_offline_earning);
  Log::removeSink(sink);
}

// In a zone that changes its clocks, the time away is real time and a new day is the local date's.
TEST_F(MetaTest, OfflineMinutesAndNewDaysAcrossADaylightSavingChange) {
  // The zone has to be in place before the local times below are set, because they are read in it.
  testing_support::ScopedTimeZone berlin("Europe/Berlin");
  std::vector<std::string> lines;
  int sink = Log::addSink([&](LogLevel, const std::string& l) { lines.push_back(l); });
  // Away from 01:58 to 03:01 on the night the clocks go forward: three minutes, no popup.
  WallClock::setLocalNow("2027-03-28T01:58:00");
  // Stamps the current clock, so it must stand between the two clock settings. At 02:00 the clocks
  // jump to 03:00, which leaves 2 + 1 = 3 real minutes; subtracting the wall times would give 63
  // and open the popup.
  PrefData::set_login_time();
  WallClock::setLocalNow("2027-03-28T03:01:00");
  PrefData::set_login_day(27);
  PrefData::set_day_claimed(3);
  PrefData::set_day_count_from_install(3);
  PrefData::set_level_unlock(4);
  pricedTeam();
  startGame();
  advance(2);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "minutes: 3"), lines.end());
  EXPECT_FALSE(ui().offlineEarningPopup->isOpen());
  EXPECT_FALSE(ui().waiting_for_show_offline_earning);
  EXPECT_EQ(PrefData::login_day(), 28) << "the short night still ends in a new day";
  EXPECT_EQ(PrefData::day_count_from_install(), 4);
  Log::removeSink(sink);
}

// The day-rollover check one second after a load; the clock reads the 22nd.
TEST_F(MetaTest, DayRolloverCases) {
  // The fields up to `run_time` are the state before the load, and the last four are what the
  // check must leave behind. The stored login day is a day of the month, so 22 against the 22nd is
  // no new day, whatever the month.
  struct Case {
    const char* what;
    int login_day, claimed, count, level, start_level;
    bool shown_before, reachable;
    double run_time;
    int login_after, count_after;
    // The second and third rows differ just in run time: at 100 s and at 700 s the count goes from
    // 3 to 4 and the free spin is given, but the daily popup opens only at 700 s.
    bool free_spin, daily;
  } cases[] = {
      {"same day of another month, reward taken", 22, 3, 3, 4, 0, false, true, 700, 22, 3, false, false},
      {"new day in the first 600 s", 21, 3, 3, 4, 0, false, true, 100, 22, 4, true, false},
      {"new day after 600 s", 21, 3, 3, 4, 0, false, true, 700, 22, 4, true, true},
      {"won a level this run, after 600 s", 22, 4, 4, 6, 4, false, true, 700, 22, 4, false, true},
      {"new player reaches level index 2: the calendar starts", 22, -1, 0, 2, 1, false, true, 700, 22, 1, false, true},
      {"returning player at level index 2 keeps the counter", 22, 4, 4, 2, 1, false, true, 700, 22, 4, false, true},
      {"returning player, day 5 pending at level index 2", 22, 4, 5, 2, 2, false, true, 700, 22, 5, false, true},
      {"won a level, daily already started", 22, 4, 4, 6, 4, true, true, 700, 22, 4, false, false},
      {"unclaimed reward of today", 22, 2, 3, 4, 0, true, true, 700, 22, 3, false, true},
      {"no network: skipped", 21, 3, 3, 4, 0, false, false, 700, 21, 3, false, false},
      {"new player: counts from -1 to 0", -1, -1, -1, 0, 0, false, true, 700, 22, 0, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The engine goes first, so that nothing in it is alive while its settings store is replaced.
    engine_ = nullptr;
    store_ = engine::SettingsStore::inMemory();
    // `bind` gets a raw pointer to the store the fixture owns, so each new store must be bound
    // before the settings below are written.
    engine::PlayerPrefs::bind(store_.get());
    engine::Engine::Config config;
    config.rethrowErrors = true;
    engine_ = std::make_unique<engine::Engine>(config);
    UIController::resetRun();
    // These statics outlive the engine. They are set after `resetRun` so that the reset cannot
    // undo the row's values.
    UIController::start_day_by_level = c.start_level;
    UIController::show_daily_after_first_level = c.shown_before;
    Application::setInternetReachable(c.reachable);
    PrefData::set_login_day(c.login_day);
    PrefData::set_day_claimed(c.claimed);
    PrefData::set_day_count_from_install(c.count);
    PrefData::set_level_unlock(c.level);
    // Set on the new engine and before the load, since the check compares this value with 600 s.
    engine_->time().runTime = c.run_time;
    startGame();
    advance(1.5);
    EXPECT_EQ(PrefData::login_day(), c.login_after);
    EXPECT_EQ(PrefData::day_count_from_install(), c.count_after);
    EXPECT_EQ(UIController::free_spin, c.free_spin);
    EXPECT_EQ(ui().dailyRewardPopup->isOpen(), c.daily);
    // Reachability is global state, so it is restored for the tests that follow the offline row.
    Application::setInternetReachable(true);
  }
}

TEST_F(MetaTest, LevelLoadShowsTheHudButtonsByProgress) {
  struct Case {
    // The last two rows have just one of `animal` and `human` above 1, and both expect the summon
    // button.
    int level, animal, human;
    bool add_coin, wheel, card, summon;
  } cases[] = {
      {0, 1, 1, false, false, false, false},  // a new player sees no summon button
      {2, 2, 1, false, true, true, true},
      {3, 1, 2, true, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    PrefData::set_level_unlock(c.level);
    PrefData::set_animal_level(c.animal);
    PrefData::set_human_level(c.human);
    // The scene starts once, with the first row's progress already stored; later rows go through
    // `LoadLevel` alone.
    if (!LevelControl::instance) startGame();
    lc().LoadLevel(c.level);
    EXPECT_EQ(ui().btn_add_coin->activeSelf(), c.add_coin);
    EXPECT_EQ(ui().btn_lucky_wheel->activeSelf(), c.wheel);
    EXPECT_EQ(ui().btn_card->activeSelf(), c.card);
    EXPECT_EQ(ui().btn_summon->activeSelf(), c.summon);
    EXPECT_FALSE(ui().btn_delete->activeSelf());
  }
}

TEST_F(MetaTest, AddCoinsOfferByLevelAndItsVideo) {
  pricedTeam();
  startGame();
  // The rows sit on both sides of each step: 18 and 19, then 23 and 24.
  struct Case {
    int level;
    int64_t factor;  // coins per unit of the higher price
  } cases[] = {{18, 2}, {19, 96}, {23, 96}, {24, 1280}};
  // Set after the start, because the level load works out its own prices.
  lc().price_animal = 300;
  lc().price_human = 700;
  for (const Case& c : cases) {
    PrefData::set_level_unlock(c.level);
    ui().UpdateAddCoinText();
    // With 700 as the higher price, level 18 offers 1,400 coins and level 19 offers 67,200. The
    // last row leaves 700 * 1280 = 896,000 in place, and the checks after the loop depend on it.
    EXPECT_EQ(ui().coin_add_video, 700 * c.factor) << "level_unlock " << c.level;
  }
  EXPECT_EQ(ui().txt_add_coin->text, "+896K");

  const int64_t before = PrefData::long_coin();
  ui().ShowAddCoin();
  advance(2.5);
  EXPECT_EQ(PrefData::long_coin(), before + 896000);
  EXPECT_EQ(ui().panelMoney->pre_coin, before + 896000) << "the panel counted up in 1 s";
  const auto& calls = orvex::OrvexXJox::Instance().resourceCalls();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back().itemId, "add_coin_home");
  // `level_unlock` is 24 here and is reported counting from one.
  EXPECT_EQ(calls.back().maxPassedLevel, 25);
  EXPECT_EQ(calls.back().amount, 896000);
  EXPECT_EQ(calls.back().flowType, orvex::FlowType::Source);

  ads_->setPolicy(platform::AdPolicy::fail);
  ui().ShowAddCoin();
  advance(0.5);
  // The failed video leaves the balance where the first payout put it.
  EXPECT_EQ(PrefData::long_coin(), before + 896000);
  EXPECT_EQ(toast(), "观看失败, 重试!");
  EXPECT_FALSE(ui().NotiPopup->lastSuccess());
}

TEST_F(MetaTest, LuckyWheelButtonLockAndCountdown) {
  // Index 5 is still locked and index 6 opens the wheel; the toast counts levels from one, hence
  // 7.
  PrefData::set_level_unlock(5);
  startGame();
  ui().BtnLuckyWheel();
  EXPECT_EQ(toast(), "先解锁关卡7");
  EXPECT_FALSE(ui().luckyWheelPopup->isOpen());
  EXPECT_EQ(ui().txt_lucky_wheel_cd->text, "免费旋转\n09:59");

  PrefData::set_level_unlock(6);
  advance(61);
  // The label shows 600 s less the time since `spin_at`: 599 - 61 = 538 s, which is 08:58.
  EXPECT_EQ(ui().txt_lucky_wheel_cd->text, "免费旋转\n08:58");
  ui().BtnLuckyWheel();
  EXPECT_TRUE(ui().luckyWheelPopup->isOpen());
  // Jumps past the 600 s wait; the advance then gives the running countdown time to refresh its
  // label.
  engine_->time().runTime = 600.5;
  advance(1.1);
  EXPECT_EQ(ui().txt_lucky_wheel_cd->text, "免费旋转") << "a free spin is due";
  EXPECT_FALSE(ui().ieWheelCountdown.running()) << "the routine ends with the free label";
  LuckyWheelPopup::spin_at = engine_->time().runTime;
  // The routine has ended, so a new `spin_at` does not show until the countdown is started again.
  ui().WheelCountdown();
  EXPECT_EQ(ui().txt_lucky_wheel_cd->text, "免费旋转\n10:00");
}

TEST_F(MetaTest, KeySlotsStopAtThree) {
  startGame();
  struct Case {
    int held, slot, after;
  } cases[] = {{0, 0, 1}, {2, 2, 3}, {3, 2, 3}, {5, 2, 3}};
  for (const Case& c : cases) {
    LuckyBoxPopup::set_key_count(c.held);
    // `GetKey` is read before `AddKeyData` changes the count. It gives the slot the next key goes
    // to, held at index 2 once three keys are there.
    EXPECT_EQ(ui().GetKey(), ui().key_slots[static_cast<size_t>(c.slot)]) << c.held << " keys";
    ui().AddKeyData();
    // The cap also pulls down a count that is already too high: 5 becomes 3.
    EXPECT_EQ(LuckyBoxPopup::key_count(), c.after) << c.held << " keys";
  }
  LuckyBoxPopup::set_key_count(2);
  // Redraws from the stored count without adding a key: with two keys, slots 0 and 1 show child 0
  // and slot 2 shows child 1.
  ui().AddKeyUI();
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(ui().key_slots[i]->getChild(0)->gameObject()->activeSelf(), i < 2);
    EXPECT_EQ(ui().key_slots[i]->getChild(1)->gameObject()->activeSelf(), i >= 2);
  }
  ui().ShowLuckyBox();
  EXPECT_TRUE(ui().luckyBoxPopup->isOpen());
  for (Transform* s : ui().key_slots) EXPECT_FALSE(s->gameObject()->activeSelf());
}

TEST_F(MetaTest, LosingFocusStampsTheLoginTime) {
  startGame();
  // Puts the stored login time 90 minutes behind the clock, so the comparison below fails unless
  // losing focus stamps it.
  awayFor(90);
  engine_->setFocus(false);
  EXPECT_EQ(PrefData::get_login_time(), WallClock::localMinutesSinceYearOne());
  // Ninety minutes would be enough for the offer, but losing focus does not start the offline
  // check; gaining it does.
  EXPECT_FALSE(ui().waiting_for_show_offline_earning);
}
