#pragma once
// Scenes registered by build index. Loading a scene destroys every object that does not survive
// scene loads and runs the scene's builder; the load happens at the start of the next frame.
// A background load reports progress up to 0.9 and holds there until activation is allowed.
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace engine {

class AsyncOperation {
 public:
  float progress = 0;              // 0..0.9 while loading, 1 when done
  bool allowSceneActivation = true;
  bool isDone = false;

 private:
  friend class SceneManager;
  int buildIndex = -1;
};

class SceneManager {
 public:
  using Builder = std::function<void()>;

  void registerScene(int buildIndex, std::string name, Builder builder);
  int sceneCountInBuildSettings() const { return static_cast<int>(scenes_.size()); }

  // Loads at the start of the next frame. An unknown index logs an error and changes nothing.
  void loadScene(int buildIndex);
  std::shared_ptr<AsyncOperation> loadSceneAsync(int buildIndex);

  int activeSceneIndex() const { return active_; }
  std::string activeSceneName() const;

  // Frame-loop pass: applies a pending load and advances background loads.
  void update();
  // Loads now (start-up, tests). Not while the frame loop walks the objects.
  void loadNow(int buildIndex);

 private:
  struct Entry {
    std::string name;
    Builder builder;
  };
  std::map<int, Entry> scenes_;
  int active_ = -1;
  int pending_ = -1;
  std::shared_ptr<AsyncOperation> async_;
  int asyncFrames_ = 0;
};

}  // namespace engine
