#pragma once
// Small builders of the scene's UI widgets, shared by the scene files.
#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/ui/Graphic.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace scenes {

engine::GameObject* worldChild(const std::string& name, engine::Transform* parent, engine::Vec3 pos);
engine::Text* label(const std::string& name, engine::Transform* parent, engine::Vec2 pos, engine::Vec2 size,
                    const std::string& text, int fontSize = 40);
engine::GameObject* button(const std::string& name, engine::Transform* parent, engine::Vec2 pos, engine::Vec2 size,
                           engine::Color color);
engine::GameObject* badge(const std::string& name, engine::Transform* parent, engine::Vec2 pos, const std::string& text,
                          engine::Color color);
void onClick(engine::GameObject* button, std::function<void()> fn);
// A full-screen popup object with a dimmed backdrop and its animated panel "main".
engine::GameObject* popupRoot(const std::string& name, engine::Transform* ui, engine::Color panel);

}  // namespace scenes
