// The summon screen and the collection: one page of fifteen rows per kind, switched by tabs.
#include <string>

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "engine/text/Texts.h"
#include "meta/DictionaryPopup.h"
#include "meta/SummonPopup.h"
#include "meta/UIController.h"
#include "scenes/GameContent.h"
#include "scenes/MetaPopupParts.h"
#include "scenes/RowStack.h"

using namespace engine;

namespace scenes::meta_ui {
namespace {

// Cards of one kind's tiers, four to a line: a card shows the tier's picture with its badge,
// the name, health and damage, and on the summon page the gem price and the buy mark. Texts are
// at least 36 units (18 px on a 540x960 window) and nothing is drawn over a number.
constexpr int kColumns = 4;
constexpr float kCardW = 240, kCardH = 330, kCardTop = 420, kLineStep = 340, kColumnStep = 250;
constexpr float kPanelW = 1040, kPanelH = 1720;
constexpr int kText = 36;

GameObject* page(const std::string& name, Transform* main) {
  GameObject* o = createUiObject(name, main, {0, 0}, {kPanelW, kPanelH});
  auto* stack = o->addComponent<RowStack>();
  stack->top = kCardTop;
  stack->spacing = kLineStep;
  stack->columns = kColumns;
  stack->columnSpacing = kColumnStep;
  return o;
}

// The tall panel the cards need, with its title, close button and tabs moved to its top.
void tallPanel(Transform* main) {
  main->gameObject()->getComponent<RectTransform>()->sizeDelta = {kPanelW, kPanelH};
  main->find("title")->gameObject()->getComponent<RectTransform>()->anchoredPosition = {0, kPanelH / 2 - 70};
  main->find("btn_close")->gameObject()->getComponent<RectTransform>()->anchoredPosition = {kPanelW / 2 - 70, kPanelH / 2 - 70};
}

// tier counts from 0 and the name from 1: tier 0 of a human gives "human_e1". The result serves as
// the row's name and as the tile's sprite, so both change together.
std::string rowName(bool human, int tier) { return std::string(human ? "human" : "animal") + "_e" + std::to_string(tier + 1); }

constexpr float kTileY = 85, kTile = 140;

// The tier's tile: the tier's picture with its tier number as a badge (without the pictures, a
// disc in the kind's colour with the number on it).
void tile(Transform* card, bool human, int tier) {
  Image* t = picture("icon", card, {0, kTileY}, {kTile, kTile}, human ? kHumanColor : kAnimalColor, rowName(human, tier));
  label("tier", &t->transform(), {}, {kTile, kTile}, std::to_string(tier + 1), kText);
}

// Child 1: {0 caption, 1 damage holder, 2 health holder}, each holder with its text beside its icon.
void stats(Transform* card) {
  GameObject* s = createUiObject("stats", card, {0, -72}, {kCardW, 84});
  label("caption", &s->transform(), {0, 0}, {10, 10}, "", kText);
  auto line = [&](const char* holder, const char* textName, const char* icon, float y, Color color) {
    GameObject* h = createUiObject(holder, &s->transform(), {0, y}, {kCardW, 44});
    label(textName, &h->transform(), {22, 0}, {170, 44}, "", kText)->color = color;
    picture("icon", &h->transform(), {-90, 0}, {40, 40}, Color::white(), icon);
  };
  line("damage", "txt_damage", "swords", -21, Color{0.75f, 0.15f, 0.1f});
  line("health", "txt_hp", "heart", 21, Color{0.1f, 0.5f, 0.15f});
}

void tabs(Transform* main, GameObject*& activeAnimal, GameObject*& activeHuman, std::function<void()> animal,
          std::function<void()> human, std::function<void()> enemy) {
  const float y = kPanelH / 2 - 190;
  captioned("tab_animal", main, {-300, y}, {280, 100}, kAnimalColor, engine::tr("units.tab_animal"), std::move(animal), 44);
  captioned("tab_human", main, {0, y}, {280, 100}, kHumanColor, engine::tr("units.tab_human"), std::move(human), 44);
  captioned("tab_enemy", main, {300, y}, {280, 100}, kGrey, engine::tr("units.tab_enemy"), std::move(enemy), 44);
  activeAnimal = picture("img_active_animal", main, {-300, y - 62}, {280, 12}, kDark)->gameObject();
  activeHuman = picture("img_active_human", main, {0, y - 62}, {280, 12}, kDark)->gameObject();
}

void buildSummon(Transform* ui, UIController* uic, const GameContent& content) {
  auto* p = shell<SummonPopup>("SummonPopup", ui, Color{0.93f, 0.9f, 1.0f}, engine::tr("summon.title"));
  tallPanel(p->main);
  p->animalLevelData = &content.units;
  tabs(p->main, p->img_active_animal, p->img_active_human, [p] { p->ShowAnimal(); }, [p] { p->ShowHuman(); },
       [p] { p->ShowEnemy(); });
  for (int kind = 0; kind < 2; ++kind) {
    const bool human = kind == 1;
    GameObject* pg = page(human ? "human" : "animal", p->main);
    (human ? p->human : p->animal) = pg;
    auto& rows = human ? p->human_items : p->animal_items;
    for (int pos = 0; pos < GameContent::kTiers; ++pos) {
      const int tier = GameContent::kTiers - 1 - pos;  // highest first
      GameObject* card = button(rowName(human, tier), &pg->transform(), {}, {kCardW, kCardH}, Color{1, 1, 1, 0.92f});
      Transform* c = &card->transform();
      tile(c, human, tier);                                                                          // 0
      stats(c);                                                                                      // 1
      label("txt_name", c, {0, -10}, {kCardW - 10, 44}, "", kText)->color = kDark;                   // 2
      picture("gem_icon", c, {-92, -140}, {40, 40}, Color{0.3f, 0.8f, 0.95f}, "");                  // 3
      label("txt_gem", c, {-30, -140}, {90, 44}, "", kText)->color = kDark;                          // 4
      // The whole card buys; the green mark says so.
      Image* buy = picture("buy", c, {62, -140}, {104, 46}, kGreen, "pill");                        // 5
      label("text", &buy->transform(), {}, {104, 46}, engine::tr("summon.buy"), kText);
      // The newest tier's badge sits on the picture's upper corner, clear of every number.
      Image* fresh = picture("summon", c, {68, 140}, {100, 50}, Color{0.95f, 0.25f, 0.25f}, "pill");  // 6
      label("text", &fresh->transform(), {}, {100, 50}, engine::tr("summon.new"), kText);
      rows.push_back(c);
    }
  }
  p->ShowAnimal();
  uic->summonPopup = p;
}

void buildDictionary(Transform* ui, UIController* uic, const GameContent& content) {
  auto* p = shell<DictionaryPopup>("DictionaryPopup", ui, Color{0.9f, 0.97f, 0.92f}, engine::tr("collection.title"));
  tallPanel(p->main);
  p->animalLevelData = &content.units;
  tabs(p->main, p->img_active_animal, p->img_active_human, [p] { p->ShowAnimal(); }, [p] { p->ShowHuman(); },
       [p] { p->ShowEnemy(); });
  for (int kind = 0; kind < 2; ++kind) {
    const bool human = kind == 1;
    GameObject* pg = page(human ? "human" : "animal", p->main);
    (human ? p->human : p->animal) = pg;
    // Each page's rows go into the other kind's list: the collection reads them crossed.
    auto& rows = human ? p->animal_items : p->human_items;
    for (int tier = 0; tier < GameContent::kTiers; ++tier) {
      GameObject* card = createUiObject(rowName(human, tier), &pg->transform(), {}, {kCardW, kCardH});
      card->addComponent<Image>()->color = Color{1, 1, 1, 0.92f};
      Transform* c = &card->transform();
      tile(c, human, tier);  // 0
      stats(c);              // 1: the unlocked part
      // 2: a tier not reached yet: its picture veiled with a lock, a lock where the numbers go.
      GameObject* lock = createUiObject("lock", c, {}, {kCardW, kCardH});
      Image* veil = picture("veil", &lock->transform(), {0, kTileY}, {kTile, kTile}, Color{0.12f, 0.12f, 0.18f, 0.6f});
      picture("lock_icon", &veil->transform(), {}, {kTile * 0.5f, kTile * 0.5f}, Color{0.9f, 0.9f, 0.95f}, "lock");
      Image* plate = picture("plate", &lock->transform(), {0, -72}, {kCardW - 30, 80}, Color{0.6f, 0.6f, 0.6f}, "pill");
      picture("lock_icon", &plate->transform(), {}, {60, 60}, Color::white(), "lock");
      label("txt_name", c, {0, -10}, {kCardW - 10, 44}, "", kText)->color = kDark;  // 3
      rows.push_back(c);
    }
  }
  p->ShowAnimal();
  uic->dictionaryPopup = p;
}

}  // namespace

void buildUnitPopups(Transform* ui, UIController* uic, const GameContent& content) {
  buildSummon(ui, uic, content);
  buildDictionary(ui, uic, content);
}

}  // namespace scenes::meta_ui
