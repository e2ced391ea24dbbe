/*
 * Carries the factor of the zone the arrow enters to the reward text: the trigger stores it in
 * bonus, then the callback set in BonusRW::Awake runs Change.
 */
#include "game/BonusRW.h"

#include "engine/physics/Collider2D.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "foundation/Utils.h"
#include "game/LevelModel.h"

using namespace engine;

void ArrowBonus::OnTriggerEnter2D(Collider2D& other) {
  if (!other.compareTag("reward")) return;
  const BoxRW* zone = other.getComponent<BoxRW>();
  if (!zone) return;
  bonus = zone->RW;
  if (onChangeBonus) onChangeBonus();
}

void BonusRW::Awake() {
  Ref<BonusRW> self(this);
  if (arrow) arrow->onChangeBonus = [self] {
    if (BonusRW* b = self.get()) b->Change();
  };
}

void BonusRW::Change() {
  if (txtBonus) {
    Ref<Text> text(txtBonus);
    tween::scale(txtBonus->transform(), 1.1f, 0.1).onComplete([text] {
      if (Text* t = text.get()) tween::scale(t->transform(), 1.0f, 0.1);
    });
  }
  // The cast comes before the product, so it is formed in 64 bits; factor 3 with 500 coins gives
  // 1500.
  reward = static_cast<int64_t>(arrow ? arrow->bonus : 1) * LevelModel::result_coin;
  if (txtBonus) txtBonus->text = Utils::GetNumberAroundString(reward);
}
