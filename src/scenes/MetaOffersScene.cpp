// Offline earnings, the gift, the one-time offer, the new-unit popup and the new-map popup.
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/ui/UiFactory.h"
#include "engine/text/Texts.h"
#include "meta/GiftPopup.h"
#include "meta/NewLevelPopup.h"
#include "meta/NewMapPopup.h"
#include "meta/OfflineEarningPopup.h"
#include "meta/Only1TimePopup.h"
#include "meta/UIController.h"
#include "scenes/GameContent.h"
#include "scenes/MetaPopupParts.h"

using namespace engine;

namespace scenes::meta_ui {
namespace {

// Centres the pair around pos: the icon goes 170 to the left and the text 40 to the right, so pos
// {0, 80} gives x -170 and x 40. The label is returned so that the caller can store it in its
// popup, which needs the pointer to change the "0" placeholder.
Text* coinLine(const std::string& name, Transform* parent, Vec2 pos) {
  picture("coin_icon", parent, {pos.x - 170, pos.y}, {90, 90}, kGold, "circle");
  Text* t = label(name, parent, {pos.x + 40, pos.y}, {320, 110}, "0", 80);
  t->color = kDark;
  return t;
}

// The button callbacks capture the raw popup pointer, so the popup must live at least as long as
// its buttons. The same holds for the other popups built here.
void buildOffline(Transform* ui, UIController* uic) {
  auto* p = shell<OfflineEarningPopup>("OfflineEarningPopup", ui, Color{0.85f, 0.92f, 1.0f}, engine::tr("offline.title"));
  label("note", p->main, {0, 250}, {800, 80}, engine::tr("offline.note"), 44)->color = kDark;
  p->txt_coin = coinLine("txt_coin", p->main, {0, 80});
  captioned("btn_claim", p->main, {-210, -300}, {380, 140}, kGreen, engine::tr("common.claim"), [p] { p->Claim(); }, 52);
  captioned("btn_claimx2", p->main, {210, -300}, {380, 140}, kOrange, engine::tr("offline.claim_x4"), [p] { p->ClaimX2(); }, 48);
  uic->offlineEarningPopup = p;
}

void buildGift(Transform* ui, UIController* uic) {
  auto* p = shell<GiftPopup>("GiftPopup", ui, Color{1.0f, 0.88f, 0.92f}, engine::tr("gift.title"));
  picture("gift_box", p->main, {0, 260}, {220, 200}, Color{1.0f, 0.35f, 0.65f}, "gift");
  p->txt_coin = coinLine("txt_coin", p->main, {0, 20});
  // Shares the gift box's position, {0, 260}, so the particle system sits on the box and has to
  // move with it.
  GameObject* par = createUiObject("par", p->main, {0, 260}, {10, 10});
  p->par = par->addComponent<ParticleSystem>();
  p->par->duration = 1.5;
  captioned("btn_reward", p->main, {0, -300}, {420, 140}, kOrange, engine::tr("common.claim_video"), [p] { p->ClickReward(); }, 52);
  uic->giftPopup = p;
}

void buildOnly1Time(Transform* ui, UIController* uic, const MetaContent& meta) {
  auto* p = shell<Only1TimePopup>("Only1TimePopup", ui, Color{0.95f, 0.95f, 0.8f}, engine::tr("offer.title"));
  p->reward = meta.one_time_offer;
  const size_t n = p->reward.items.size();
  // The first tile's x is -75 * (n - 1), half of the 150 step for each further unit, which keeps
  // the row centred: one unit starts at 0, three start at -150. n is unsigned, so this relies on
  // the offer holding at least one unit, which MetaContent::read enforces.
  unitTiles(p->main, p->reward, {-75.0f * static_cast<float>(n - 1), 180}, 150, 130);
  // Assembled by hand instead of with captioned, because the button also carries a coin icon and
  // the popup keeps a pointer to its price label.
  GameObject* buy = button("btn_claim", p->main, {-210, -300}, {380, 140}, kGreen);
  picture("coin_icon", &buy->transform(), {-120, 0}, {70, 70}, kGold, "circle");
  p->txt_price = label("txt_price", &buy->transform(), {40, 0}, {260, 120}, "0", 52);
  onClick(buy, [p] { p->Claim(); });
  captioned("btn_claim_video", p->main, {210, -300}, {380, 140}, kOrange, engine::tr("offer.free_video"), [p] { p->ClaimByVideo(); }, 52);
  uic->only1TimePopup = p;
}

void buildNewLevel(Transform* ui, UIController* uic, const GameContent& content) {
  auto* p = shell<NewLevelPopup>("NewLevelPopup", ui, Color{0.85f, 0.9f, 1.0f}, engine::tr("new_unit.title"));
  // Keeps a pointer into the content, not a copy, so the content must outlive this popup.
  p->animalLevelData = &content.units;
  for (int kind = 0; kind < 2; ++kind)
    for (int t = 0; t < GameContent::kTiers; ++t) {
      const bool human = kind == 1;
      // Names count tiers from 1 while the lists count from 0: kind 1 with t 2 gives "human_e3",
      // stored at humans[2]. The name is also the picture's last argument, so changing the pattern
      // changes that too.
      const std::string name = std::string(human ? "human" : "animal") + "_e" + std::to_string(t + 1);
      Image* model = picture(name, p->main, {0, 220}, {260, 260}, human ? kHumanColor : kAnimalColor, name);
      label("tier", &model->transform(), {}, {260, 260}, std::to_string(t + 1), 110);
      auto* anim = createUiObject("model", &model->transform(), {}, {10, 10})->addComponent<Animator>();
      anim->addClip(NewLevelPopup::kShowState, 1.5f, true);
      // All models share one position, so each starts hidden and one has to be activated to be
      // seen.
      model->gameObject()->setActive(false);
      (human ? p->humans : p->animals).push_back(model->gameObject());
    }
  p->txt_name = label("txt_name", p->main, {0, 40}, {800, 80}, "", 56);
  p->txt_name->color = kDark;
  label("hp_icon", p->main, {-300, -60}, {80, 60}, engine::tr("new_unit.hp"), 40)->color = kDark;
  p->txt_hp = label("txt_hp", p->main, {-160, -60}, {200, 60}, "", 44);
  p->txt_hp->color = kDark;
  label("damage_icon", p->main, {80, -60}, {100, 60}, engine::tr("new_unit.damage"), 40)->color = kDark;
  p->txt_damage = label("txt_damage", p->main, {240, -60}, {200, 60}, "", 44);
  p->txt_damage->color = kDark;
  GameObject* add = button("btn_add_coin", p->main, {0, -260}, {440, 140}, kOrange);
  label("icon", &add->transform(), {-150, 0}, {80, 100}, "▶", 48);
  p->txt_add_coin = label("txt_add_coin", &add->transform(), {40, 0}, {300, 120}, "", 52);
  onClick(add, [p] { p->ShowAddCoin(); });
  uic->newLevelPopup = p;
}

void buildNewMap(Transform* ui, UIController* uic, const GameContent& content) {
  auto* p = shell<NewMapPopup>("NewMapPopup", ui, Color{0.9f, 1.0f, 0.9f}, engine::tr("new_map.title"));
  // Panels are added in the order of content.stage.maps, so an index into p->maps matches the same
  // index there. They overlap at one position and start hidden; with no maps the list stays empty.
  for (size_t i = 0; i < content.stage.maps.size(); ++i) {
    const StageMap& m = content.stage.maps[i];
    Image* map = picture("map_" + m.name, p->main, {0, 60}, {720, 560}, m.ground);
    label("name", &map->transform(), {0, -230}, {700, 80}, m.name, 52);
    map->gameObject()->setActive(false);
    p->maps.push_back(map->gameObject());
  }
  uic->newMapPopup = p;
}

}  // namespace

// Each builder stores its popup in uic, which must not be null. The content has to outlive the
// popups, since the new-unit popup points into it.
void buildOfferPopups(Transform* ui, UIController* uic, const GameContent& content) {
  buildOffline(ui, uic);
  buildGift(ui, uic);
  buildOnly1Time(ui, uic, content.meta);
  buildNewLevel(ui, uic, content);
  buildNewMap(ui, uic, content);
}

}  // namespace scenes::meta_ui
