#include <sstream>

#include "app/headless/AutoPlayer.h"
#include "game/GameFixture.h"
#include "game/LevelBonus.h"
#include "game/PrefData.h"

// A loss from level 4 on opens the bonus-level offer: the bot declines it and replays the level.
TEST_F(GameTest, AutoplayDeclinesTheBonusOfferAfterALossAtLevelFour) {
  PrefData::set_current_team(team({{0, 0, 2}}));
  PrefData::set_level_unlock(3);
  PrefData::set_rated(true);
  startGame();
  std::ostringstream out;
  app::AutoPlayer bot(*engine_, out);
  auto results = bot.run(1);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].level, 4);
  EXPECT_EQ(results[0].result, "lose") << out.str();
  EXPECT_EQ(LevelBonus::instance, nullptr);
  EXPECT_EQ(lc().cur_level, 4);
  EXPECT_EQ(PrefData::level_unlock(), 3);
}
