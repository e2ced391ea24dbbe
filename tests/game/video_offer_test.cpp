/*
 * Exercises what a watched video gives: extra units in the shop and a reinforcement during a
 * battle. The fixture installs local ad and attribution services, so a test can choose the video's
 * outcome and read the logged events. A test saves a team, starts the game, calls the offer and
 * lets time pass, then looks at the field and the saved team. The field has 15 cells, so 14 saved
 * units leave room for one.
 */
#include "GameFixture.h"
#include "game/PrefData.h"
#include "meta/NotiPopup.h"
#include "meta/UIController.h"
#include "platform/Services.h"
#include "engine/ui/Graphic.h"
#include "scenes/BattleOnlyUi.h"

using namespace engine;

namespace {
// A saved team of `n` tier-1 humans on cells 0..n-1.
std::string humans(int n) {
  // The comma goes before each entry but the first, and n = 0 gives an empty list.
  std::string s = R"({"positions":[)";
  for (int i = 0; i < n; ++i)
    s += std::string(i ? "," : "") + R"({"type":1,"evolution":0,"index_pos":)" + std::to_string(i) + "}";
  return s + "]}";
}
}  // namespace

class VideoOfferTest : public GameTest {
 protected:
  // The installed services are shared beyond this fixture, so the destructor puts fresh ones in
  // their place and later tests do not meet this policy or these events. The members keep the
  // services at hand for setPolicy and recorder.
  VideoOfferTest() {
    network_ = std::make_shared<platform::LocalAdNetwork>(platform::AdPolicy::complete);
    platform::AdNetwork::install(network_);
    attribution_ = std::make_shared<platform::LocalAttribution>();
    platform::Attribution::install(attribution_);
  }
  ~VideoOfferTest() override {
    platform::AdNetwork::install(std::make_shared<platform::LocalAdNetwork>());
    platform::Attribution::install(std::make_shared<platform::LocalAttribution>());
  }
  std::shared_ptr<platform::LocalAdNetwork> network_;
  std::shared_ptr<platform::LocalAttribution> attribution_;
};

TEST_F(VideoOfferTest, OfferOfFourWithOneFreeCellPlacesOneAndHidesTheButtons) {
  PrefData::set_current_team(humans(14));
  PrefData::set_level_unlock(3);
  PrefData::set_human_spawn_count(14);
  startGame();
  lc().notbuy_animal_hotx4->setActive(true);
  lc().BuyAnimalByAds();
  advance(1.0);
  EXPECT_EQ(lc().allies.size(), 15u);
  EXPECT_TRUE(lc().txt_all_positio_filled->activeSelf());
  EXPECT_FALSE(lc().buy_animal->activeSelf());
  EXPECT_FALSE(lc().notbuy_animal->activeSelf());

  network_->setPolicy(platform::AdPolicy::fail);
  lc().BuyBowByAds();
  advance(1.0);
  EXPECT_EQ(UIController::instace->NotiPopup->txtNoti->text, "观看失败, 重试!");
}

TEST_F(VideoOfferTest, ReinforcementTakesTheLastCellAndTheStartIsLogged) {
  PrefData::set_current_team(humans(14));
  PrefData::set_level_unlock(11);
  PrefData::set_human_spawn_count(14);
  startGame();
  advance(1.0);
  lc().StartBattle();
  bool logged = false;
  // The closing quote is part of the search, so a longer name such as level_start_120 does not
  // match. Level index 11 is logged as level 12.
  for (const std::string& line : attribution_->recorder().recent()) logged |= line.find("\"level_start_12\"") != std::string::npos;
  EXPECT_TRUE(logged) << "the start of level 12 is logged as level_start_12";
  lc().AddAllyInBattle();
  advance(1.0);
  ASSERT_EQ(current_team::fromJson(PrefData::current_team())->positions.size(), 15u);
  EXPECT_TRUE(lc().txt_all_positio_filled->activeSelf());
  Ally* newcomer = allyOn(14);
  ASSERT_NE(newcomer, nullptr);
  EXPECT_TRUE(newcomer->start_attack) << "joins the fight at once";
  lc().AddAllyInBattle();  // no free cell: nothing is placed
  advance(1.0);
  EXPECT_EQ(current_team::fromJson(PrefData::current_team())->positions.size(), 15u);
}

TEST_F(VideoOfferTest, ReinforcementIsOfferedOnlyWhileABattleRuns) {
  PrefData::set_current_team(team({{0, 2, 0}, {0, 2, 1}, {1, 0, 4}}));
  PrefData::set_level_unlock(5);
  startGame();
  auto* only = GameObject::findObjectOfType<scenes::BattleOnlyUi>(true);
  ASSERT_NE(only, nullptr);
  GameObject* button = only->target;
  auto saved = [] { return current_team::fromJson(PrefData::current_team())->positions.size(); };
  frames(1);
  EXPECT_FALSE(button->activeSelf()) << "before the battle";

  drag(0, 1);  // a new best tier: the close-up hides the pre-battle UI (before a start-up popup opens)
  advance(1.0);
  ASSERT_FALSE(lc().start_ui->activeSelf());
  // The start UI is hidden here just as it is in a battle, so the button cannot go by that alone.
  EXPECT_FALSE(button->activeSelf()) << "during a merge close-up";
  lc().AddAllyInBattle();  // reached anyway: no unit walks into the idle enemies
  advance(1.0);
  // The merge turned three saved units into two and the refused call adds none; the call during
  // the battle below brings the count back to 3.
  EXPECT_EQ(saved(), 2u);
  EXPECT_EQ(lc().allies.size(), 2u);

  advance(8.0);
  ASSERT_TRUE(lc().start_ui->activeSelf());
  lc().StartBattle();
  frames(2);
  EXPECT_TRUE(button->activeSelf()) << "while the battle runs";
  lc().AddAllyInBattle();
  advance(0.5);
  EXPECT_EQ(saved(), 3u);
}
