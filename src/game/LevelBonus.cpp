/*
 * Runs a bonus layout in which the player links units by holding them one after another. Awake
 * records the starting places and enemy stats once, and OnEnable starts SetUp to restore them, so
 * the layout can be replayed. Update adds the unit in Ally::current to the line until the line is
 * as long as the layout's list. Merge then sends the units to the centre and starts Fuse, which
 * takes the resulting animal from a pool.
 */
#include "game/LevelBonus.h"

#include <algorithm>

#include "engine/render/LineRenderer.h"
#include "engine/scene/GameObject.h"
#include "foundation/ObjectPool.h"
#include "game/AnimalLevelData.h"
#include "game/LevelControl.h"
#include "units/Ally.h"
#include "units/Enemy.h"

using namespace engine;

LevelBonus* LevelBonus::instance = nullptr;

// Counts map to tiers in uneven steps: 2 to 4 units give tier 5, 5 give 6, 6 or 7 give 7, and 12
// or more give the top tier, 10.
int LevelBonus::fusedTier(int n) {
  if (n <= 1) return 4;
  if (n <= 4) return 5;
  if (n == 5) return 6;
  if (n <= 7) return 7;
  if (n <= 9) return 8;
  if (n <= 11) return 9;
  return 10;
}

void LevelBonus::Awake() {
  renderer = gameObject()->getComponent<LineRenderer>();
  for (int i = 0; i < transform().childCount(); ++i) {
    Transform* c = transform().getChild(i);
    // Only children with an Ally add an entry, so init_poses[k] belongs to the k-th ally child,
    // not to child k. SetUp counts the same way.
    if (c->gameObject()->getComponent<Ally>()) init_poses.push_back(c->position());
    if (c->gameObject()->name().find("hand") != std::string::npos) hand = c;
    if (Enemy* e = c->gameObject()->getComponent<Enemy>())
      enemy_starts_.push_back({e, c->position(), UnitStats{e->hp, e->damage, e->attack_dur, e->move_speed}});
  }
}

void LevelBonus::OnEnable() {
  Ally::current = nullptr;
  line_allies.clear();
  instance = this;
  merged = false;
  // The level clear before this activation already gave an earlier fused unit back to its pool.
  ally_merged = nullptr;
  if (renderer) renderer->setPositionCount(0);
  startRoutine(SetUp());
  if (hand && !init_poses.empty()) {
    hand->gameObject()->setActive(true);
    std::vector<Vec3> path;
    for (const Vec3& p : init_poses) path.push_back(p + Vec3{0, 1, -1});
    hand->setPosition(path.front());
    handTween_.kill();
    handTween_ = tween::path(*hand, path, 3.0).ease(Ease::Linear).loops(-1, LoopType::Yoyo).link(hand->gameObject());
  }
}

Routine LevelBonus::SetUp() {
  auto controllerReady = [] { return LevelControl::instance != nullptr; };
  // The layout may be enabled before the controller has started. Its model is needed below, so
  // this waits until LevelControl::StartUp sets the instance.
  co_await until(controllerReady);
  allies.clear();
  size_t k = 0;
  for (int i = 0; i < transform().childCount(); ++i) {
    GameObject* c = transform().getChild(i)->gameObject();
    if (Ally* a = c->getComponent<Ally>()) {
      a->model = &LevelControl::instance->model();
      allies.push_back(a);
      c->setActive(true);
      // Undoes the flight to the centre from an earlier play.
      if (k < init_poses.size()) c->transform().setPosition(init_poses[k]);
      ++k;
    }
  }
  for (const EnemyStart& s : enemy_starts_) {
    s.enemy->gameObject()->setActive(true);
    s.enemy->transform().setPosition(s.position);
    s.enemy->model = LevelControl::instance ? &LevelControl::instance->model() : nullptr;
    s.enemy->SetData(s.stats);  // registers it with the controller, with the layout's own stats
  }
}

void LevelBonus::OnDisable() {
  if (instance == this) instance = nullptr;
  Ally::current = nullptr;
  handTween_.kill();
}

void LevelBonus::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void LevelBonus::Update() {
  Ally* held = Ally::current;
  if (merged || !held || std::find(line_allies.begin(), line_allies.end(), held) != line_allies.end()) return;
  if (std::find(allies.begin(), allies.end(), held) == allies.end()) return;  // not a unit of this layout
  // The old count is the index of the new point: with two units linked, the line grows to 3 points
  // and point 2 is set.
  const int n = static_cast<int>(line_allies.size());
  if (renderer) {
    renderer->setPositionCount(n + 1);
    renderer->setPosition(n, held->transform().position() + Vec3{0, 1, 0});
  }
  line_allies.push_back(held);
  if (line_allies.size() == allies.size()) Merge();
}

void LevelBonus::Merge() {
  merged = true;
  if (renderer) renderer->setPositionCount(0);
  handTween_.kill();
  if (hand) hand->gameObject()->setActive(false);
  const Vec3 centre = transform().position();
  for (Ally* a : allies) {
    if (std::find(line_allies.begin(), line_allies.end(), a) == line_allies.end()) {
      a->gameObject()->setActive(false);
      continue;
    }
    // The unit may be gone when the two-second flight ends, so the callback holds a Ref and checks
    // it.
    Ref<GameObject> unit(a->gameObject());
    tween::move(a->transform(), centre, 2.0).link(a->gameObject()).onComplete([unit] {
      if (GameObject* g = unit.get()) g->setActive(false);
    });
  }
  if (LevelControl::instance) LevelControl::instance->model().ForgetLivingAllies();
  startRoutine(Fuse(fusedTier(static_cast<int>(line_allies.size()))));
}

Routine LevelBonus::Fuse(int tier) {
  co_await wait_unscaled(1.0);
  LevelControl* lc = LevelControl::instance;
  // Tiers count from 1 and pools from 0: tier 5 needs at least five pools and uses index 4. The
  // evolution passed to getData is shifted the same way.
  if (!lc || !ObjectPool::instance || static_cast<size_t>(tier) > lc->ally_animals_pool.size() || !lc->animal_level_data) co_return;
  GameObject* clone = ObjectPool::instance->Get(lc->ally_animals_pool[static_cast<size_t>(tier - 1)]);
  if (!clone) co_return;
  ally_merged = clone;
  clone->setActive(true);
  clone->transform().setPosition(transform().position());
  clone->transform().setRotation(Quat::identity());
  if (Ally* a = clone->getComponent<Ally>()) {
    a->model = &lc->model();
    a->SetData(lc->animal_level_data->getData(::animal_type::animal, static_cast<::evolution>(tier - 1)), false, false);
  }
}
