/*
 * Creates popups by type on demand and gives them a simple open and close. Instance loads and
 * instantiates the template, parents the result under one of two UI roots and remembers it for
 * later calls. BasePopup adds the visible part; its Hide deactivates without destroying, so the
 * same object can be shown again.
 */
#pragma once
// Popups made on first use from the template at "Popup/" + T::kTypeName, parented under a UI root.
// T may declare `static constexpr bool kContDestroyOnload = true;` to live under the root that
// survives scene loads.
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "foundation/ButtonEffectLogic.h"
#include "foundation/EventBehaviour.h"
#include "foundation/UIManager.h"

template <class T>
class PopupSingleton : public EventBehaviour {
 public:
  static T* Instance() {
    if (instance) return instance.get();
    bool flag = false;
    if constexpr (requires { T::kContDestroyOnload; }) flag = T::kContDestroyOnload;
    std::string path = std::string("Popup/") + std::string(T::kTypeName);
    engine::TemplatePtr tpl = engine::Resources::load(path);
    if (!tpl) {
      engine::Log::error("Missing popup template " + path);
      return nullptr;
    }
    engine::GameObject* obj = engine::instantiate(tpl);
    T* popup = obj ? obj->getComponent<T>() : nullptr;
    if (!popup) {
      engine::Log::error("Popup template " + path + " has no " + std::string(T::kTypeName));
      return nullptr;
    }
    engine::Component* root = flag ? static_cast<engine::Component*>(UIManagerDontDestroyOnload::Instance())
                                   : static_cast<engine::Component*>(UIManager::Instance());
    if (root) obj->transform().setParent(&root->transform(), false);
    obj->transform().setLocalScale(engine::Vec3::one());
    obj->transform().setLocalPosition(engine::Vec3::zero());
    // Stored only on success, so a failed call is tried again next time.
    instance = popup;
    return popup;
  }

 protected:
  static inline engine::Ref<T> instance;
};

template <class T>
class BasePopup : public PopupSingleton<T> {
 public:
  engine::Transform* main = nullptr;
  ButtonEffectLogic* btnClose = nullptr;

  void Awake() override {
    // Closes on press, not on release. A subclass that overrides Awake must call this one, or the
    // button no longer hides the popup.
    if (btnClose) btnClose->onDown.add([this] { Hide(); });
  }
  // Activates, fills the parent, grows main from 0.67 to 1 over 0.33 s.
  virtual T* Show() {
    this->gameObject()->setActive(true);
    if (auto* rt = this->template getComponent<engine::RectTransform>()) {
      // Puts the corners on their anchors, which fills the parent only if the template's anchors
      // span 0 to 1.
      rt->setOffsetMin({0, 0});
      rt->setOffsetMax({0, 0});
    }
    if (main) {
      main->setLocalScale({0.67f, 0.67f, 0.67f});
      engine::tween::scale(*main, engine::Vec3::one(), 0.33);
    }
    // Valid only when T itself derives from BasePopup of T.
    return static_cast<T*>(this);
  }
  virtual void Hide() { this->gameObject()->setActive(false); }
};

// Show does nothing unless a subclass overrides it.
template <class T>
class BasePopupData {
 public:
  virtual ~BasePopupData() = default;
  virtual void Show() {}
};
