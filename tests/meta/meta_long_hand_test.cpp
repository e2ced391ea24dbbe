/*
 * Tests the stretching arms first on a hand-built object, then on a real unit in a fight.
 * DoLongHand sends both arms towards a target, one of them a tenth of a second late, and they come
 * back without a further call; OnDead calls them back early. Which arm is late is not fixed, so
 * the tests read the delays after the call and sort the arms into early and late. Time is moved by
 * hand to points between the start, full stretch and return of the two arms.
 */
#include "MetaFixture.h"
#include "units/LongHand.h"

using namespace engine;

namespace {

// Arms of a component with no unit among its parents, driven directly: both segments start at
// z = 0 with scale 1, both hands at z = -0.5.
class LongHandTest : public MetaTest {
 protected:
  // Builds one parent with four parts. The parent is inactive while the component is added and its
  // fields are filled, so the component starts with the parts already in place; it takes the
  // hands' rest positions from them, as left_hand_pos shows.
  void SetUp() override {
    root_ = GameObject::create("arms_root");
    auto part = [&](const char* name, Vec3 p) {
      GameObject* o = GameObject::create(name, &root_->transform());
      o->transform().setLocalPosition(p);
      return &o->transform();
    };
    Transform* ll = part("left_long", {0.5f, 0, 0});
    Transform* rl = part("right_long", {-0.5f, 0, 0});
    Transform* lh = part("left_hand", {0.5f, 0, -0.5f});
    Transform* rh = part("right_hand", {-0.5f, 0, -0.5f});
    root_->setActive(false);
    arms_ = root_->addComponent<LongHand>();
    arms_->left_long = ll;
    arms_->right_long = rl;
    arms_->left_hand = lh;
    arms_->right_hand = rh;
    arms_->left_duration = 0.3f;
    arms_->right_duration = 0.4f;
    root_->setActive(true);
    target_ = GameObject::create("target");
    // The target lies three units away, which stretches a segment to a z scale of 5.
    target_->transform().setPosition({0, 0, 3});
  }
  // Left and right segment z scales.
  std::pair<float, float> scales() { return {arms_->left_long->localScale().z, arms_->right_long->localScale().z}; }

  GameObject* root_ = nullptr;
  GameObject* target_ = nullptr;
  LongHand* arms_ = nullptr;
};

TEST_F(LongHandTest, ATargetThreeAwayStretchesToFiveAndBack) {
  EXPECT_EQ(arms_->left_hand_pos, Vec3(0.5f, 0, -0.5f));
  arms_->left_duration = arms_->right_duration = 0.15f;
  arms_->DoLongHand(&target_->transform());
  // A sum of 0.1 with one delay at zero means that exactly one arm is late, by 0.1 s, whichever
  // side it is.
  EXPECT_FLOAT_EQ(arms_->left_delay() + arms_->right_delay(), 0.1f);
  EXPECT_TRUE(arms_->left_delay() == 0.0f || arms_->right_delay() == 0.0f);
  const bool leftLate = arms_->left_delay() > 0;
  Transform* earlyLong = leftLate ? arms_->right_long : arms_->left_long;
  Transform* earlyHand = leftLate ? arms_->right_hand : arms_->left_hand;
  Transform* lateLong = leftLate ? arms_->left_long : arms_->right_long;
  Transform* lateHand = leftLate ? arms_->left_hand : arms_->right_hand;
  // The early arm is out from 0.15 s until its return at 0.25 s; the late one from 0.25 to 0.3 s.
  advance(0.2);
  // At 0.2 s the early arm is fully out: the segment has scale 5 and its centre at half of that,
  // -2.5, and the hand sits at the far end, -5. The late arm has moved for 0.1 of its 0.15 s and
  // is still shorter.
  EXPECT_NEAR(earlyLong->localScale().z, 5.0f, 1e-3f);
  EXPECT_NEAR(earlyLong->localPosition().z, -2.5f, 1e-3f);
  EXPECT_NEAR(earlyHand->localPosition().z, -0.5f - 4.5f, 1e-3f);
  EXPECT_LT(lateLong->localScale().z, 5.0f);
  // Now at 0.27 s the late arm is at full length, while the early one has been returning for 0.02
  // s.
  advance(0.07);
  EXPECT_NEAR(lateLong->localScale().z, 5.0f, 1e-3f);
  EXPECT_NEAR(lateHand->localPosition().z, -5.0f, 1e-3f);
  EXPECT_LT(earlyLong->localScale().z, 5.0f);
  // Long enough for both returns to end, so scales, segments and hands must be back at their rest
  // values.
  advance(0.3);
  auto [l, r] = scales();
  EXPECT_NEAR(l, 1.0f, 1e-3f);
  EXPECT_NEAR(r, 1.0f, 1e-3f);
  EXPECT_NEAR(arms_->left_hand->localPosition().z, -0.5f, 1e-3f);
  EXPECT_NEAR(arms_->right_long->localPosition().z, 0.0f, 1e-3f);
}

TEST_F(LongHandTest, OneArmStartsATenthLateAndReturnsAHalfTenthLate) {
  arms_->left_duration = arms_->right_duration = 0.2f;
  arms_->DoLongHand(&target_->transform());
  const bool leftLate = arms_->left_delay() > 0;
  advance(0.05);  // the early arm moves, the late one waits
  auto [l, r] = scales();
  EXPECT_GT(leftLate ? r : l, 1.0f);
  EXPECT_FLOAT_EQ(leftLate ? l : r, 1.0f);
  // The return starts at 0.3 s for the early arm and 0.35 s for the late one.
  advance(0.28);  // 0.33 s
  // At 0.33 s the early arm has been on its way back for 0.03 s. The late one got out at 0.1 + 0.2
  // = 0.3 s and still holds full length.
  std::tie(l, r) = scales();
  EXPECT_LT(leftLate ? r : l, 5.0f);
  EXPECT_NEAR(leftLate ? l : r, 5.0f, 1e-3f);
}

TEST_F(LongHandTest, DeathReturnsBothArmsAtOnce) {
  arms_->DoLongHand(&target_->transform());
  advance(0.5);
  arms_->OnDead();
  // Just over 0.4 s, the longer of the two durations given in SetUp, so both arms must be home by
  // then.
  advance(0.41);
  auto [l, r] = scales();
  EXPECT_NEAR(l, 1.0f, 1e-3f);
  EXPECT_NEAR(r, 1.0f, 1e-3f);
  EXPECT_NEAR(arms_->right_hand->localPosition().z, -0.5f, 1e-3f);
}

TEST_F(LongHandTest, MeleeUnitsCarryArmsThatReachForTheirVictims) {
  PrefData::set_current_team(team({{0, 0, 2}}));
  startGame();
  ASSERT_FALSE(lc().allies.empty());
  Ally* a = lc().allies.front();
  auto* armsOfUnit = a->gameObject()->getComponentInChildren<LongHand>(true);
  ASSERT_NE(armsOfUnit, nullptr);
  // The arms are driven through the unit's own callbacks, so both have to be set once the game has
  // loaded.
  EXPECT_TRUE(static_cast<bool>(a->on_mele_attack_target));
  EXPECT_TRUE(static_cast<bool>(a->ondead));
  startFight();
  float longest = 1;
  // Steps at most 1200 frames, 20 s at 60 frames a second, and stops as soon as the fight is
  // decided. The largest scale is kept because the arm is back at 1 between blows.
  for (int i = 0; i < 60 * 20 && lc().winstatus == winstatus::none; ++i) {
    frames(1);
    longest = std::max(longest, armsOfUnit->left_long->localScale().z);
  }
  EXPECT_GT(longest, 2.0f) << "the arms stretched during a blow";
}

}  // namespace
