// Tier-1 and big units bought with coins go one path: what is paid, placed and logged for each.
#include "GameFixture.h"

#include "game/PrefData.h"

// Each row starts a new scene with two units, buys one more and expects exactly one logged
// payment. Amounts are in multiples of the tier-1 price, so the test holds whatever that price is:
// with 100 prices held, the e4 unit costs 48 and 52 remain.
TEST_F(GameTest, ACoinPurchasePaysPlacesAndLogsByKindAndSize) {
  struct Case {
    animal_type kind;
    bool big;
    int64_t pricesHeld;  // the wallet, in tier-1 prices of that kind
    ::evolution tier;
    int64_t pricesPaid;
    const char* item;
  };
  const Case cases[] = {
      {animal_type::animal, false, 10, ::evolution::e1, 1, "buy_animal"},
      {animal_type::human, false, 10, ::evolution::e1, 1, "buy_human"},
      {animal_type::animal, true, 100, ::evolution::e4, 48, "buy_animal_lv4"},
      {animal_type::human, true, 100, ::evolution::e4, 48, "buy_human_lv4"},
      {animal_type::animal, true, 700, ::evolution::e7, 640, "buy_animal_lv7"},
      {animal_type::human, true, 700, ::evolution::e7, 640, "buy_human_lv7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    PrefData::set_current_team(team({{0, 0, 0}, {1, 0, 1}}));
    PrefData::set_animal_spawn_count(2);
    PrefData::set_human_spawn_count(2);
    PrefData::set_level_unlock(3);
    // The wallet is empty while the scene starts, because the price is known only from the running
    // controller.
    PrefData::set_long_coin(0);
    startGame();
    const bool human = c.kind == animal_type::human;
    const int64_t price = human ? lc().price_human : lc().price_animal;
    ASSERT_GT(price, 0);
    PrefData::set_long_coin(price * c.pricesHeld);
    lc().UpdatePrice();  // the buttons and the big unit's icon follow the wallet
    // Drops whatever was logged during the start, so the one call found below is the purchase.
    orvex::OrvexXJox::Instance().clearRecorded();
    if (c.big) human ? lc().BuyBow2() : lc().BuyAnimal2();
    else human ? lc().BuyBow() : lc().BuyAnimal();
    ASSERT_EQ(lc().allies.size(), 3u);
    EXPECT_EQ(lc().allies.back()->animalType, c.kind);
    EXPECT_EQ(lc().allies.back()->evolution, c.tier);
    EXPECT_EQ(PrefData::long_coin(), price * (c.pricesHeld - c.pricesPaid));
    const auto& calls = orvex::OrvexXJox::Instance().resourceCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls.back().itemId, c.item);
    EXPECT_EQ(calls.back().currency, "coin");
    EXPECT_EQ(calls.back().amount, price * c.pricesPaid);
    // The saved team must grow along with the registered allies, from two entries to three.
    EXPECT_EQ(current_team::fromJson(PrefData::current_team())->positions.size(), 3u);
  }
}
