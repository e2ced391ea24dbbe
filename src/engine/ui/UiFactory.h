#pragma once
// Builders for UI objects: on the "UI" layer, with a rect transform, under a parent.
#include <string>

#include "engine/core/Math.h"

namespace engine {

class GameObject;
class Transform;
class RectTransform;

GameObject* createUiObject(const std::string& name, Transform* parent, Vec2 anchoredPosition = {}, Vec2 size = {100, 100});
// A canvas root with a scaler at the given reference resolution.
GameObject* createCanvas(const std::string& name, Vec2 referenceResolution = {1080, 1920}, int sortingOrder = 0);

}  // namespace engine
