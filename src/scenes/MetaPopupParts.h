#pragma once
// The pieces the meta-game popup builders share (MetaPopupsScene.cpp and its neighbours).
#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/text/Texts.h"
#include "foundation/Popup.h"
#include "scenes/SceneWidgets.h"

struct GameContent;
class UIController;
struct DailyRewardItem;

namespace scenes::meta_ui {

inline const engine::Color kAnimalColor{0.95f, 0.6f, 0.25f};
inline const engine::Color kHumanColor{0.35f, 0.6f, 0.95f};
inline const engine::Color kGreen{0.3f, 0.75f, 0.35f};
inline const engine::Color kOrange{0.95f, 0.6f, 0.2f};
inline const engine::Color kGrey{0.6f, 0.6f, 0.6f};
inline const engine::Color kGold{1.0f, 0.82f, 0.15f};
inline const engine::Color kDark{0.15f, 0.15f, 0.2f};

// A hidden popup object with its dimmed backdrop, panel "main", a title and a close button
// "btn_close" in the panel's top-right corner. The object is inactive before the component is
// added, so the component's creation hook runs at its first opening, after the layout is built.
template <class P>
P* shell(const std::string& name, engine::Transform* ui, engine::Color panel, const std::string& title) {
  engine::GameObject* root = popupRoot(name, ui, panel);
  root->setActive(false);
  auto* p = root->addComponent<P>();
  p->main = root->transform().find("main");
  label("title", p->main, {0, 480}, {700, 100}, title, 60)->color = engine::Color::black();
  engine::GameObject* close = button("btn_close", p->main, {390, 490}, {100, 100}, engine::Color{0.85f, 0.3f, 0.3f});
  label("text", &close->transform(), {}, {100, 100}, engine::tr("common.close"), 52);
  onClick(close, [p] { p->Hide(); });
  return p;
}

// A button with a caption "text" and a click action.
engine::GameObject* captioned(const std::string& name, engine::Transform* parent, engine::Vec2 pos, engine::Vec2 size,
                              engine::Color color, const std::string& caption, std::function<void()> fn, int fontSize = 44);
// A plain coloured picture that does not take the pointer.
engine::Image* picture(const std::string& name, engine::Transform* parent, engine::Vec2 pos, engine::Vec2 size,
                       engine::Color color, const std::string& sprite = "");
// A small tile per unit of the list: the kind's colour and the tier number.
void unitTiles(engine::Transform* parent, const DailyRewardItem& units, engine::Vec2 first, float step, float size);

void buildRewardPopups(engine::Transform* ui, UIController* uic, const GameContent& content);
void buildOfferPopups(engine::Transform* ui, UIController* uic, const GameContent& content);
void buildUnitPopups(engine::Transform* ui, UIController* uic, const GameContent& content);

}  // namespace scenes::meta_ui
