#pragma once
// Visible UI elements. In headless runs they only keep state; the desktop front end draws them.
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class Graphic : public Component {
 public:
  Color color = Color::white();
  bool raycastTarget = true;
};

class Image : public Graphic {
 public:
  enum class Type { Simple, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  std::string sprite;  // name of the picture; the renderer maps names to shapes and colours
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  float fillAmount = 1.0f;  // 0..1, used when type is Filled
};

class Text : public Graphic {
 public:
  enum class Align { Left, Center, Right };
  std::string text;
  int fontSize = 36;
  Align alignment = Align::Center;
  bool bold = false;
  Text() { raycastTarget = false; }
};

}  // namespace engine
