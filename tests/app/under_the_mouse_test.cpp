// What a player meets around the grid, through the pointer in drawn pixels: the battle holds still
// under a reinforcement video, the wheel turns and stops on the segment it pays, and the stage's
// gift opens its offer when tapped.
#include <SDL.h>

#include <cmath>

#include "ScriptFixture.h"
#include "RenderFixture.h"
#include "app/desktop/ArtLibrary.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"
#include "game/PrefData.h"
#include "meta/GiftPopup.h"
#include "meta/LuckyBoxPopup.h"
#include "meta/LuckyWheelPopup.h"
#include "meta/NotiPopup.h"
#include "meta/UIController.h"
#include "platform/AdVideoOverlay.h"
#include "platform/Services.h"
#include "scenes/BattleOnlyUi.h"

using namespace engine;
using nlohmann::json;

namespace {

class UnderTheMouseTest : public ScriptTest {
 protected:
  UnderTheMouseTest() {
    network_ = std::make_shared<platform::LocalAdNetwork>(platform::AdPolicy::complete, /*autoClose=*/false);
    platform::AdNetwork::install(network_);
  }
  ~UnderTheMouseTest() override { platform::AdNetwork::install(std::make_shared<platform::LocalAdNetwork>()); }
  void closeAdByTap() {
    platform::AdVideoOverlay* o = platform::AdVideoOverlay::current();
    ASSERT_NE(o, nullptr);
    GameObject* btn = o->transform().find("btn_close_ad")->gameObject();
    ASSERT_TRUE(btn->activeInHierarchy()) << "the close button shows once the countdown is over";
    tap(btn);
    frames(2);
  }
  std::shared_ptr<platform::LocalAdNetwork> network_;
};

TEST_F(UnderTheMouseTest, TheBattleHoldsStillUnderTheReinforcementVideoAndTheUnitComes) {
  PrefData::set_current_team(team({{0, 2, 0}, {1, 2, 1}, {0, 2, 2}}));
  PrefData::set_level_unlock(11);
  startGame();
  advance(1.0);
  tap(lc().btn_start);
  advance(1.5);
  GameObject* plusOne = GameObject::findObjectOfType<scenes::BattleOnlyUi>(true)->target;
  ASSERT_TRUE(plusOne->activeInHierarchy());
  const size_t allies = lc().allies.size();
  tap(plusOne);
  ASSERT_NE(platform::AdVideoOverlay::current(), nullptr);
  EXPECT_TRUE(engine_->paused()) << "the game hears the pause a device would give it";
  EXPECT_TRUE(has(dump()["popups"], "AdVideo"));
  auto enemyHp = [&] {
    int64_t sum = 0;
    for (Enemy* e : lc().enemies) sum += e->curhp;
    return sum;
  };
  const double gameTime = Time::time();
  const int64_t hp = enemyHp();
  const Vec3 at = lc().allies[0]->transform().position();
  advance(platform::LocalAdNetwork::kVideoSeconds + 0.5);
  EXPECT_NEAR(Time::time(), gameTime, 1e-9) << "no game time passes under the video";
  EXPECT_EQ(enemyHp(), hp);
  EXPECT_EQ(lc().allies[0]->transform().position().x, at.x);
  EXPECT_EQ(lc().winstatus, winstatus::none);
  closeAdByTap();
  EXPECT_FALSE(engine_->paused());
  EXPECT_FALSE(has(dump()["popups"], "AdVideo"));
  EXPECT_EQ(lc().allies.size(), allies + 1) << "the completed video places its unit";
  EXPECT_TRUE(lc().allies.back()->start_attack) << "and it joins the fight";
  bool paused = false, resumed = false;
  for (const std::string& l : network_->recorder().recent()) {
    paused |= l.find(R"("op":"pause","paused":true)") != std::string::npos;
    resumed |= l.find(R"("op":"pause","paused":false)") != std::string::npos;
  }
  EXPECT_TRUE(paused && resumed) << "the ad network heard the pause and the return";
}

TEST_F(UnderTheMouseTest, AReinforcementGrantedAfterTheBattleEndedSaysSo) {
  PrefData::set_current_team(team({{0, 2, 0}, {1, 2, 1}, {0, 2, 2}}));
  PrefData::set_level_unlock(11);
  startGame();
  advance(1.0);
  tap(lc().btn_start);
  advance(1.5);
  tap(GameObject::findObjectOfType<scenes::BattleOnlyUi>(true)->target);
  ASSERT_NE(platform::AdVideoOverlay::current(), nullptr);
  // The battle is decided while the video shows (a window that lost and regained its pause).
  for (Enemy* e : std::vector<Enemy*>(lc().enemies)) e->TakeDamage(e->curhp + 1, false);
  ASSERT_NE(lc().winstatus, winstatus::none);
  advance(platform::LocalAdNetwork::kVideoSeconds + 0.5);
  closeAdByTap();
  json toast = dump()["toast"];
  ASSERT_FALSE(toast.is_null()) << "the player is told why no unit came";
  EXPECT_EQ(toast["text"], "战斗已结束");
}

// The pixel just right of the middle of the segment under the pointer: blue for an even segment,
// red for an odd one (the wheel's two segment colours).
bool pointerSegmentLooksOdd(const rendertest::Picture& pic, const LuckyWheelPopup& w) {
  Rect r = w.wheel->gameObject()->getComponent<RectTransform>()->screenRect();
  float k = r.w / 640;  // pixels per layout unit of the wheel
  Vec2 at{r.x + r.w / 2 + 55 * k, r.y + r.h / 2 - 220 * k};
  SDL_Color c = pic.at(at);
  return c.r > c.b;
}

TEST_F(UnderTheMouseTest, TheWheelTurnsEasesOutAndStopsOnTheSegmentItPays) {
  rendertest::useDummyVideo();
  app::ArtLibrary::configure(content_->art, "/nonexistent/art");  // plain discs, not pictures
  PrefData::set_level_unlock(9);
  startGame();
  advance(1.0);
  network_->setPolicy(platform::AdPolicy::complete);
  LuckyWheelPopup* w = UIController::instace->luckyWheelPopup;
  int odd = 0;
  for (int spin = 0; spin < 6; ++spin) {
    SCOPED_TRACE("spin " + std::to_string(spin));
    w->Show(true);
    advance(0.5);
    const int64_t coins = PrefData::long_coin();
    const int keys = LuckyBoxPopup::key_count();
    w->Spin(true);
    // Turning: the angle moves clockwise, fast at first and slowly at the end.
    double turned = 0, prev = w->WheelAngle(), atHalf = 0;
    int frames = 0;
    while (!w->spin_completed && frames < 600) {
      this->frames(1);
      double a = w->WheelAngle(), d = prev - a;
      if (d < -180) d += 360;
      turned += d;
      prev = a;
      if (++frames == 60) atHalf = turned;  // 1 s of the 2 s turn
    }
    ASSERT_TRUE(w->spin_completed);
    const int k = w->last_result;
    const double total = LuckyWheelPopup::SpinAngle(k);
    EXPECT_NEAR(turned, total, 1.0) << "three full turns and more, clockwise";
    EXPECT_GT(atHalf, 0.75 * total) << "it slows down toward its stop";
    json s = dump();
    ASSERT_FALSE(s["wheel"].is_null());
    EXPECT_EQ(s["wheel"]["segment"], k) << "the segment under the pointer is the one paid";
    EXPECT_EQ(s["wheel"]["spinning"], false);
    const LuckyReward& r = w->rewards[static_cast<size_t>(k)];
    if (r._type == LuckyReward::type::coin) EXPECT_EQ(PrefData::long_coin(), coins + r.count);
    else EXPECT_EQ(LuckyBoxPopup::key_count(), std::min(keys + 1, 3));
    rendertest::Picture pic = rendertest::render(*engine_);
    EXPECT_EQ(pointerSegmentLooksOdd(pic, *w), k % 2 == 1) << "the drawn wheel shows segment " << k << " under the pointer";
    odd += k % 2;
    w->spin_completed = true;
    w->Hide();
    advance(0.5);
  }
  EXPECT_GT(odd, 0) << "some spin stopped on an odd segment";
  app::ArtLibrary::reset();
}

TEST_F(UnderTheMouseTest, TheStagesGiftIsInViewAndATapOpensItsOffer) {
  for (auto [w, h] : {std::pair{540, 960}, std::pair{360, 640}, std::pair{1200, 700}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    engine_->setScreenSize(w, h);
    PrefData::set_level_unlock(3);
    startGame();
    advance(1.0);
    GameObject* gift = lc().grid->reward;
    ASSERT_TRUE(gift->activeInHierarchy());
    Vec3 p = Camera::main()->WorldToScreenPoint(gift->transform().position() + Vec3{0, 0.4f, 0});
    ASSERT_TRUE(p.x > 30 && p.x < w - 30 && p.y > 30 && p.y < h - 30) << "in the window: " << p.x << ", " << p.y;
    // The mouse: a press and release on the gift's picture.
    press({p.x, p.y});
    release({p.x, p.y});
    frames(2);
    EXPECT_TRUE(UIController::instace->giftPopup->isOpen());
    UIController::instace->giftPopup->Hide();
    advance(0.5);
    // The script.
    std::vector<std::string> lines = run("tap gift\nwait 0.5\ndump");
    for (const std::string& l : lines) EXPECT_EQ(l.rfind("ERROR", 0), std::string::npos) << l;
    EXPECT_TRUE(has(states(lines).back()["popups"], "GiftPopup"));
    engine_->scenes().loadNow(0);
    frames(2);
  }
}

}  // namespace
