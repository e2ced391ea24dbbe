#pragma once
// The splash scene's loader: after 3 s it loads the game scene in the background and shows the
// progress as a percentage. It survives into the game scene.
#include "engine/routines/Routine.h"
#include "foundation/Singleton.h"

namespace engine {
class Text;
}

enum class SceneEnum { Splash = 0, Home = 1, Ingame = 2 };

class SceneData : public SingletonBehivour<SceneData> {
 public:
  engine::GameObject* content = nullptr;  // the loading panel
  engine::Text* txtLoading = nullptr;

  void Start() override;
  void LoadScene(SceneEnum s);
  engine::Routine IELoadscene(int index);

  // Listens to the LoadScene event: its first argument is the SceneEnum to load.
  const std::vector<EventBinding>& eventTable() const override;

 private:
  engine::Routine StartRoutine();
};
