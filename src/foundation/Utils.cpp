/*
 * Shortens amounts for display and tests whether the pointer is over UI. Text and rounding both
 * take their unit from unitOf, so GetNumberAround yields the value its text stands for.
 */
#include "foundation/Utils.h"

#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/ui/EventSystem.h"

namespace {

constexpr int64_t kThousand = 1'000;
constexpr int64_t kMillion = 1'000'000;
constexpr int64_t kBillion = 1'000'000'000;
constexpr int64_t kShownInFull = 1'000'000'000'000'000;  // 10^15 and above are written out again

// The unit a value is shown in: 1 for values written in full.
int64_t unitOf(int64_t x) {
  // Negatives land here too; no branch returns 0, so callers can divide by the unit.
  if (x < 5000 || x >= kShownInFull) return 1;
  if (x < kMillion) return kThousand;
  if (x < kBillion) return kMillion;
  return kBillion;
}

}  // namespace

// Widening selects the 64-bit overload; passing input itself would call this function again
// without end.
std::string Utils::GetNumberAroundString(int32_t input) { return GetNumberAroundString(int64_t{input}); }

std::string Utils::GetNumberAroundString(int64_t input) {
  switch (unitOf(input)) {
    case kThousand: return std::to_string(input / kThousand) + "K";
    case kMillion: return std::to_string(input / kMillion) + "M";
    case kBillion: return std::to_string(input / kBillion) + "B";
    default: return std::to_string(input);
  }
}

int64_t Utils::GetNumberAround(int64_t input) {
  const int64_t unit = unitOf(input);
  // Integer division drops the remainder: 1 234 567 has the unit 10^6, gives 1 and comes back as 1
  // 000 000.
  return input / unit * unit;
}

int32_t Utils::UILayer = -1;

bool Utils::IsPointerOverUIElement() {
  if (UILayer == -1) UILayer = engine::Layers::nameToLayer("UI");
  // Every hit is examined until one matches, so a UI-layer element counts even when it is not the
  // first.
  for (engine::GameObject* hit : engine::Engine::instance().eventSystem().raycastAllAtPointer())
    if (hit->layer() == UILayer) return true;
  return false;
}
