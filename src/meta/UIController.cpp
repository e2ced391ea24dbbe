/*
 * Connects the level model and the saved data to the HUD. listenTo turns model events into calls
 * on panels and popups; ReloadLevel, run on each level-loading event, redraws the buttons and
 * starts routines that wait and then open the start-up popups. Those routines share gateOpen,
 * which reads the popups' open state and waiting_for_show_offline_earning, so a flag left set
 * holds them all back. The per-run statics carry decisions from one level load to the next.
 */
#include "meta/UIController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "ads/AdsAdapter.h"
#include "analytics/messages/OrvexXJox.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/WallClock.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/text/Texts.h"
#include "foundation/Saturating.h"
#include "foundation/Utils.h"
#include "game/LevelBonus.h"
#include "game/LevelControl.h"
#include "game/PrefData.h"
#include "game/SoundControl.h"
#include "meta/DailyReward.h"
#include "meta/DictionaryPopup.h"
#include "meta/GiftPopup.h"
#include "meta/NewLevelPopup.h"
#include "meta/LuckyBoxPopup.h"
#include "meta/LuckyWheelPopup.h"
#include "meta/NotiPopup.h"
#include "meta/OfflineEarningPopup.h"
#include "meta/Only1TimePopup.h"
#include "meta/PanelGem.h"
#include "meta/PanelMoney.h"
#include "meta/SettingPopup.h"
#include "meta/SummonPopup.h"
#include "meta/VideoOffer.h"
#include "meta/WinPopup.h"

using namespace engine;

UIController* UIController::instace = nullptr;
bool UIController::show_rate_in_day = false;
int32_t UIController::start_day_by_level = 0;
bool UIController::show_daily_after_first_level = false;
bool UIController::free_spin = false;

void UIController::resetRun() {
  show_rate_in_day = false;
  start_day_by_level = 0;
  show_daily_after_first_level = false;
  free_spin = false;
}

static void setActive(GameObject* o, bool on) {
  if (o) o->setActive(on);
}

static bool isOpen(const Popup* p) { return p && p->isOpen(); }

static void toastFail(UIController& ui, const std::string& text) {
  if (ui.NotiPopup) ui.NotiPopup->ShowNoti(text, false);
}

void UIController::Awake() {
  // Tall screens fit the layout's width, wider ones its height.
  if (auto* scaler = gameObject()->getComponentInParent<CanvasScaler>()) {
    Engine& e = Engine::instance();
    // The max keeps a width of 0 from dividing by zero. 1080 x 1920 gives 1.78 and fits the width;
    // 1200 x 1600 gives 1.33 and fits the height.
    float ratio = static_cast<float>(e.screenHeight()) / static_cast<float>(std::max(1, e.screenWidth()));
    scaler->matchWidthOrHeight = ratio >= 1.7f ? 0.0f : 1.0f;
  }
  // A second controller destroys its own object before it registers or starts a routine, so the
  // first one stays in charge.
  if (instace && instace != this) {
    destroy(gameObject());
    return;
  }
  instace = this;
  offlineCheck_ = startRoutine(OfflineEarningCheck());
}

void UIController::Start() {
  if (SoundControl::instance) SoundControl::instance->ChangeSoundVolume();
}

void UIController::listenTo(std::shared_ptr<LevelModel> model) {
  namespace ev = level_events;
  // The old subscriptions are dropped while model_ still holds the model they came from. A null
  // model leaves the HUD unsubscribed.
  subscriptions_.clear();
  model_ = std::move(model);
  if (!model_) return;
  LevelModel& m = *model_;
  subscriptions_.push_back(m.on<ev::LevelLoading>([this](ev::LevelLoading&) { ReloadLevel(); }));
  subscriptions_.push_back(m.on<ev::PricesChanged>([this](ev::PricesChanged&) { UpdateAddCoinText(); }));
  subscriptions_.push_back(m.on<ev::WalletChanged>([this](ev::WalletChanged& e) {
    // A wallet that is neither coin nor gem has no panel here and is ignored. The casts give the
    // branches the common base type that the conditional needs.
    WalletPanel* panel = e.wallet == Wallet::coin ? static_cast<WalletPanel*>(panelMoney)
                         : e.wallet == Wallet::gem ? static_cast<WalletPanel*>(panelGem)
                                                   : nullptr;
    if (!panel) return;
    panel->CountCoin(e.total);
    // The label counts even when the change has no source object; only the flying copies need a
    // starting point.
    if (e.from) panel->AnimatedFrom(e.from);
  }));
  subscriptions_.push_back(m.on<ev::UnitsMerged>([this](ev::UnitsMerged& e) {
    if (e.newBest) ShowNewSummonTag();
  }));
  subscriptions_.push_back(m.on<ev::NewTierShown>([this](ev::NewTierShown& e) {
    // The popup takes a pair of kind and tier, where kind is 1 for human and 0 for animal.
    if (newLevelPopup) newLevelPopup->Show(std::vector<int>{e.kind == animal_type::human ? 1 : 0, e.tier});
  }));
  subscriptions_.push_back(m.on<ev::GemPurchaseMade>([this](ev::GemPurchaseMade&) { HideSummon(); }));
  subscriptions_.push_back(m.on<ev::Notice>([this](ev::Notice& e) {
    if (NotiPopup) NotiPopup->ShowNoti(e.text, e.success);
  }));
  subscriptions_.push_back(m.on<ev::LuckyBoxDue>([this](ev::LuckyBoxDue& e) {
    ShowLuckyBox();
    // The box travels back to the sender inside the event; without a popup e.box keeps the value
    // the sender gave it.
    if (luckyBoxPopup) e.box = luckyBoxPopup->gameObject();
  }));
  subscriptions_.push_back(m.on<ev::ResultDue>([this](ev::ResultDue& e) {
    // Without a popup e.shown is left untouched, which tells the sender that the result was not
    // displayed here.
    if (!winPopup) return;
    winPopup->Show(e.win);
    e.shown = true;
  }));
  subscriptions_.push_back(m.on<ev::GiftWanted>([this](ev::GiftWanted&) {
    if (giftPopup) giftPopup->Show();
  }));
  subscriptions_.push_back(m.on<ev::KeyFlightDue>([this](ev::KeyFlightDue& e) { e.slot = GetKey(); }));
  subscriptions_.push_back(m.on<ev::KeyLanded>([this](ev::KeyLanded&) { AddKeyUI(); }));
}

void UIController::OnDestroy() {
  // Only the registered instance clears the pointer: a duplicate destroyed in Awake must not
  // unregister the live one.
  if (instace == this) instace = nullptr;
}

void UIController::OnApplicationFocus(bool hasFocus) {
  if (instace != this) return;
  // A check still waiting for the first prices already covers this return.
  if (hasFocus && !offlineCheck_.running())
    offlineCheck_ = startRoutine(OfflineEarningCheck());
  else if (!hasFocus)
    PrefData::set_login_time();
}

// Takes the time away before it waits, because ReloadLevel stamps the login time again and would
// wipe out the difference. The popup opens only once a level exists with a positive animal price.
Routine UIController::OfflineEarningCheck() {
  // Minutes really away: a daylight-saving change in between adds or takes no hour.
  int64_t diff = WallClock::minutesSinceLocalStamp(PrefData::get_login_time());
  Log::info("minutes: " + std::to_string(diff));
  // The flag goes up before the wait, so the other start-up popups hold back while the prices are
  // still unknown. Being away 4 minutes ends here; 5 minutes goes on.
  waiting_for_show_offline_earning = diff > 4;
  if (diff <= 4) co_return;
  auto pricesKnown = [] { return LevelControl::instance && LevelControl::instance->price_animal > 0; };
  co_await until(pricesKnown);
  if (!offlineEarningPopup) {
    // Nothing can close a popup that is not there: do not hold the other start-up popups back.
    waiting_for_show_offline_earning = false;
    co_return;
  }
  offlineEarningPopup->Show(diff);
  // Stamping again once the popup has its minutes keeps the next check from counting them a second
  // time.
  PrefData::set_login_time();
}

std::tm UIController::GetNetTime() const { return WallClock::localNow(); }

void UIController::ReloadLevel() {
  PrefData::set_login_time();
  const int32_t L = PrefData::level_unlock();
  if (start_day_by_level == 0) start_day_by_level = L;
  if (Application::internetReachable()) startRoutine(DayRolloverCheck(GetNetTime()));
  setActive(btn_add_coin, L > 2);
  startRoutine(UpdateAddCoinLater());
  for (Transform* s : key_slots) s->gameObject()->setActive(true);
  AddKeyUI();
  setActive(btn_lucky_wheel, L > 1);
  const int32_t a = PrefData::animal_level(), h = PrefData::human_level();
  // At levels 1 and 1 neither this button nor the summon button shows; reaching 2 in either kind
  // shows both.
  setActive(btn_card, a >= 2 || h > 1);
  setActive(btn_delete, false);
  setActive(btn_summon, a != 1 || h != 1);
  // The wheel waits 1.5 s and the one-time offer 1 s, so with an open gate the offer comes first
  // and the wheel then waits for it to close.
  startRoutine(LuckyWheelRoutine());
  startRoutine(OneTimeOfferRoutine());
  WheelCountdown();
  if (panelMoney) panelMoney->CountCoin(PrefData::long_coin());
  if (panelGem) panelGem->CountCoin(PrefData::gem());
}

Routine UIController::UpdateAddCoinLater() {
  co_await wait(1.0);
  UpdateAddCoinText();
}

// Only the day of the month is compared: the same day of another month counts as the same day.
Routine UIController::DayRolloverCheck(std::tm today) {
  co_await wait(1.0);
  // The date was read when the level loaded, so a midnight that falls within the one-second wait
  // is noticed at the next load.
  const int d = today.tm_mday;
  const int L0 = PrefData::login_day();
  // Pending means a day already counted but not claimed: on the same date, a counter of 3 with 2
  // claimed.
  bool pending = d == L0 && PrefData::day_claimed() < PrefData::day_count_from_install();
  // Once the player has moved past the first level of this run, a reward popup not yet started in
  // the run also counts as pending, whatever the date.
  if (PrefData::level_unlock() > start_day_by_level) pending = pending || !show_daily_after_first_level;
  if (!pending && d == L0) co_return;
  if (L0 != d) free_spin = true;
  PrefData::set_login_day(d);
  if (pending) {
    // Level index 2 starts the calendar of a new player at day 1; a returning player's counter is
    // never moved back (below it may lie a day already claimed).
    if (PrefData::level_unlock() == 2 && PrefData::day_count_from_install() < 1) PrefData::set_day_count_from_install(1);
  } else {
    // Reached only on a changed date with nothing pending: a counter of 3 becomes 4.
    PrefData::set_day_count_from_install(PrefData::day_count_from_install() + 1);
  }
  // The popup waits until the run is older than 600 seconds. The counter has already been saved by
  // then, so a later load on the same date finds the day pending as long as day_claimed is below
  // it.
  if (PrefData::day_count_from_install() >= 1 && Time::realtimeSinceStartup() > 600) {
    show_daily_after_first_level = true;
    startRoutine(DailyRewardRoutine());
  }
}

bool UIController::gateOpen(const Popup* otherA, const Popup* otherB) const {
  return !isOpen(otherA) && !isOpen(otherB) && !waiting_for_show_offline_earning;
}

Routine UIController::DailyRewardRoutine() {
  auto gate = [this] { return gateOpen(only1TimePopup, luckyWheelPopup); };
  // The gate is tested again one frame later, so a popup that opens in the frame when the gate
  // first clears still holds this one back.
  co_await until(gate);
  co_await next_frame();
  co_await until(gate);
  if (dailyRewardPopup) dailyRewardPopup->Show(static_cast<int>(PrefData::day_count_from_install()));
}

Routine UIController::OneTimeOfferRoutine() {
  co_await wait(1.0);
  if (LevelBonus::instance) co_return;
  auto gate = [this] { return gateOpen(dailyRewardPopup, luckyWheelPopup); };
  co_await until(gate);
  if (LevelBonus::instance) co_return;
  const int32_t L = PrefData::level_unlock();
  // Values 5, 10, 15 and so on qualify; the L >= 3 test shuts out 0, which is also divisible by 5.
  if (L % 5 == 0 && L >= 3 && only1TimePopup) only1TimePopup->Show();
}

// Neither start-up offer opens over a bonus level: checked when its wait ends and again when the
// gate opens, since a bonus level may start meanwhile.
Routine UIController::LuckyWheelRoutine() {
  // WinPopup::resetRun sets isWin to true, so a fresh run opens no automatic wheel until a lost
  // battle clears it.
  if (PrefData::level_unlock() <= 5 || WinPopup::isWin) co_return;
  co_await wait(1.5);
  if (LevelBonus::instance) co_return;
  auto gate = [this] { return gateOpen(dailyRewardPopup, only1TimePopup); };
  co_await until(gate);
  if (!luckyWheelPopup || LevelBonus::instance) co_return;
  if (free_spin) {
    // Cleared before the wheel opens, so one new day gives one free automatic wheel, whether or
    // not the player spins it.
    free_spin = false;
    luckyWheelPopup->Show(true);
  } else {
    luckyWheelPopup->Show(false);
  }
}

double UIController::wheelRemaining() const {
  // Both times are seconds since start-up. With the default of 600, a spin at 100 leaves 450 at
  // second 250 and is free from 700 on.
  return LuckyWheelPopup::spin_at + wheel_cd_duration - Time::realtimeSinceStartup();
}

void UIController::WheelCountdown() {
  stopRoutine(ieWheelCountdown);
  ieWheelCountdown = startRoutine(WheelCountdownRoutine());
}

// Rewrites the label once a second and ends when the spin is free, so after a new spin
// WheelCountdown has to be called again to restart it.
Routine UIController::WheelCountdownRoutine() {
  for (;;) {
    double remaining = wheelRemaining();
    if (remaining <= 0) {
      if (txt_lucky_wheel_cd) txt_lucky_wheel_cd->text = tr("hud.free_spin");
      co_return;
    }
    // Minutes and seconds of the time span, two digits each (whole seconds, truncated).
    int64_t whole = static_cast<int64_t>(std::floor(remaining));
    // 599.4 seconds are cut to 599 and show as 09:59. Hours are dropped, so this format suits
    // cooldowns shorter than an hour.
    char mmss[16];
    std::snprintf(mmss, sizeof mmss, "%02d:%02d", static_cast<int>((whole / 60) % 60), static_cast<int>(whole % 60));
    if (txt_lucky_wheel_cd) txt_lucky_wheel_cd->text = Texts::format("hud.free_spin_in", {mmss});
    co_await wait(1.0);
  }
}

void UIController::BtnLuckyWheel() {
  // level_unlock is one below the level number, so 6, the first value let through, is level 7 as
  // the toast says.
  if (PrefData::level_unlock() <= 5) {
    toastFail(*this, tr("hud.unlock_level7"));
    return;
  }
  if (luckyWheelPopup) luckyWheelPopup->Show(wheelRemaining() <= 0);
}

void UIController::UpdateAddCoinText() {
  LevelControl* lc = LevelControl::instance;
  if (!lc) return;
  // The offer is twice the dearer unit price: prices of 300 and 500 give 1000. From 19 on that is
  // also multiplied by bonus_price4, and from 24 on by bonus_price7 instead. The result is stored
  // because ShowAddCoin pays exactly this amount.
  const int64_t m = std::max(lc->price_animal, lc->price_human);
  const int32_t L = PrefData::level_unlock();
  int64_t base = L >= 24 ? m * LevelControl::bonus_price7 : L >= 19 ? m * LevelControl::bonus_price4 : m;
  coin_add_video = 2 * base;
  if (txt_add_coin) txt_add_coin->text = "+" + Utils::GetNumberAroundString(coin_add_video);
}

void UIController::ShowAddCoin() {
  // The callbacks receive the live controller from watchVideo instead of capturing this, which may
  // be gone when the video ends.
  watchVideo<UIController>(
      this, AdsAdapter::where::rw_add_coin_in_home,
      [](UIController& ui) {
        // Read when the video completes, not when it starts: if prices change meanwhile, the
        // player gets the newer offer.
        const int64_t amount = ui.coin_add_video;
        // The model stores the coins and the panel counts them in from the offer's label.
        if (ui.model_) ui.model_->AddCoins(amount, ui.txt_add_coin ? ui.txt_add_coin->gameObject() : nullptr);
        else PrefData::set_long_coin(saturatingAdd(PrefData::long_coin(), amount));
        if (LevelControl::instance) LevelControl::instance->UpdateButtonBuy();
        orvex::OrvexXJox::Instance().LogResource(PrefData::level_unlock() + 1, orvex::FlowType::Source, "add_coin_home",
                                                 "add_coin_home", "coin", amount);
      },
      [](UIController& ui) { toastFail(ui, tr("common.video_failed")); });
}

Transform* UIController::GetKey() {
  // Counts 0, 1 and 2 give slots 0, 1 and 2, and 3 stays on slot 2. A stored count above 3 is
  // written back as 3; a negative one is read as slot 0.
  int count = LuckyBoxPopup::key_count();
  if (count > 3) {
    count = 3;
    LuckyBoxPopup::set_key_count(3);
  }
  size_t i = count >= 3 ? 2 : static_cast<size_t>(std::max(0, count));
  return i < key_slots.size() ? key_slots[i] : nullptr;
}

// Changes only the stored count; the slots show it after the next AddKeyUI.
void UIController::AddKeyData() {
  int count = LuckyBoxPopup::key_count();
  LuckyBoxPopup::set_key_count(count < 3 ? count + 1 : 3);
}

void UIController::AddKeyUI() {
  int count = LuckyBoxPopup::key_count();
  for (size_t i = 0; i < key_slots.size(); ++i) {
    Transform* s = key_slots[i];
    // With 2 keys, slots 0 and 1 show their held picture and slot 2 its empty one. A slot without
    // these children is left alone.
    if (s->childCount() > 0) s->getChild(0)->gameObject()->setActive(static_cast<int>(i) < count);
    if (s->childCount() > 1) s->getChild(1)->gameObject()->setActive(static_cast<int>(i) >= count);
  }
}

void UIController::ShowLuckyBox() {
  if (luckyBoxPopup) luckyBoxPopup->Show();
  for (Transform* s : key_slots) s->gameObject()->setActive(false);
}

void UIController::ShowSetting() {
  if (settingPopup) settingPopup->Show();
}

void UIController::ShowDictionary() {
  if (dictionaryPopup) dictionaryPopup->Show();
}

void UIController::ShowSummon() {
  // The badge goes off as soon as the screen is asked for and comes back with the next merge that
  // reports a new best.
  setActive(new_summon, false);
  if (summonPopup) summonPopup->Show();
}

void UIController::ShowNewSummonTag() { setActive(new_summon, true); }

void UIController::HideSummon() {
  if (summonPopup) summonPopup->Hide();
}
