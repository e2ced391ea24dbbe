/*
 * Stores scene builders by index and swaps scenes from update, so a request made in mid-frame only
 * records an index or an operation. A background load counts frames, then waits for activation.
 * Both kinds end in loadNow, which clears the old objects before it runs the builder.
 */
#include "engine/scene/SceneManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

// A background load takes this many frames to reach 0.9.
static constexpr int kAsyncLoadFrames = 6;

void SceneManager::registerScene(int buildIndex, std::string name, Builder builder) {
  scenes_[buildIndex] = Entry{std::move(name), std::move(builder)};
}

void SceneManager::loadScene(int buildIndex) {
  if (!scenes_.count(buildIndex)) {
    Log::error("Scene with build index " + std::to_string(buildIndex) + " is not registered");
    return;
  }
  pending_ = buildIndex;
}

std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(int buildIndex) {
  auto op = std::make_shared<AsyncOperation>();
  op->buildIndex = buildIndex;
  if (!scenes_.count(buildIndex)) {
    Log::error("Scene with build index " + std::to_string(buildIndex) + " is not registered");
    op->isDone = true;
    return op;
  }
  async_ = op;
  asyncFrames_ = 0;
  return op;
}

std::string SceneManager::activeSceneName() const {
  auto it = scenes_.find(active_);
  return it == scenes_.end() ? std::string{} : it->second.name;
}

void SceneManager::update() {
  if (async_) {
    // Six updates add 0.15 each; activation is looked at from the seventh on, even when it was
    // allowed all along.
    if (asyncFrames_ < kAsyncLoadFrames) {
      ++asyncFrames_;
      // Exactly 0.9 at the end: loaders compare progress >= 0.9 to know the load is ready.
      async_->progress = asyncFrames_ == kAsyncLoadFrames ? 0.9f : 0.9f * static_cast<float>(asyncFrames_) / kAsyncLoadFrames;
    } else if (async_->allowSceneActivation) {
      // Taken out of async_ before the builder runs, so a background load started by the builder
      // is kept.
      auto op = std::move(async_);
      async_.reset();
      loadNow(op->buildIndex);
      op->progress = 1;
      op->isDone = true;
      return;
    }
  }
  if (pending_ >= 0) {
    int idx = pending_;
    // Cleared first, so a loadScene call made by the builder stays pending for the next update.
    pending_ = -1;
    loadNow(idx);
  }
}

void SceneManager::loadNow(int buildIndex) {
  auto it = scenes_.find(buildIndex);
  if (it == scenes_.end()) return;
  Engine& e = Engine::instance();
  e.destroyAllExceptSurvivors();
  active_ = buildIndex;
  Engine::BuildScope scope;
  it->second.builder();
}

}  // namespace engine
