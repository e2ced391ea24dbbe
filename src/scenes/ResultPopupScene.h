#pragma once
// Builds the result popup of a battle (win and lose views, the multiplier bar, the next buttons).
namespace engine {
class Transform;
}
class WinPopup;

namespace scenes {
WinPopup* buildResultPopup(engine::Transform* ui);
}
