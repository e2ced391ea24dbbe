#pragma once
// A rewarded video for a HUD offer: the callbacks run only while the offering component lives, and
// without an ad facade the offer fails at once.
#include <functional>

#include "ads/AdsAdapter.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "game/PrefData.h"

template <class C>
void watchVideo(C* owner, AdsAdapter::where where, std::function<void(C&)> onComplete, std::function<void(C&)> onFail) {
  engine::Ref<C> self(owner);
  if (!AdsAdapter::instance) {
    if (onFail) onFail(*owner);
    return;
  }
  AdsAdapter::instance->ShowRewardedVideo(
      [self, onComplete] {
        if (C* live = self.get(); live && onComplete) onComplete(*live);
      },
      [self, onFail] {
        if (C* live = self.get(); live && onFail) onFail(*live);
      },
      PrefData::level_unlock(), where);
}
