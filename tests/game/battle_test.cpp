#include <algorithm>
#include <cmath>

#include "GameFixture.h"
#include "analytics/messages/OrvexXJox.h"
#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"
#include "game/GridSelection.h"
#include "game/Level.h"
#include "game/PrefData.h"
#include "meta/LuckyBoxPopup.h"
#include "units/ArrowAlly.h"
#include "units/UnitMath.h"

using namespace engine;


TEST_F(GameTest, NearestEnemyTieKeepsTheEarlierRegistered) {
  startGame();
  Ally* a = lc().allies[0];
  lc().LoadLevel(static_cast<int>(content_->levels.biggestLevel()));
  a = lc().allies[0];
  ASSERT_GE(lc().enemies.size(), 3u);
  Vec3 p = a->transform().position();
  Enemy* e1 = lc().enemies[1];
  Enemy* e2 = lc().enemies[2];
  e1->transform().setPosition(p + Vec3{3, 0, 4});
  e2->transform().setPosition(p + Vec3{-4, 0, 3});  // the same distance, registered later
  for (size_t i = 0; i < lc().enemies.size(); ++i)
    if (i != 1 && i != 2) lc().enemies[i]->transform().setPosition(p + Vec3{0, 0, 50});
  EXPECT_EQ(a->getNearestEnemy(), e1);
  e1->dead = true;
  EXPECT_EQ(a->getNearestEnemy(), e2);
  e2->transform().setPosition(p + Vec3{0, 0, 100000});
  for (Enemy* e : lc().enemies) e->dead = e != e2;
  EXPECT_EQ(a->getNearestEnemy(), nullptr) << "100000 away is never chosen";
}

namespace {
// The scan as a plain walk over the live transforms, to hold the cached one against.
template <class T>
T* plainNearest(const std::vector<T*>& registry, Vec3 from) {
  T* best = nullptr;
  float bestDistance = 100000.0f;
  for (T* u : registry) {
    if (!u || u->dead) continue;
    float d = std::sqrt((from - u->transform().position()).sqrMagnitude());
    if (bestDistance > d) {
      bestDistance = d;
      best = u;
    }
  }
  return best;
}
// Runs after every unit's Update (it is created last): asks every unit's nearest opponent once
// all walkers have moved in this frame.
struct NearestProbe : Component {
  int checks = 0, wrong = 0;
  void Update() override {
    LevelControl& lc = *LevelControl::instance;
    for (Ally* a : lc.allies) {
      ++checks;
      wrong += units::Nearest(lc.enemies, a->transform().position()) != plainNearest(lc.enemies, a->transform().position());
    }
    for (Enemy* e : lc.enemies) {
      ++checks;
      wrong += units::Nearest(lc.allies, e->transform().position()) != plainNearest(lc.allies, e->transform().position());
    }
  }
};
}  // namespace

TEST_F(GameTest, NearestOpponentStaysThatOfAPlainScanThroughABattle) {
  PrefData::set_current_team(team({{0, 6, 0}, {0, 6, 2}, {0, 6, 4}, {0, 6, 10}, {1, 6, 7}, {0, 6, 12}, {1, 6, 14}}));
  PrefData::set_level_unlock(static_cast<int>(content_->levels.biggestLevel()));
  startGame();
  auto* probe = GameObject::create("probe")->addComponent<NearestProbe>();
  for (Enemy* e : lc().enemies) e->hp = 1'000'000;  // a long fight
  startFight();
  frames(90);
  // Changes no unit reports itself: the parent of every unit moves, two registry entries swap,
  // a unit dies in place, a unit is put below another (moves can no longer be followed).
  lc().allies[0]->transform().parent()->translate({0.5f, 0, 0.25f});
  frames(30);
  std::swap(lc().enemies[0], lc().enemies[1]);
  lc().enemies[2]->dead = true;
  frames(30);
  lc().enemies[3]->transform().setParent(&lc().enemies[4]->transform(), true);
  frames(60);
  EXPECT_GT(probe->checks, 3000);
  EXPECT_EQ(probe->wrong, 0);
}

TEST_F(GameTest, FirstMeleeBlowLandsAfterAttackCycleLessClipLength) {
  PrefData::set_level_unlock(1);  // one melee enemy
  startGame();
  Ally* a = lc().allies[0];
  Enemy* e = lc().enemies[0];
  a->attacks = {"animal_bite"};  // 0.8 s: first blow after 1.3333 - 0.8 = 0.5333 s of contact
  e->attacks = {"animal_charge"};
  float clip = a->anim ? a->anim->clipLength("animal_bite") : 0;
  ASSERT_NEAR(clip, 0.8f, 1e-6f);
  // Put them in contact and start both (the enemy's long clip makes it strike at once) and
  // watch the enemy's hit points.
  e->transform().setPosition(a->transform().position() + Vec3{0, 0, 0.9f});
  startFight();
  int before = e->curhp;
  double t = 0;
  while (e->curhp == before && t < 3) {
    frames(1);
    t += 1.0 / 60;
  }
  EXPECT_NEAR(t, 1.3333334 - 0.8, 2.5 / 60.0) << "contact starts within a frame of the fight";
}

TEST_F(GameTest, HitRewardArithmeticAndLogging) {
  startGame();
  PrefData::set_level_unlock(5);
  PrefData::set_human_level(2);
  PrefData::set_animal_level(3);
  EXPECT_EQ(Enemy::HitReward(10), 42);
  struct Case { int level; int damage; int64_t coins; };
  const Case cases[] = {{0, 10, 15}, {1, 10, 7}, {3, 10, 7}, {4, 10, 42}};
  for (const Case& c : cases) {
    PrefData::set_level_unlock(c.level);
    EXPECT_EQ(Enemy::HitReward(c.damage), c.coins) << "level_unlock " << c.level;
  }
  PrefData::set_level_unlock(5);
  PrefData::set_long_coin(100);
  Enemy* e = lc().enemies[0];
  e->StartAttack();
  lc().coin = 0;
  orvex::OrvexXJox::Instance().clearRecorded();
  e->TakeDamage(10, false);
  EXPECT_EQ(lc().coin, 42);
  EXPECT_EQ(PrefData::long_coin(), 142);
  ASSERT_EQ(orvex::OrvexXJox::Instance().resourceCalls().size(), 1u);
  const auto& call = orvex::OrvexXJox::Instance().resourceCalls()[0];
  EXPECT_EQ(call.maxPassedLevel, 6);
  EXPECT_EQ(call.itemType, "enemy_die");
  EXPECT_EQ(call.amount, 42);
  advance(0.1);
  EXPECT_EQ(e->txt_moneys[0]->text, "$42");
}

TEST_F(GameTest, ProjectilesRotateAndRetargetInFlight) {
  PrefData::set_current_team(team({{1, 4, 7}}));
  PrefData::set_level_unlock(5);  // three enemies
  startGame();
  Ally* archer = lc().allies[0];
  ASSERT_EQ(archer->animalType, animal_type::human);
  ASSERT_EQ(archer->throw_objects.size(), 3u);
  ASSERT_GE(lc().enemies.size(), 3u);
  startFight();
  archer->hp = archer->curhp = 1'000'000'000;  // nothing ends this battle early
  for (Enemy* e : lc().enemies) e->hp = e->curhp = 1'000'000;

  std::vector<ArrowAlly*> thrown;  // in launch order: the head of the rotation just before it turns
  ArrowAlly* head = archer->throw_objects_queue.front();
  bool retargetChecked = false;
  for (int frame = 0; frame < 60 * 20 && thrown.size() < 4; ++frame) {
    frames(1);
    if (archer->throw_objects_queue.front() != head) {
      thrown.push_back(head);
      if (thrown.size() == 4) {
        // The fourth throw relaunches the first projectile from the hand, wherever it was.
        EXPECT_LT(Vec3::distance(head->transform().position(), archer->throw_position->position()), 0.5f);
      }
      head = archer->throw_objects_queue.front();
    }
    ArrowAlly* first = archer->throw_objects[0];
    if (!retargetChecked && thrown.size() == 1 && first->target && !first->trigger_target) {
      Enemy* old = first->target.get();
      old->curhp = 1;
      old->TakeDamage(1, false);  // dies in flight
      ASSERT_TRUE(old->dead);
      frames(1);
      ASSERT_TRUE(first->target);
      EXPECT_NE(first->target.get(), old);
      EXPECT_FALSE(first->target->dead);
      EXPECT_EQ(first->target.get(), units::Nearest(lc().enemies, first->transform().position()));
      retargetChecked = true;
    }
  }
  EXPECT_TRUE(retargetChecked);
  ASSERT_EQ(thrown.size(), 4u);
  EXPECT_EQ(thrown[0], archer->throw_objects[0]);
  EXPECT_EQ(thrown[1], archer->throw_objects[1]);
  EXPECT_EQ(thrown[2], archer->throw_objects[2]);
  EXPECT_EQ(thrown[3], archer->throw_objects[0]);
}

TEST_F(GameTest, KeysOnlyOnAnEnemyObjectsFirstUse) {
  PrefData::set_level_unlock(static_cast<int>(content_->levels.biggestLevel()));
  int firstUseKeys = 0;
  for (uint64_t seed = 1; seed <= 20 && firstUseKeys == 0; ++seed) {
    Random::seed(seed);
    startGame();
    frames(2);
    for (Enemy* e : lc().enemies) firstUseKeys += e->key_drop->activeSelf();
  }
  ASSERT_GT(firstUseKeys, 0) << "about one enemy object in seven carries a key on its first use";
  lc().LoadLevel(PrefData::level_unlock());
  frames(3);
  for (Enemy* e : lc().enemies) EXPECT_FALSE(e->key_drop->activeSelf());
}

TEST_F(GameTest, WholeBattleWon) {
  PrefData::set_current_team(team({{0, 6, 2}, {0, 6, 1}, {1, 6, 7}}));
  startGame();
  size_t n = lc().enemies.size();
  startFight();
  ASSERT_TRUE(fightUntilDecided());
  EXPECT_EQ(lc().winstatus, winstatus::win);
  EXPECT_TRUE(lc().enemies.empty());
  EXPECT_EQ(lc().enemies_dead.size(), n);
  EXPECT_FALSE(lc().allies.empty());
  EXPECT_TRUE(std::all_of(lc().allies.begin(), lc().allies.end(), [](Ally* a) { return a->win; }));
  EXPECT_GT(lc().coin, 0);
}

TEST_F(GameTest, WholeBattleLost) {
  PrefData::set_current_team(team({{0, 0, 2}}));
  PrefData::set_level_unlock(static_cast<int>(content_->levels.biggestLevel()));
  startGame();
  startFight();
  ASSERT_TRUE(fightUntilDecided());
  EXPECT_EQ(lc().winstatus, winstatus::lose);
  EXPECT_TRUE(lc().allies.empty());
  EXPECT_EQ(lc().allies_dead.size(), 1u);
  EXPECT_FALSE(lc().enemies.empty());
  EXPECT_GT(lc().end_enemy_hp, 0);
  advance(3);
  EXPECT_FALSE(WinPopup::isWin) << "the lose presentation ran 2.5 s later";
}

TEST_F(GameTest, RangedAgainstRangedIsDecided) {
  // Projectiles steer 3 units below the target's health bar: that must be the body at every tier.
  for (int tier : {0, 6, 14}) {
    SCOPED_TRACE(tier);
    PrefData::set_current_team(team({{1, tier, 7}}));
    PrefData::set_level_unlock(0);  // one ranged enemy
    startGame();
    ASSERT_EQ(lc().enemies[0]->animalType, animal_type::human);
    startFight();
    EXPECT_TRUE(fightUntilDecided(60));
  }
}

TEST_F(GameTest, FarApartThrowersStillEndTheirBattle) {
  // One ranged unit on each side, at the far ends of the field: a throw flies longer than a throwing
  // cycle of three projectiles, so every throw has to arrive before its projectile is thrown again.
  struct Case { int cell; Vec3 enemyAt; };
  const Case cases[] = {{14, {-2.5f, 0, 10}}, {10, {5, 0, 10}}, {14, {-5, 0, 10}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cell);
    PrefData::set_level_unlock(static_cast<int>(content_->levels.levels.size()) - 1);  // a tier-4 thrower among the enemies
    PrefData::set_current_team(team({{1, 4, c.cell}}));
    startGame();
    Enemy* thrower = nullptr;
    for (Enemy* e : lc().enemies)
      if (!thrower && e->animalType == animal_type::human && e->evolution == evolution::e4) thrower = e;
    ASSERT_NE(thrower, nullptr);
    for (Enemy* e : std::vector<Enemy*>(lc().enemies))
      if (e != thrower) {
        e->curhp = 1;
        e->Dead();
      }
    thrower->transform().setPosition(c.enemyAt);
    ASSERT_GT(Vec3::distance(thrower->transform().position(), lc().allies[0]->transform().position()), 17.0f);
    startFight();
    EXPECT_TRUE(fightUntilDecided(60));
    EXPECT_EQ(lc().winstatus, winstatus::win) << "the tier-5 thrower outlasts the tier-4 one";
  }
}
