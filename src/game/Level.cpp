/*
 * Puts a level's units and scenery in place: Reload refills a queue of slots and shows one map,
 * then Spawn takes slots from the front of that queue. Reload must come before a level's spawns,
 * since used slots return to the queue only there.
 */
#include "game/Level.h"

#include "game/LevelModel.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "foundation/ObjectPool.h"

void Level::Awake() {
  for (engine::Transform* s : slots)
    if (s && s->childCount() > 0) s->getChild(0)->gameObject()->setActive(false);
}

void Level::Reload(int map_index) {
  queues.assign(slots.begin(), slots.end());
  for (engine::GameObject* m : maps) m->setActive(false);
  if (maps.empty()) return;
  // With 4 maps, index 2 gives 2, while 9 and -1 both give 3, the last.
  size_t idx = map_index >= 0 && static_cast<size_t>(map_index) < maps.size() ? static_cast<size_t>(map_index) : maps.size() - 1;
  maps[idx]->setActive(true);
}

engine::GameObject* Level::Spawn(const std::shared_ptr<Pool>& pool) {
  engine::GameObject* clone = ObjectPool::instance->Get(pool);
  if (!clone) return nullptr;
  clone->setActive(true);
  // The clone is already active and stays where it was, so the caller still gets a unit.
  if (queues.empty()) {
    // The content loader refuses levels with more enemies than slots; never index past the end.
    engine::Log::error("Level.Spawn: no free spawn slot for " + clone->name());
    return clone;
  }
  engine::Transform* slot = queues.front();
  queues.pop_front();
  clone->transform().setPosition(slot->position());
  return clone;
}

void Level::OnClickGift() {
  if (model) model->events.publish(level_events::GiftWanted{});
}

int Level::shownMap() const {
  for (size_t i = 0; i < maps.size(); ++i)
    if (maps[i]->activeSelf()) return static_cast<int>(i);
  return -1;
}
