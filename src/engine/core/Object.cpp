/*
 * Numbers objects from 1 and marks their life token dead on destruction.
 */
#include "engine/core/Object.h"

#include <atomic>

namespace engine {

static std::atomic<int32_t> g_nextId{1};

Object::Object() : life_(std::make_shared<LifeToken>()), id_(g_nextId.fetch_add(1)) {}

Object::~Object() {
  // Refs share the token, so they can still read this flag once the object is gone.
  life_->alive = false;
  freed_.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace engine
