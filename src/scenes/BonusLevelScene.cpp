/*
 * Builds the bonus levels and the popup that offers them. A fixed table lists each layout's units
 * and enemies, with positions computed by two small helpers; the builder turns every entry into an
 * object tree of template instances under one root. Layout roots and the popup are handed back
 * inactive, so nothing shows until a caller activates them.
 */
#include "scenes/BonusLevelScene.h"

#include <cmath>
#include <string>

#include "engine/render/LineRenderer.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiFactory.h"
#include "engine/text/Texts.h"
#include "game/LevelBonus.h"
#include "meta/BonusLevelPopup.h"
#include "scenes/SceneWidgets.h"
#include "scenes/UnitTemplates.h"
#include "units/Ally.h"
#include "units/Enemy.h"

using namespace engine;

namespace scenes {
namespace {

// One figure of a layout, positioned relative to the layout's root.
struct Placed {
  ::animal_type kind;
  int tier;  // 0-based
  Vec3 local;
};

struct Layout {
  const char* name;
  std::vector<Placed> units;
  std::vector<Placed> enemies;
};

// Units stand in an arc in front of the grid; enemies across the field. The layout's own position
// is where the fused unit appears.
std::vector<Placed> arc(int n, const std::vector<std::pair<::animal_type, int>>& kinds) {
  std::vector<Placed> out;
  for (int i = 0; i < n; ++i) {
    // Spreads the angle evenly from 0 to pi; a single unit takes the middle, which also avoids
    // dividing by zero. With n = 5, the first stands at x -4, z -0.6, the third at x 0, z -1.8 and
    // the last at x 4, z -0.6.
    float a = (n == 1 ? 0.5f : static_cast<float>(i) / static_cast<float>(n - 1)) * 3.14159265f;
    // Kinds repeat in turn: five units from two kinds come out as first, second, first, second,
    // first. The list must not be empty, since its size is the divisor.
    auto [kind, tier] = kinds[static_cast<size_t>(i) % kinds.size()];
    out.push_back({kind, tier, {-4.0f * std::cos(a), 0, -1.2f * std::sin(a) - 0.6f}});
  }
  return out;
}

std::vector<Placed> row(const std::vector<std::pair<::animal_type, int>>& kinds, float z) {
  std::vector<Placed> out;
  // Figures stand 2 apart, centred on x = 0: three give -2, 0, 2 and four give -3, -1, 1, 3.
  const float n = static_cast<float>(kinds.size());
  for (size_t i = 0; i < kinds.size(); ++i)
    out.push_back({kinds[i].first, kinds[i].second, {-2.0f * (n - 1) / 2 + 2.0f * static_cast<float>(i), 0, z}});
  return out;
}

const std::vector<Layout>& layouts() {
  using K = ::animal_type;
  // Built on the first call and kept. Each name becomes the name of the layout's root object, and
  // the numbers beside the kinds are 0-based tiers.
  static const std::vector<Layout> all{
      {"bonus_five", arc(5, {{K::animal, 0}, {K::human, 0}}), row({{K::animal, 3}, {K::human, 3}, {K::animal, 3}}, 12)},
      {"bonus_six", arc(6, {{K::animal, 1}, {K::animal, 0}, {K::human, 1}}),
       row({{K::human, 4}, {K::animal, 4}, {K::animal, 4}, {K::human, 4}}, 12)},
      {"bonus_eight", arc(8, {{K::human, 0}, {K::animal, 0}}),
       row({{K::animal, 5}, {K::human, 5}, {K::animal, 5}, {K::human, 5}, {K::animal, 5}}, 12)},
  };
  return all;
}

// Any kind other than human gets the animal templates.
const UnitTemplateData& dataOf(const GameContent& c, ::animal_type kind) {
  return kind == ::animal_type::human ? c.templates.human : c.templates.animal;
}

}  // namespace

// Returns one root per layout, in table order.
std::vector<GameObject*> buildBonusLayouts(const GameContent& content) {
  std::vector<GameObject*> out;
  for (const Layout& l : layouts()) {
    // The root has no parent and stands at z -4, so enemies placed at local z 12 stand at 8 in the
    // world.
    GameObject* root = worldChild(l.name, nullptr, {0, 0, -4});
    auto* line = root->addComponent<LineRenderer>();
    line->width = 0.15f;
    line->color = Color{1.0f, 0.85f, 0.2f, 1};
    for (const Placed& p : l.units) {
      GameObject* u = instantiate(makeAllyTemplate(dataOf(content, p.kind), p.kind, p.tier), &root->transform());
      u->transform().setLocalPosition(p.local);
    }
    for (const Placed& p : l.enemies) {
      GameObject* e = instantiate(makeEnemyTemplate(dataOf(content, p.kind), p.kind, p.tier), &root->transform());
      e->transform().setLocalPosition(p.local);
      // The layout's enemies carry their template's stats: the table row of their tier.
      if (auto* enemy = e->getComponent<Enemy>()) {
        // The tier is cast straight to the enum, so the table's 0-based tiers must keep matching
        // the enum's values.
        UnitStats s = content.units.getData(p.kind, static_cast<::evolution>(p.tier));
        enemy->hp = s.hp;
        enemy->damage = s.damage;
        enemy->attack_dur = s.attack_dur;
        enemy->move_speed = s.move_speed;
      }
    }
    GameObject* hand = worldChild("hand", &root->transform(), {});
    auto* pointer = hand->addComponent<ShapeRenderer>();
    pointer->shape = Shape::Sphere;
    pointer->size = {0.5f, 0.5f, 0.5f};
    pointer->color = Color{1, 1, 1, 0.9f};
    root->addComponent<LevelBonus>();
    // Switched off only once the whole tree is built; the children are hidden along with it.
    root->setActive(false);
    out.push_back(root);
  }
  return out;
}

BonusLevelPopup* buildBonusLevelPopup(Transform* ui) {
  GameObject* root = popupRoot("BonusLevelPopup", ui, Color{1.0f, 0.9f, 0.55f});
  auto* p = root->addComponent<BonusLevelPopup>();
  // Assigned before the widgets below, which are all parented to it; popupRoot has to provide a
  // child of this name.
  p->main = root->transform().find("main");
  label("title", p->main, {0, 400}, {860, 120}, "BILLIONAIRE LEVEL", 72)->color = Color::black();
  label("txt_info", p->main, {0, 200}, {800, 200}, engine::tr("bonus.info"), 44)->color = Color::black();
  p->btn_go_free = button("btn_go_free", p->main, {0, -150}, {480, 150}, Color{0.3f, 0.75f, 0.35f});
  label("text", &p->btn_go_free->transform(), {}, {460, 120}, engine::tr("bonus.go_free"), 52);
  // The handler holds a plain pointer to the popup, whose object is an ancestor of the button.
  onClick(p->btn_go_free, [p] { p->GoBonusLevelFree(); });
  // Same place and size as the free button, so with both active one would cover the other.
  p->btn_go_by_video = button("btn_go_by_video", p->main, {0, -150}, {480, 150}, Color{0.95f, 0.6f, 0.15f});
  auto* icon = createUiObject("icon", &p->btn_go_by_video->transform(), {-180, 0}, {70, 70})->addComponent<Image>();
  icon->sprite = "video";
  // Lets a tap on the icon reach the button beneath it.
  icon->raycastTarget = false;
  // Shifted right and narrower than the free button's label, to make room for the icon.
  label("text", &p->btn_go_by_video->transform(), {30, 0}, {380, 120}, engine::tr("bonus.go_video"), 52);
  onClick(p->btn_go_by_video, [p] { p->GoBonusLevelByVideo(); });
  GameObject* close = button("btn_close", p->main, {0, -400}, {320, 130}, Color{0.6f, 0.6f, 0.6f});
  label("text", &close->transform(), {}, {300, 100}, engine::tr("common.no_thanks"), 48);
  onClick(close, [p] { p->Hide(); });
  root->setActive(false);
  return p;
}

}  // namespace scenes
