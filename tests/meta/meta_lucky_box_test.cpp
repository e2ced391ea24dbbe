/*
 * Checks the lucky box: opening a chest takes one key and pays the coins dealt to that chest, a
 * video refills the keys, and the count stays between 0 and 3. The key count is static and stored,
 * so the tests set it before Show, which draws the key icons from it and deals new rewards.
 * Results are read from the popup's arrays, the coin balance and the resource log.
 */
#include "MetaFixture.h"
#include "meta/LuckyBoxPopup.h"

using namespace engine;

namespace {

class LuckyBoxTest : public MetaTest {
 protected:
  void SetUp() override {
    PrefData::set_level_unlock(2);
    startGame();
  }
  LuckyBoxPopup& box() { return *ui().luckyBoxPopup; }
  // Child 0 of a key icon marks it as spent. With two keys of three the result is false, false,
  // true.
  std::vector<bool> spent() {
    std::vector<bool> out;
    for (GameObject* k : box().arrayKeys) out.push_back(k->transform().getChild(0)->gameObject()->activeSelf());
    return out;
  }
};

TEST_F(LuckyBoxTest, FewerKeysThanChestsOpenAsManyChestsAsKeys) {
  ASSERT_GT(box().coinImg.size(), 3u);
  LuckyBoxPopup::set_key_count(2);
  // Starting from zero coins, the final balance must equal the sum of the opened rewards.
  PrefData::set_long_coin(0);
  box().Show();
  frames(1);
  ASSERT_EQ(box().coin_rewards.size(), box().coinImg.size());
  EXPECT_EQ(spent(), (std::vector<bool>{false, false, true}));
  for (int64_t a : box().coin_rewards) EXPECT_TRUE(a % 100 == 0 && a >= 100 && a <= 400) << a;  // prices below 1000

  // Chest 4 takes the count from 2 to 1, and its repeat costs nothing. Chest 0 takes the last key,
  // so chest 1 stays shut and gives the toast.
  box().OpenBox(4);
  box().OpenBox(4);  // already open: nothing
  EXPECT_EQ(LuckyBoxPopup::key_count(), 1);
  box().OpenBox(0);
  box().OpenBox(1);  // no key left
  EXPECT_EQ(toast(), "Collect more keys");
  EXPECT_EQ(LuckyBoxPopup::key_count(), 0);
  EXPECT_EQ(spent(), (std::vector<bool>{true, true, true}));
  EXPECT_EQ(PrefData::long_coin(), box().coin_rewards[4] + box().coin_rewards[0]);
  EXPECT_FALSE(box().chestImg[4]->activeSelf());
  EXPECT_TRUE(box().coinImg[4]->activeSelf());
  EXPECT_TRUE(box().cointTxt[4]->gameObject()->activeSelf());
  EXPECT_TRUE(box().chestImg[1]->activeSelf());
  EXPECT_FALSE(box().cointTxt[1]->gameObject()->activeSelf());
  // Each opening logs the key going out before the coins coming in. The log counts levels from 1,
  // so index 2 appears as 3.
  EXPECT_EQ(resources("open_lucky_box"),
            (std::vector<std::string>{"key:1:out@3", "coin:" + std::to_string(box().coin_rewards[4]) + ":in@3", "key:1:out@3",
                                      "coin:" + std::to_string(box().coin_rewards[0]) + ":in@3"}));
}

TEST_F(LuckyBoxTest, TheRefillVideoGivesThreeKeysAndEveryOpeningDealsAgain) {
  LuckyBoxPopup::set_key_count(0);
  box().Show();
  frames(1);
  ads(platform::AdPolicy::fail);
  box().GetKeysADS();
  advance(1.0);
  EXPECT_EQ(LuckyBoxPopup::key_count(), 0);
  EXPECT_EQ(toast(), "观看失败, 重试!");
  ads(platform::AdPolicy::complete);
  box().GetKeysADS();
  advance(1.0);
  EXPECT_EQ(LuckyBoxPopup::key_count(), 3);
  EXPECT_EQ(spent(), (std::vector<bool>{false, false, false}));
  // Uses up the keys and leaves three chests open, so the next Show has to close them again.
  for (int k = 0; k < 3; ++k) box().OpenBox(k);
  EXPECT_EQ(LuckyBoxPopup::key_count(), 0);

  box().Hide();
  advance(0.3);
  // Prices of 5000 raise the coin step from 100 to 500, so rewards run from 500 to 2000. They must
  // be set before Show, which deals the rewards.
  lc().price_animal = lc().price_human = 5000;
  box().Show();
  frames(1);
  for (GameObject* chest : box().chestImg) EXPECT_TRUE(chest->activeSelf());
  for (int64_t a : box().coin_rewards) EXPECT_TRUE(a % 500 == 0 && a >= 500 && a <= 2000) << a;
  EXPECT_EQ(box().cointTxt[0]->text, std::to_string(box().coin_rewards[0]));
}

TEST_F(LuckyBoxTest, EveryWriterKeepsTheKeysWithinZeroToThree) {
  LuckyBoxPopup::set_key_count(7);
  EXPECT_EQ(LuckyBoxPopup::key_count(), 3);
  LuckyBoxPopup::set_key_count(-2);
  EXPECT_EQ(LuckyBoxPopup::key_count(), 0);
  // A count above 3 found in storage is brought back by the HUD's key lookup.
  engine::PlayerPrefs::SetInt("key_count", 5);
  // The 5 was written past the setter, so this lookup has to cut it to 3 itself, store that and
  // return the last slot.
  EXPECT_EQ(ui().GetKey(), ui().key_slots[2]);
  EXPECT_EQ(LuckyBoxPopup::key_count(), 3);
}

}  // namespace
