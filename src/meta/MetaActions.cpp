/*
 * Carries out the steps that the popups share, reaching the HUD, the level and the ads through
 * singletons that may be absent. Without them toast and grantUnits do nothing, payCoins falls back
 * to the saved balance, and watchVideo takes its failure path.
 */
#include "meta/MetaActions.h"

#include <algorithm>

#include "analytics/messages/OrvexXJox.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/text/Texts.h"
#include "game/LevelControl.h"
#include "game/PrefData.h"
#include "meta/DailyRewardItem.h"
#include "meta/NotiPopup.h"
#include "meta/PanelMoney.h"
#include "meta/UIController.h"
#include "foundation/Saturating.h"

using namespace engine;

namespace meta {

void show(GameObject* o, bool on) {
  if (o) o->setActive(on);
}

void toast(const std::string& text, bool success) {
  if (UIController::instace && UIController::instace->NotiPopup) UIController::instace->NotiPopup->ShowNoti(text, success);
}

void watchVideo(const Object* owner, AdsAdapter::where where, std::function<void()> onComplete, const std::string& failText,
                std::function<void()> onFail) {
  // The callbacks hold the shared token and not the owner pointer, so they can still ask whether
  // the owner lives after it has been destroyed. With a null owner neither onComplete nor onFail
  // runs; the failure toast still shows.
  std::shared_ptr<LifeToken> life = owner ? owner->lifeToken() : nullptr;
  auto failed = [life, failText, onFail] {
    toast(failText, false);
    if (life && life->alive && onFail) onFail();
  };
  if (!AdsAdapter::instance) {
    failed();
    return;
  }
  AdsAdapter::instance->ShowRewardedVideo(
      [life, onComplete] {
        if (life && life->alive && onComplete) onComplete();
      },
      failed, PrefData::level_unlock(), where);
}

// In a level its model stores the coins and the panel follows its announcement.
void payCoins(int64_t amount, const GameObject* from) {
  // The early return keeps the coins from being added a second time below. The amount may be
  // negative: Only1TimePopup charges its price this way.
  if (LevelControl::instance) {
    LevelControl::instance->model().AddCoins(amount, from);
    return;
  }
  // The sum stops at the 64-bit limit instead of wrapping around.
  PrefData::set_long_coin(saturatingAdd(PrefData::long_coin(), amount));
  PanelMoney* panel = UIController::instace ? UIController::instace->panelMoney : nullptr;
  if (!panel) return;
  panel->CountCoin(PrefData::long_coin());
  if (from) panel->AnimatedFrom(from);
}

void logResource(orvex::FlowType flow, const std::string& item, const std::string& currency, int64_t amount) {
  orvex::OrvexXJox::Instance().LogResource(PrefData::level_unlock() + 1, flow, item, item, currency, amount);
}

namespace {
void placeOne(DItem unit) {
  LevelControl* lc = LevelControl::instance;
  if (!lc) return;
  // The free cells are read again for each unit, because earlier placements of the same grant have
  // taken some.
  std::vector<Transform*> free = lc->GetGridAvailable();
  if (free.empty()) return;  // a full grid drops the unit without a message
  Transform* cell = free[static_cast<size_t>(Random::Range(0, static_cast<int>(free.size())))];
  lc->SpawnAlly(cell, unit.evolution, unit.type, /*addToCached=*/true, /*startAtk=*/false, /*is_merge=*/false);
  toast(tr("toast.got_allies"), true);
}
}  // namespace

void grantUnits(const DailyRewardItem& reward) {
  LevelControl* lc = LevelControl::instance;
  if (!lc) return;
  for (size_t n = 0; n < reward.items.size(); ++n) {
    // Copied so that the delayed call does not refer to the caller's reward, which may be gone by
    // the time it fires.
    DItem unit = reward.items[n];
    if (n == 0) {
      placeOne(unit);
      continue;
    }
    // Linked to the controller, so a scene that goes away takes its pending placements with it.
    tween::delayedCall(0.1 * static_cast<double>(n), [unit] { placeOne(unit); }).link(lc);
  }
}

// A price of 12345 with scale 100 truncates to 12 and gives 1200; a price of 900 truncates to 0
// and gives the floor, as a negative price does. The clamp at 2e9 also keeps the conversion from
// float within the integer's range.
int32_t priceUnit(int64_t price, int32_t scale, int32_t floor) {
  // In 64 bits and held to 32: a price in the billions must not wrap the unit negative.
  const int64_t v = saturatingMul(static_cast<int64_t>(std::clamp(static_cast<float>(price) / 1000.0f, 0.0f, 2e9f)), int64_t{scale});
  return v <= floor ? floor : static_cast<int32_t>(std::min<int64_t>(v, INT32_MAX));
}

int64_t maxPrice() {
  LevelControl* lc = LevelControl::instance;
  return lc ? std::max(lc->price_animal, lc->price_human) : 0;
}

}  // namespace meta
