#include "scenes/MetaPopupsScene.h"

#include <string>

#include "engine/scene/GameObject.h"
#include "meta/DailyReward.h"
#include "meta/DictionaryPopup.h"
#include "meta/GiftPopup.h"
#include "meta/LuckyWheelPopup.h"
#include "meta/NewMapPopup.h"
#include "meta/OfflineEarningPopup.h"
#include "meta/Only1TimePopup.h"
#include "meta/RatingPopup.h"
#include "meta/SettingPopup.h"
#include "meta/SummonPopup.h"
#include "meta/UIController.h"
#include "scenes/SceneWidgets.h"

using namespace engine;

namespace scenes {
namespace {

// A popup with a title and a close button; its object starts inactive.
template <class P>
P* simplePopup(const std::string& name, Transform* ui, const std::string& title) {
  GameObject* root = popupRoot(name, ui, Color{0.95f, 0.9f, 0.8f});
  auto* p = root->addComponent<P>();
  p->main = root->transform().find("main");
  label("title", p->main, {0, 420}, {800, 120}, title, 64)->color = Color::black();
  GameObject* close = button("btn_close", p->main, {0, -420}, {320, 130}, Color{0.6f, 0.6f, 0.6f});
  label("text", &close->transform(), {}, {300, 100}, "关闭", 48);
  onClick(close, [p] { p->Hide(); });
  root->setActive(false);
  return p;
}

}  // namespace

void buildMetaPopups(Transform* ui, UIController* uic) {
  uic->offlineEarningPopup = simplePopup<OfflineEarningPopup>("OfflineEarningPopup", ui, "离线收益");
  uic->dailyRewardPopup = simplePopup<DailyReward>("DailyRewardPopup", ui, "每日奖励");
  uic->only1TimePopup = simplePopup<Only1TimePopup>("Only1TimePopup", ui, "限时优惠");
  uic->luckyWheelPopup = simplePopup<LuckyWheelPopup>("LuckyWheelPopup", ui, "幸运转盘");
  uic->summonPopup = simplePopup<SummonPopup>("SummonPopup", ui, "召唤");
  uic->dictionaryPopup = simplePopup<DictionaryPopup>("DictionaryPopup", ui, "图鉴");
  uic->settingPopup = simplePopup<SettingPopup>("SettingPopup", ui, "设置");
  uic->giftPopup = simplePopup<GiftPopup>("GiftPopup", ui, "礼物");
  uic->newMapPopup = simplePopup<NewMapPopup>("NewMapPopup", ui, "新地图");
  uic->ratingPopup = simplePopup<RatingPopup>("RatingPopup", ui, "评价我们");
}

}  // namespace scenes
