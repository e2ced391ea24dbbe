// The summon screen and the collection: one page of fifteen rows per kind, switched by tabs.
#include <string>

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "meta/DictionaryPopup.h"
#include "meta/SummonPopup.h"
#include "meta/UIController.h"
#include "scenes/GameContent.h"
#include "scenes/MetaPopupParts.h"
#include "scenes/RowStack.h"

using namespace engine;

namespace scenes::meta_ui {
namespace {

// Rows are 52 high, so a step of 58 leaves gaps of 6. The fifteenth row stands at 280 - 14 x 58 =
// -532.
constexpr float kRowTop = 280, kRowStep = 58;

// The stack gets the same top and step that the builders use to place their rows, so both describe
// one layout; change the constants, not one of the places.
GameObject* page(const std::string& name, Transform* main) {
  GameObject* o = createUiObject(name, main, {0, 0}, {880, 900});
  auto* stack = o->addComponent<RowStack>();
  stack->top = kRowTop;
  stack->spacing = kRowStep;
  return o;
}

// tier counts from 0 and the name from 1: tier 0 of a human gives "human_e1". The result serves as
// the row's name and as the tile's sprite, so both change together.
std::string rowName(bool human, int tier) { return std::string(human ? "human" : "animal") + "_e" + std::to_string(tier + 1); }

constexpr float kTileX = -390, kTile = 56;

// The tier's tile: the tier's picture with its tier number as a badge (without the pictures, a
// disc in the kind's colour with the number on it).
void tile(Transform* row, bool human, int tier) {
  Image* t = picture("icon", row, {kTileX, 0}, {kTile, kTile}, human ? kHumanColor : kAnimalColor, rowName(human, tier));
  label("tier", &t->transform(), {}, {kTile, kTile}, std::to_string(tier + 1), 28);
}

// Over a tier not reached yet, shown with the lock `lock` (centred at x): its tile dimmed, with a
// lock on it.
void lockedTile(Transform* lock, float x) {
  // The veil is a child of the lock, so its position counts from the lock's centre. Subtracting x
  // brings it back to the row's tile: with x = -180 it is -390 + 180 = -210 from the lock, which
  // is -390 in the row.
  Image* veil = picture("veil", lock, {kTileX - x, 0}, {kTile, kTile}, Color{0.12f, 0.12f, 0.18f, 0.6f});
  picture("lock_icon", &veil->transform(), {0, 0}, {kTile * 0.6f, kTile * 0.6f}, Color{0.9f, 0.9f, 0.95f}, "lock");
}

// Child 1: {0 caption, 1 damage holder, 2 health holder}, each holder with its text.
void stats(Transform* row, float x) {
  // The child order is what the comment above promises, and it differs from the order on screen:
  // health stands left of damage although it is created last.
  GameObject* s = createUiObject("stats", row, {x, 0}, {300, 54});
  label("caption", &s->transform(), {-130, 0}, {40, 54}, "", 24);
  GameObject* dmg = createUiObject("damage", &s->transform(), {60, 0}, {140, 54});
  label("txt_damage", &dmg->transform(), {}, {140, 54}, "", 30)->color = Color{0.75f, 0.15f, 0.1f};
  GameObject* hp = createUiObject("health", &s->transform(), {-60, 0}, {140, 54});
  label("txt_hp", &hp->transform(), {}, {140, 54}, "", 30)->color = Color{0.1f, 0.5f, 0.15f};
}

// The two references are the popup's own fields; the underlines made here are written straight
// into them. The third tab gets no underline.
void tabs(Transform* main, GameObject*& activeAnimal, GameObject*& activeHuman, std::function<void()> animal,
          std::function<void()> human, std::function<void()> enemy) {
  captioned("tab_animal", main, {-280, 380}, {250, 90}, kAnimalColor, "动物", std::move(animal), 40);
  captioned("tab_human", main, {0, 380}, {250, 90}, kHumanColor, "射手", std::move(human), 40);
  captioned("tab_enemy", main, {280, 380}, {250, 90}, kGrey, "敌人", std::move(enemy), 40);
  // The tabs reach down to 380 - 45 = 335, and a bar 12 high centred at 328 ends at 334, so it
  // lies right beneath its tab.
  activeAnimal = picture("img_active_animal", main, {-280, 328}, {250, 12}, kDark)->gameObject();
  activeHuman = picture("img_active_human", main, {0, 328}, {250, 12}, kDark)->gameObject();
}

void buildSummon(Transform* ui, UIController* uic, const GameContent& content) {
  auto* p = shell<SummonPopup>("SummonPopup", ui, Color{0.93f, 0.9f, 1.0f}, "召唤");
  // Stores an address inside content, which must therefore outlive the popup.
  p->animalLevelData = &content.units;
  tabs(p->main, p->img_active_animal, p->img_active_human, [p] { p->ShowAnimal(); }, [p] { p->ShowHuman(); },
       [p] { p->ShowEnemy(); });
  for (int kind = 0; kind < 2; ++kind) {
    const bool human = kind == 1;
    GameObject* pg = page(human ? "human" : "animal", p->main);
    (human ? p->human : p->animal) = pg;
    auto& rows = human ? p->human_items : p->animal_items;
    for (int pos = 0; pos < GameContent::kTiers; ++pos) {
      // Turns the list round: with fifteen tiers, position 0 is tier 14 and position 14 is tier 0.
      // The rows are appended in this order, so an index into the list is a position and not a
      // tier.
      const int tier = GameContent::kTiers - 1 - pos;  // highest first
      GameObject* row = button(rowName(human, tier), &pg->transform(), {0, kRowTop - kRowStep * static_cast<float>(pos)},
                               {860, 52}, Color{1, 1, 1, 0.8f});
      // The numbers at the line ends are child indexes. A widget added in between would shift the
      // ones after it, so new widgets belong at the end.
      tile(&row->transform(), human, tier);                                                         // 0
      stats(&row->transform(), -180);                                                               // 1
      label("txt_name", &row->transform(), {90, 0}, {240, 52}, "", 30)->color = kDark;              // 2
      picture("gem_icon", &row->transform(), {240, 0}, {34, 34}, Color{0.3f, 0.8f, 0.95f}, "");     // 3
      label("txt_gem", &row->transform(), {320, 0}, {110, 52}, "", 30)->color = kDark;              // 4
      // The whole row buys; the green tile says so.
      Image* buy = picture("buy", &row->transform(), {400, 0}, {56, 40}, kGreen);                  // 5
      label("text", &buy->transform(), {}, {56, 40}, "召唤", 22)->color = kDark;
      badge("summon", &row->transform(), {-320, 0}, "新", Color{0.95f, 0.25f, 0.25f});             // 6
      rows.push_back(&row->transform());
    }
  }
  // Has to come after the loop, when the pages, the row lists and the tab underlines exist. It
  // sets the animal page as the starting view.
  p->ShowAnimal();
  uic->summonPopup = p;
}

void buildDictionary(Transform* ui, UIController* uic, const GameContent& content) {
  auto* p = shell<DictionaryPopup>("DictionaryPopup", ui, Color{0.9f, 0.97f, 0.92f}, "图鉴");
  p->animalLevelData = &content.units;
  tabs(p->main, p->img_active_animal, p->img_active_human, [p] { p->ShowAnimal(); }, [p] { p->ShowHuman(); },
       [p] { p->ShowEnemy(); });
  for (int kind = 0; kind < 2; ++kind) {
    const bool human = kind == 1;
    GameObject* pg = page(human ? "human" : "animal", p->main);
    (human ? p->human : p->animal) = pg;
    // Each page's rows go into the other kind's list: the collection reads them crossed.
    auto& rows = human ? p->animal_items : p->human_items;
    // Lowest tier first, the reverse of the summon screen, so here the index in the list is the
    // tier itself.
    for (int tier = 0; tier < GameContent::kTiers; ++tier) {
      // A plain object and not a button: the rows of the collection only display.
      GameObject* row = createUiObject(rowName(human, tier), &pg->transform(), {0, kRowTop - kRowStep * static_cast<float>(tier)},
                                       {860, 52});
      row->addComponent<Image>()->color = Color{1, 1, 1, 0.8f};
      tile(&row->transform(), human, tier);  // 0
      stats(&row->transform(), -180);        // 1: the unlocked part
      // Has the same centre and width as the stats and is created after them, so it covers them
      // while it is shown.
      Image* lock = picture("lock", &row->transform(), {-180, 0}, {300, 50}, Color{0.5f, 0.5f, 0.5f, 0.85f});  // 2
      label("text", &lock->transform(), {}, {300, 50}, "未解锁", 28);
      // Hung on the lock so that hiding the lock also uncovers the tile.
      lockedTile(&lock->transform(), -180);
      label("txt_name", &row->transform(), {200, 0}, {360, 52}, "", 30)->color = kDark;  // 3
      rows.push_back(&row->transform());
    }
  }
  // Called last for the same reason as in the summon screen: it needs the finished pages and
  // lists.
  p->ShowAnimal();
  uic->dictionaryPopup = p;
}

}  // namespace

void buildUnitPopups(Transform* ui, UIController* uic, const GameContent& content) {
  buildSummon(ui, uic, content);
  buildDictionary(ui, uic, content);
}

}  // namespace scenes::meta_ui
