/*
 * Stores the points of a line and checks indices on access. A bad index goes through warnIndex,
 * which names the owning object, and the call then leaves the points as they were.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace engine {
namespace {
void warnIndex(const LineRenderer& l, int index) {
  // A renderer not attached to an object is reported as "?".
  std::string owner = l.gameObject() ? l.gameObject()->name() : std::string("?");
  Log::warning("LineRenderer on '" + owner + "': no point " + std::to_string(index) + " of " +
               std::to_string(l.positionCount()));
}
}  // namespace

// The sign is tested before the cast, since a negative count would become a huge size_t.
void LineRenderer::setPositionCount(int count) { positions_.resize(count > 0 ? static_cast<size_t>(count) : 0); }

void LineRenderer::setPosition(int index, Vec3 point) {
  if (index < 0 || index >= positionCount()) {
    warnIndex(*this, index);
    return;
  }
  positions_[static_cast<size_t>(index)] = point;
}

Vec3 LineRenderer::getPosition(int index) const {
  if (index < 0 || index >= positionCount()) {
    warnIndex(*this, index);
    return {};
  }
  return positions_[static_cast<size_t>(index)];
}

}  // namespace engine
