#pragma once
// Builds the meta-game popups of the home screen and hands them to the HUD controller.

namespace engine {
class Transform;
}
class UIController;
struct GameContent;

namespace scenes {
void buildMetaPopups(engine::Transform* ui, UIController* uic, const GameContent& content);
}
