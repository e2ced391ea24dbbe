/*
 * Deals eight prizes, turns a wheel to one of them and pays it. Show draws and labels the
 * segments; Spin picks the winning index first and derives the rotation from it; payout runs when
 * the tween completes, or at once when there is no wheel. The flag spin_completed links them: Spin
 * clears it, payout sets it, and in between a second spin is refused and Hide can hold back a
 * close request.
 */
#include "meta/LuckyWheelPopup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "foundation/Utils.h"
#include "game/LevelControl.h"
#include "game/PrefData.h"
#include "game/SoundControl.h"
#include "meta/MetaActions.h"
#include "meta/UIController.h"

using namespace engine;

double LuckyWheelPopup::spin_at = 0;

namespace {
const Color kJackpotColor{94.0f / 255.0f, 1.0f, 0.0f, 1.0f};
}  // namespace

int32_t LuckyWheelPopup::JackpotCount(int32_t levelUnlock) {
  if (levelUnlock < 5) return 5000000;
  if (levelUnlock < 10) return 10000000;
  if (levelUnlock < 15) return 20000000;
  return 100000000;
}

std::vector<LuckyReward> LuckyWheelPopup::DrawRewards(int32_t levelUnlock, int64_t priceAnimal, int64_t priceHuman) {
  std::vector<LuckyReward> out;
  bool jackpotDrawn = false;
  // Prices of 5000 and 8000 give units of 5000 and 8000, so ordinary coin segments hold 5000 to
  // 20000. A price below 1000 truncates to zero thousands and falls back to 50.
  const int32_t unit = std::min(meta::priceUnit(priceAnimal, 1000, 50), meta::priceUnit(priceHuman, 1000, 50));
  for (int k = 0; k < kSegments; ++k) {
    LuckyReward r;
    // The upper bound is exclusive, so 0 comes up one time in five and makes a key segment.
    if (Random::Range(0, 5) != 0) {
      r._type = LuckyReward::type::coin;
      // The jackpot goes to whichever coin segment is drawn first, so its position varies, and a
      // wheel of nothing but keys has none.
      if (!jackpotDrawn) {
        jackpotDrawn = true;
        r.priority = 0;
        r.count = JackpotCount(levelUnlock);
      } else {
        r.priority = 1;
        // The product is formed in 64 bits because the unit alone can already be as large as
        // INT32_MAX.
        r.count = static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(Random::Range(1, 5)) * unit, INT32_MAX));
      }
    } else {
      r._type = LuckyReward::type::key;
      r.count = Random::Range(1, 4);
      r.priority = 1;
    }
    out.push_back(r);
  }
  return out;
}

void LuckyWheelPopup::Show(std::any data) {
  Popup::Show(data);
  const bool* f = std::any_cast<bool>(&data);
  const bool free = f && *f;
  meta::show(btn_spin, free);
  meta::show(btn_spin_video, !free);
  spin_completed = true;
  LevelControl* lc = LevelControl::instance;
  rewards = DrawRewards(PrefData::level_unlock(), lc ? lc->price_animal : 0, lc ? lc->price_human : 0);
  for (size_t k = 0; k < rewards.size() && k < rewards_obj.size(); ++k) {
    const LuckyReward& r = rewards[k];
    Transform* holder = rewards_obj[k]->childCount() > 0 ? rewards_obj[k]->getChild(0) : nullptr;
    if (holder && holder->childCount() > 1) {
      holder->getChild(0)->gameObject()->setActive(r._type == LuckyReward::type::coin);
      holder->getChild(1)->gameObject()->setActive(r._type == LuckyReward::type::key);
    }
    if (k < txt_rewards.size() && txt_rewards[k]) {
      txt_rewards[k]->text = Utils::GetNumberAroundString(r.count);
      txt_rewards[k]->color = r.priority == 0 ? kJackpotColor : Color::white();
    }
  }
  // Ends a blink loop left from an earlier opening, so that two loops never toggle the light
  // against each other.
  stopAllRoutines();
  startRoutine(blink());
}

// Loops without an exit of its own; Show and Spin end it through stopAllRoutines.
Routine LuckyWheelPopup::blink() {
  if (!light) co_return;
  light->setActive(true);
  for (;;) {
    co_await wait(1.0);
    light->setActive(!light->activeSelf());
  }
}

void LuckyWheelPopup::Spin(bool freeSpin) {
  // An empty list fails this test too, so a spin before the first Show does nothing.
  const bool drawable = std::any_of(rewards.begin(), rewards.end(), [](const LuckyReward& r) { return r.priority != 0; });
  if (!spin_completed || !drawable || !acceptsActions()) return;
  stopAllRoutines();
  if (SoundControl::instance) SoundControl::instance->PlayShot(SoundControl::instance->wheel, 1.0f);
  spin_completed = false;
  const int n = static_cast<int>(rewards.size());
  int k = Random::Range(0, n);
  // At least one segment can be drawn (checked above), so this ends.
  while (rewards[static_cast<size_t>(k)].priority == 0) k = Random::Range(0, n);
  // For k = 2 this gives 45 x 6 + 1080 = 1350 degrees, which is three turns and 270 more. Segment
  // 2 rests 90 degrees clockwise of the pointer, and 90 + 270 completes the circle under it.
  const int angle = SpinAngle(k);
  Log::info("Lucky wheel angle " + std::to_string(angle));
  if (wheel) {
    // The angle is counted from the rest position, so the wheel must return to it first; otherwise
    // the turn of the previous spin would add to this one and the wheel would stop at a different
    // segment from the one paid.
    tween::kill(*wheel);
    wheel->setLocalRotation(Quat::identity());
    // Clockwise is a turn about the negative view axis. The wheel slows down toward its stop, so
    // the segment it lands on can be watched coming under the pointer.
    tween::rotateBy(*wheel, {0, 0, -static_cast<float>(angle)}, kSpinSeconds)
        .ease(Ease::OutCubic)
        .link(gameObject())
        .onComplete([this, k] { payout(k); });
  }
  // A spin earned by video leaves the time of the last free spin untouched.
  if (freeSpin) spin_at = Application::realtimeSinceStartup();
  if (UIController::instace) UIController::instace->WheelCountdown();
  meta::show(btn_spin, false);
  if (!wheel) payout(k);
}

void LuckyWheelPopup::payout(int k) {
  spin_completed = true;
  last_result = k;
  const LuckyReward r = rewards[static_cast<size_t>(k)];
  const bool key = r._type == LuckyReward::type::key;
  Log::info("获取 " + std::to_string(r.count) + " | " + (key ? "key" : "coin"));
  // Spin has hidden the free button, so further spins from here go through the video button.
  meta::show(btn_spin_video, true);
  Transform* holder = static_cast<size_t>(k) < rewards_obj.size() && rewards_obj[static_cast<size_t>(k)]->childCount() > 0
                          ? rewards_obj[static_cast<size_t>(k)]->getChild(0)
                          : nullptr;
  UIController* ui = UIController::instace;
  if (key) {
    // A key segment gives one key whatever its count.
    Transform* target = ui ? ui->GetKey() : nullptr;
    // The key is recorded at once, while AddKeyUI waits until the flying picture lands, or runs
    // straight away when there is nothing to fly.
    if (ui) ui->AddKeyData();
    if (key_fly && target && holder && holder->childCount() > 1) {
      Transform& fly = key_fly->transform();
      fly.setParent(holder, false);
      fly.setPosition(holder->getChild(1)->position());
      fly.setRotation(Quat::identity());
      fly.setLocalScale({0.3f, 0.3f, 0.3f});
      key_fly->setActive(true);
      // The callback runs two seconds later, when the picture may be gone, so it goes through a
      // Ref and tests it instead of keeping the raw pointer.
      Ref<GameObject> flyRef(key_fly);
      tween::kill(fly);
      tween::move(fly, target->position(), 2.0).ease(Ease::Linear).link(key_fly).onComplete([flyRef] {
        if (UIController::instace) UIController::instace->AddKeyUI();
        if (GameObject* g = flyRef.get()) g->setActive(false);
      });
    } else if (ui) {
      ui->AddKeyUI();
    }
    meta::logResource(orvex::FlowType::Source, "spin", "key", 1);
  } else {
    meta::payCoins(r.count, holder && holder->childCount() > 0 ? holder->getChild(0)->gameObject() : nullptr);
    meta::logResource(orvex::FlowType::Source, "spin", "coin", r.count);
  }
  // Resumes the blinking that Spin stopped, but only while the popup is active in the scene.
  if (gameObject()->activeInHierarchy()) startRoutine(blink());
}

float LuckyWheelPopup::WheelAngle() const {
  if (!wheel) return 0;
  float z = std::fmod(wheel->localEulerAngles().z, 360.0f);
  // fmod keeps the sign of its input, so a negative turn is lifted into range: -90 becomes 270.
  return z < 0 ? z + 360 : z;
}

int LuckyWheelPopup::SegmentUnderPointer() const {
  if (rewards.empty()) return -1;
  // Segment k lies 45 x k degrees clockwise from the pointer at rest; turning the wheel by z
  // counter-clockwise brings segment z / 45 under it.
  const float step = 360.0f / static_cast<float>(kSegments);
  // The modulo folds the last half step back to segment 0: 350 / 45 rounds to 8, which becomes 0.
  // After the 1350 degree spin to segment 2 the wheel reads 90, which gives 2.
  return static_cast<int>(std::lround(WheelAngle() / step)) % kSegments;
}

void LuckyWheelPopup::SpinVideo() {
  if (!spin_completed || !acceptsActions()) return;  // the wheel is turning: a video now would pay nothing
  // Spin repeats its checks when the video is over, since the state may have changed by then.
  meta::watchVideo(this, AdsAdapter::where::btn_spin_by_video, [this] { Spin(false); });
}

// The first close request during a spin is counted and ignored. Once try_close is above 0,
// requests go through even while the wheel turns.
void LuckyWheelPopup::Hide() {
  if (!spin_completed && try_close == 0) {
    ++try_close;
    return;
  }
  Popup::Hide();
}
