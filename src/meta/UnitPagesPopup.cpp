/*
 * Switches the pages and tabs of the unit screens and gives subclasses helpers for reading rows by
 * child position. The helpers pass null along, so they can be chained and a missing part ends as a
 * null label or object.
 */
#include "meta/UnitPagesPopup.h"

#include "engine/scene/GameObject.h"
#include "engine/text/Texts.h"
#include "engine/ui/Graphic.h"
#include "meta/MetaActions.h"

using namespace engine;

void UnitPagesPopup::Show(std::any) { growIn(0.2f, 0.3); }

void UnitPagesPopup::Hide() { shrinkOut(0.1f, 0.3); }

void UnitPagesPopup::ShowAnimal() {
  meta::show(animal, true);
  meta::show(img_active_animal, true);
  meta::show(human, false);
  meta::show(img_active_human, false);
}

void UnitPagesPopup::ShowHuman() {
  meta::show(animal, false);
  meta::show(img_active_animal, false);
  meta::show(human, true);
  meta::show(img_active_human, true);
}

void UnitPagesPopup::ShowEnemy() {
  meta::show(animal, false);
  meta::show(human, false);
  meta::show(img_active_animal, true);
  meta::show(img_active_human, true);
}

Transform* UnitPagesPopup::childAt(Transform* t, std::initializer_list<int> path) {
  // The path {1, 2} means child 2 of child 1; an empty path gives t itself.
  for (int i : path) {
    if (!t || i >= t->childCount()) return nullptr;
    t = t->getChild(i);
  }
  return t;
}

Text* UnitPagesPopup::textUnder(Transform* t) { return t ? t->gameObject()->getComponentInChildren<Text>(true) : nullptr; }
GameObject* UnitPagesPopup::objectOf(Transform* t) { return t ? t->gameObject() : nullptr; }

std::string UnitPagesPopup::unitName(const std::string& kind, int tier) {
  // Keys count from 1: tier 0 of "animal" reads unit.animal.e1.
  return engine::tr("unit." + kind + ".e" + std::to_string(tier + 1));
}
