/*
 * Builds object trees from stored functions and keeps templates in one map by path. Loads of a
 * path share one template, hence one address, until the path is added again or cleared.
 */
#include "engine/scene/Template.h"

#include <mutex>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace engine {

TemplatePtr makeTemplate(std::string name, std::function<GameObject*()> build) {
  return std::make_shared<Template>(Template{std::move(name), std::move(build)});
}

GameObject* instantiate(const TemplatePtr& tpl, Transform* parent) {
  if (!tpl || !tpl->build) {
    Log::error("instantiate: no template");
    return nullptr;
  }
  // Lasts until return, so the rename and the move under parent also come before any Awake.
  Engine::BuildScope scope;
  GameObject* root = tpl->build();
  if (!root) return nullptr;
  root->setName(tpl->name + "(Clone)");
  // False keeps the local values the builder set, which now count from parent.
  if (parent) root->transform().setParent(parent, false);
  return root;
}

namespace {
std::map<std::string, TemplatePtr>& registry() {
  static std::map<std::string, TemplatePtr> r;
  return r;
}
}  // namespace

void Resources::add(const std::string& path, TemplatePtr tpl) { registry()[path] = std::move(tpl); }

TemplatePtr Resources::load(const std::string& path) {
  auto it = registry().find(path);
  return it == registry().end() ? nullptr : it->second;
}

void Resources::clear() { registry().clear(); }

}  // namespace engine
