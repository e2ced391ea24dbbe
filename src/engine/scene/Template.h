#pragma once
// Templates (prefabs): named builders that make a fresh object tree. Instantiating runs the builder
// inside a build scope, so the builder wires fields before any Awake runs. A template's identity
// (its address) is what pools compare. Resources keeps templates by path ("Popup/WinPopup").
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace engine {

class GameObject;
class Transform;

struct Template {
  std::string name;
  std::function<GameObject*()> build;  // makes the root (and its children) and returns the root
};
using TemplatePtr = std::shared_ptr<const Template>;

TemplatePtr makeTemplate(std::string name, std::function<GameObject*()> build);

// Makes a clone named "<template name>(Clone)" under parent (world values not kept).
GameObject* instantiate(const TemplatePtr& tpl, Transform* parent = nullptr);

class Resources {
 public:
  static void add(const std::string& path, TemplatePtr tpl);
  // nullptr when nothing is registered at the path.
  static TemplatePtr load(const std::string& path);
  static void clear();
};

}  // namespace engine
