#pragma once
// A plain visual stand-in for a model: a shape of `size` (world units, before the object's
// scale) in a colour, with an optional text label, about the object's position and rotation.
// The desktop renderer draws it while enabled; headless runs keep the state only.
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

enum class Shape { Box, Sphere, Capsule, Plane, Quad };

class ShapeRenderer : public Component {
 public:
  Shape shape = Shape::Box;
  Vec3 size = Vec3::one();
  Color color = Color::white();
  std::string label;  // drawn above the shape when not empty
};

}  // namespace engine
