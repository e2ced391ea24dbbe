#pragma once
// The grid the team stands on: follows the pointer while a unit is held, highlights the cell under
// it (one vibration per cell change) and carries out the drop: move to an empty cell, merge with an
// equal unit (up to e9 + e9 = e10), or snap back.
#include <array>
#include <optional>
#include <vector>

#include "engine/core/Math.h"

#include "engine/scene/Component.h"

namespace engine {
class Camera;
class ShapeRenderer;
}  // namespace engine
class Ally;

class LevelModel;
class DeletePopup;

class GridSelection : public engine::Component {
 public:
  // Handed by the game scene: the level the grid reports moves and merges to, and the HUD's delete
  // zone with its confirmation popup.
  LevelModel* model = nullptr;
  engine::GameObject* btn_delete = nullptr;
  DeletePopup* deletePopup = nullptr;
  engine::Camera* cam = nullptr;
  int grid_layer = 0;    // mask of the layer "grid"
  int ground_layer = 0;  // every layer except "ally" and "enemy"
  engine::GameObject* grid_obj = nullptr;
  engine::GameObject* reward = nullptr;
  std::vector<engine::ShapeRenderer*> grid_sprites;  // one highlight per cell, in cell order
  std::vector<engine::Transform*> grids;
  static engine::Transform* current_grid;

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnDestroy() override;

  // What a release of the held unit over cell i would do.
  enum class DropKind { none, move, merge };
  DropKind dropKindAt(int i) const;
  // The highlight of a cell the held unit would move to, and of one holding its mergeable twin.
  static constexpr engine::Color kMoveColor{1.0f, 0.95f, 0.4f, 0.8f};
  static constexpr engine::Color kMergeColor{0.3f, 1.0f, 0.45f, 0.9f};

  void UnSelectGrid();
  void SetAllyToGrid(Ally* ally, engine::Transform* grid);
  void StartFight();
  void ReloadLevel();
  int indexOf(const engine::Transform* cell) const;
  // True when cell i's highlight is on.
  bool highlighted(int i) const;
  // The four corners of cell i as drawn, in screen pixels (none when it is not in front of the
  // camera): its square's corners on the ground, in the order of its outline.
  std::optional<std::array<engine::Vec2, 4>> screenQuad(int i) const;
  // Puts the HUD's bin beside the grid on screen, clear of every cell (above the back row's right
  // end, or right of the grid when the window is wide enough), inside the screen.
  void placeBin() const;

 private:
  void drop();
};
