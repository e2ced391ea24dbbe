// A double tap on every button that pays, charges or grants: two presses on the same pixel three
// frames apart, inside a popup's 0.1 s closing animation, make exactly one payout and at most one
// rewarded request.
#include <functional>

#include "MetaFixture.h"
#include "game/LevelBonus.h"
#include "game/LevelData.h"
#include "meta/BonusLevelPopup.h"
#include "meta/DailyReward.h"
#include "meta/GiftPopup.h"
#include "meta/LuckyBoxPopup.h"
#include "meta/LuckyWheelPopup.h"
#include "meta/NewLevelPopup.h"
#include "meta/OfflineEarningPopup.h"
#include "meta/Only1TimePopup.h"
#include "meta/SummonPopup.h"
#include "meta/WinPopup.h"

using namespace engine;

namespace {

// What a payout can change, read before and after the double tap.
struct Wallet {
  int64_t coins, gems, units, keys, dayClaimed, requests, spins, bonusWins, bonusLevels;
  bool operator==(const Wallet&) const = default;
};

void PrintTo(const Wallet& w, std::ostream* os) {
  *os << "{coins " << w.coins << ", gems " << w.gems << ", units " << w.units << ", keys " << w.keys << ", day_claimed "
      << w.dayClaimed << ", videos " << w.requests << ", spins " << w.spins << ", bonus wins " << w.bonusWins
      << ", bonus levels " << w.bonusLevels << "}";
}

class DoubleTapTest : public MetaTest {
 protected:
  // A fresh device and game scene at level index 6 with a small team, coins and gems, nothing open.
  void restart() {
    engine_ = nullptr;
    store_ = SettingsStore::inMemory();
    PlayerPrefs::bind(store_.get());
    PlayerPrefs::SetInt("rate_gdpr", 1);
    PlayerPrefs::SetInt("rate_gdpr_value", 1);
    Engine::Config config;
    config.rethrowErrors = true;
    engine_ = std::make_unique<Engine>(config);
    UIController::resetRun();
    WinPopup::resetRun();
    LuckyWheelPopup::spin_at = 0;
    orvex::OrvexXJox::Instance().clearRecorded();
    ads_ = std::make_shared<platform::LocalAdNetwork>(platform::AdPolicy::complete);
    platform::AdNetwork::install(ads_);
    PrefData::set_level_unlock(6);
    PrefData::set_current_team(team({{0, 0, 2}, {1, 0, 1}}));
    PrefData::set_long_coin(100000);
    PrefData::set_gem(1000);
    PrefData::set_rated(true);
    startGame();
    advance(2.5);
  }
  Wallet wallet() {
    return {PrefData::long_coin(),
            PrefData::gem(),
            static_cast<int64_t>(lc().allies.size() + lc().allies_dead.size()),  // fallen units count too
            LuckyBoxPopup::key_count(),
            PrefData::day_claimed(),
            ads_->requestCount(),
            static_cast<int64_t>(resources("spin").size()),
            static_cast<int64_t>(resources("bonus_win").size()),
            lc().play_bonus_level_count};
  }
  // Two presses and releases on the middle of `button`, each one frame long, two frames apart.
  void doubleTap(GameObject* button) {
    Rect r = button->getComponent<RectTransform>()->screenRect();
    Vec2 c{r.x + r.w / 2, r.y + r.h / 2};
    for (int i = 0; i < 2; ++i) {
      press(c);
      release(c);
      frames(1);
    }
  }
  // The descendant of the popup's panel with this name (null when none).
  static GameObject* under(Popup* p, const char* name) { return find(p->main, name); }
  static GameObject* find(Transform* t, const std::string& name) {
    for (Transform* c : t->children()) {
      if (c->gameObject()->name() == name) return c->gameObject();
      if (GameObject* g = find(c, name)) return g;
    }
    return nullptr;
  }
};

TEST_F(DoubleTapTest, EveryPayingButtonPaysOnce) {
  auto& t = *this;
  struct Row {
    const char* name;
    // Opens what the button belongs to; returns the button and the change one tap makes.
    std::function<std::pair<GameObject*, Wallet>(Wallet)> open;
    double settle = 3.0;  // seconds for videos, grants and the wheel's turn to end
  };
  const Row rows[] = {
      {"offline earnings, claim",
       [&t](Wallet w) {
         auto* p = t.ui().offlineEarningPopup;
         p->Show(int64_t{2000});  // a day and more away: three times the larger price
         w.coins += p->coin;
         return std::make_pair(t.under(p, "btn_claim"), w);
       }},
      {"offline earnings, video claim",
       [&t](Wallet w) {
         auto* p = t.ui().offlineEarningPopup;
         p->Show(int64_t{2000});  // a day and more away: three times the larger price
         w.coins += 4 * p->coin;
         w.requests += 1;
         return std::make_pair(t.under(p, "btn_claimx2"), w);
       }},
      {"one-time offer, buy with coins",
       [&t](Wallet w) {
         auto* p = t.ui().only1TimePopup;
         p->Show();
         w.coins -= p->price_coin;
         w.units += static_cast<int64_t>(p->reward.items.size());
         return std::make_pair(t.under(p, "btn_claim"), w);
       }},
      {"one-time offer, video",
       [&t](Wallet w) {
         auto* p = t.ui().only1TimePopup;
         p->Show();
         w.units += static_cast<int64_t>(p->reward.items.size());
         w.requests += 1;
         return std::make_pair(t.under(p, "btn_claim_video"), w);
       }},
      {"gift, video",
       [&t](Wallet w) {
         auto* p = t.ui().giftPopup;
         p->Show();
         w.coins += p->coin;
         w.requests += 1;
         return std::make_pair(t.under(p, "btn_reward"), w);
       }},
      {"new unit, coins by video",
       [&t](Wallet w) {
         auto* p = t.ui().newLevelPopup;
         p->Show(std::vector<int>{0, 2});
         t.advance(0.6);  // the offer's amount comes 0.5 s after the opening
         w.coins += p->coin_add_video;
         w.requests += 1;
         return std::make_pair(t.under(p, "btn_add_coin"), w);
       }},
      {"summon, a row",
       [&t](Wallet w) {
         t.ui().ShowSummon();
         t.advance(0.5);
         w.gems -= t.content_->units.animal_levels[1].cost_gem;
         w.units += 1;
         return std::make_pair(GameObject::find("animal_e2"), w);
       },
       8.0},  // the close-up of the new best tier
      {"daily reward, claim (the next-day button takes its place)",
       [&t](Wallet w) {
         auto* p = t.ui().dailyRewardPopup;
         PrefData::set_day_claimed(2);
         w.dayClaimed = 3;
         p->Show(3);
         w.units += static_cast<int64_t>(p->rewards[2].items.size());
         return std::make_pair(t.under(p, "btn_claim"), w);
       }},
      {"daily reward, video claim",
       [&t](Wallet w) {
         auto* p = t.ui().dailyRewardPopup;
         PrefData::set_day_claimed(2);
         w.dayClaimed = 3;
         p->Show(3);
         w.units += static_cast<int64_t>(p->rewards[2].items.size());
         w.requests += 1;
         return std::make_pair(t.under(p, "btn_claimx2"), w);
       }},
      {"daily reward, next day by video",
       [&t](Wallet w) {
         auto* p = t.ui().dailyRewardPopup;
         PrefData::set_day_claimed(3);
         w.dayClaimed = 4;
         p->Show(3);
         w.units += static_cast<int64_t>(p->rewards[3].items.size());
         w.requests += 1;
         return std::make_pair(t.under(p, "btn_claim_next_day"), w);
       }},
      {"lucky wheel, free spin",
       [&t](Wallet w) {
         auto* p = t.ui().luckyWheelPopup;
         p->Show(true);
         w.spins += 1;
         w.coins = w.keys = -1;  // the prize: compared through the spin count
         return std::make_pair(t.under(p, "btn_spin"), w);
       }},
      {"lucky wheel, spin by video",
       [&t](Wallet w) {
         auto* p = t.ui().luckyWheelPopup;
         p->Show(false);
         w.spins += 1;
         w.coins = w.keys = -1;
         w.requests += 1;
         return std::make_pair(t.under(p, "btn_spin_video"), w);
       }},
      {"lucky box, a chest",
       [&t](Wallet w) {
         LuckyBoxPopup::set_key_count(3);
         w.keys = 3;
         t.ui().ShowLuckyBox();
         auto* p = t.ui().luckyBoxPopup;
         w.coins += p->coin_rewards[0];
         w.keys -= 1;
         return std::make_pair(t.under(p, "box0"), w);
       }},
      {"lucky box, keys by video",
       [&t](Wallet w) {
         t.ui().ShowLuckyBox();
         w.keys = 3;
         w.requests += 1;
         return std::make_pair(t.under(t.ui().luckyBoxPopup, "btn_get_keys"), w);
       }},
      {"result popup, next after a win",
       [&t](Wallet w) {
         auto* p = t.ui().winPopup;
         p->Show(true);
         t.advance(5.0);  // the next button is revealed after 3.5 s
         w.gems += t.lc().level_data->levels[static_cast<size_t>(t.lc().cur_level - 1)].gem;
         return std::make_pair(p->btn_next, w);
       }},
      {"result popup, bonus by video",
       [&t](Wallet w) {
         auto* p = t.ui().winPopup;
         p->Show(true);
         t.advance(0.5);
         w.bonusWins += 1;
         w.requests += 1;
         w.coins = -1;  // the amount follows the sweeping arrow: compared through bonus_win
         return std::make_pair(t.under(p, "btn_bonus_coin"), w);
       }},
      {"bonus level, free entry",
       [&t](Wallet w) {
         auto* p = t.ui().bonusLevelPopup;
         p->Show();
         w.bonusLevels += 1;
         w.units = -1;  // the layout replaces the team
         return std::make_pair(p->btn_go_free, w);
       }},
      {"HUD, coins by video",
       [&t](Wallet w) {
         t.ui().UpdateAddCoinText();
         w.coins += t.ui().coin_add_video;
         w.requests += 1;
         return std::make_pair(t.ui().btn_add_coin, w);
       }},
      {"HUD, units by video (not enough coins)",
       [&t](Wallet w) {
         PrefData::set_long_coin(0);
         w.coins = 0;
         t.lc().UpdateButtonBuy();
         auto shown = [](GameObject* o) { return o && o->activeSelf(); };
         w.units += shown(t.lc().notbuy_animal_hotx4) ? 4 : shown(t.lc().notbuy_animal_hotx3) ? 3 : 2;
         w.requests += 1;
         return std::make_pair(t.lc().notbuy_animal, w);
       },
       1.0},
      {"reinforcement during the battle",
       [&t](Wallet w) {
         t.lc().StartBattle();
         t.advance(0.3);
         w.units += 1;
         w.coins = -1;  // hits pay coins meanwhile
         w.requests += 1;
         return std::make_pair(GameObject::find("btn_add_ally"), w);
       },
       0.8},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    restart();
    const Wallet before = wallet();
    auto [button, expected] = row.open(before);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->activeInHierarchy());
    doubleTap(button);
    advance(row.settle);
    Wallet after = wallet();
    // -1: not compared.
    if (expected.coins < 0) after.coins = expected.coins = -1;
    if (expected.units < 0) after.units = expected.units = -1;
    if (expected.keys < 0) after.keys = expected.keys = -1;
    EXPECT_EQ(after, expected);
  }
}

}  // namespace
