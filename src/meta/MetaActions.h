#pragma once
// What the home screen's popups share: toasts, rewarded videos, coin payouts, resource logs and the
// placement of granted units. Main thread only.
#include <cstdint>
#include <functional>
#include <string>

#include "ads/AdsAdapter.h"
#include "analytics/messages/OrvexTypes.h"
#include "engine/core/Object.h"
#include "engine/text/Texts.h"

struct DailyRewardItem;
namespace engine {
class GameObject;
}

namespace meta {

inline std::string videoFailed() { return engine::tr("common.video_failed"); }

// Shows or hides a scene object that may be missing.
void show(engine::GameObject* o, bool on);

// The HUD's toast; nothing when the HUD is absent.
void toast(const std::string& text, bool success);

// Asks for a rewarded video for `where` with the player's level. onComplete runs only while `owner`
// is alive; a failed or unavailable video (or no ad facade) shows `failText` in the failure colour
// and then runs onFail (while `owner` is alive).
void watchVideo(const engine::Object* owner, AdsAdapter::where where, std::function<void()> onComplete,
                const std::string& failText = videoFailed(), std::function<void()> onFail = {});

// Adds coins to the wallet and counts the HUD's coin label to the new total; with `from`, coins fly
// from that UI element into the coin panel.
void payCoins(int64_t amount, const engine::GameObject* from = nullptr);

// A resource change with the item as type and id, at the shown level (level_unlock + 1).
void logResource(orvex::FlowType flow, const std::string& item, const std::string& currency, int64_t amount);

// The n-th unit of the list (n from 0) is placed n x 0.1 s later on a random free cell, saved into
// the team, with the toast "Congra, you got some allies!"; a unit with no free cell is dropped.
void grantUnits(const DailyRewardItem& reward);

// The prize unit of a price: price / 1000 in single precision, truncated, times `scale`, raised to
// `floor` when it is not above it (32-bit arithmetic, as the wheel and the box reckon it).
int32_t priceUnit(int64_t price, int32_t scale, int32_t floor);

// The larger of the two current unit prices (0 without a level controller).
int64_t maxPrice();

}  // namespace meta
