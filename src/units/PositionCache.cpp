/*
 * Climbs from a transform to the root and stops with false at the first unit or arrow; a null
 * start gives true.
 */
#include "units/PositionCache.h"

#include "units/Ally.h"
#include "units/ArrowAlly.h"
#include "units/ArrowEnemy.h"
#include "units/Enemy.h"

namespace units {

bool NoMoverAtOrAbove(const engine::Transform* t) {
  for (; t; t = t->parent()) {
    const engine::GameObject* o = t->gameObject();
    if (o->getComponent<Ally>() || o->getComponent<Enemy>() || o->getComponent<ArrowAlly>() || o->getComponent<ArrowEnemy>())
      return false;
  }
  return true;
}

}  // namespace units
