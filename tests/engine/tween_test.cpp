#include <cmath>

#include "EngineFixture.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

using namespace engine;

TEST(EaseTest, EveryCurveIsExactAtBothEnds) {
  for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::OutElastic); ++e) {
    EXPECT_EQ(evaluateEase(static_cast<Ease>(e), 0.0f), 0.0f) << e;
    EXPECT_EQ(evaluateEase(static_cast<Ease>(e), 1.0f), 1.0f) << e;
  }
}

TEST(EaseTest, KnownValues) {
  struct Case { Ease ease; float t; float expected; };
  const Case cases[] = {
      {Ease::Linear, 0.25f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::OutBack, 0.5f, 1.0876975f},      // overshoots
      {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::InBounce, 0.5f, 0.234375f},
      {Ease::OutBounce, 1 / 2.75f, 1.0f},     // first bounce touches 1
  };
  for (auto& c : cases) EXPECT_NEAR(evaluateEase(c.ease, c.t), c.expected, 1e-5f);
}

using TweenTest = EngineTest;

TEST_F(TweenTest, FirstFrameAdvancesAndCompletionIsOnTime) {
  Transform& t = GameObject::create("o")->transform();
  int done = 0;
  tween::localMove(t, {60, 0, 0}, 1.0).ease(Ease::Linear).onComplete([&] { ++done; });
  frames(1);
  EXPECT_NEAR(t.localPosition().x, 1.0f, 1e-4f);
  frames(58);
  EXPECT_EQ(done, 0);
  frames(1);
  EXPECT_EQ(done, 1);
  EXPECT_FLOAT_EQ(t.localPosition().x, 60.0f);
}

TEST_F(TweenTest, LoopsYoyoIncrementalAndCarryOver) {
  double v = 0;
  auto get = [&v] { return v; };
  auto set = [&v](double x) { v = x; };
  tween::to<double>(get, set, 10.0, 0.1).ease(Ease::Linear).loops(2, LoopType::Yoyo);
  eng().step(0.15);  // first loop done, 0.05 s carried into the way back
  EXPECT_NEAR(v, 5.0, 1e-9);
  eng().step(0.05);
  EXPECT_NEAR(v, 0.0, 1e-9);

  int64_t coins = 0;
  auto g2 = [&coins] { return coins; };
  auto s2 = [&coins](int64_t c) { coins = c; };
  tween::to<int64_t>(g2, s2, 3'000'000'000LL, 1.0).ease(Ease::Linear).loops(3, LoopType::Incremental);
  eng().step(1.0);
  eng().step(1.0);
  EXPECT_EQ(coins, 6'000'000'000LL);
  eng().step(1.0);
  EXPECT_EQ(coins, 9'000'000'000LL);
  EXPECT_EQ(eng().tweens().count(), 0u);
}

TEST_F(TweenTest, DelayUnscaledKillAndDestroyedTarget) {
  GameObject* o = GameObject::create("o");
  Transform& t = o->transform();
  Time::setTimeScale(0);
  int calls = 0;
  tween::delayedCall(0.5, [&] { ++calls; });                       // unscaled by default
  tween::scale(t, 2.0f, 0.5).delay(0.5).ease(Ease::Linear).unscaled();
  advance(0.75);
  EXPECT_EQ(calls, 1);
  EXPECT_NEAR(t.localScale().x, 1.5f, 1e-3f);
  EXPECT_EQ(tween::kill(t), 1);
  advance(1);
  EXPECT_NEAR(t.localScale().x, 1.5f, 1e-3f);

  Time::setTimeScale(1);
  tween::move(t, {5, 5, 5}, 1.0);
  destroy(o);
  frames(2);  // the tween's object is gone: it ends silently
  EXPECT_EQ(eng().tweens().count(), 0u);
}

TEST_F(TweenTest, JumpAndPathEndOnTarget) {
  Transform& t = GameObject::create("o")->transform();
  tween::jump(t, {4, 0, 0}, 2.0f, 1, 1.0).ease(Ease::Linear);
  advance(0.5);
  EXPECT_NEAR(t.position().y, 2.0f, 0.1f);
  advance(0.5);
  EXPECT_TRUE(approx(t.position(), {4, 0, 0}));
  tween::path(t, {{4, 0, 4}, {0, 0, 4}}, 1.0).ease(Ease::Linear);
  advance(0.5);
  EXPECT_TRUE(approx(t.position(), {4, 0, 4}, 1e-3f));
  advance(0.5);
  EXPECT_TRUE(approx(t.position(), {0, 0, 4}));
}

// Kills by key find exactly the live tweens on that key: keys given after creation, changed
// keys, tweens that ended, kills from a callback during the update, and after killAll.
TEST_F(TweenTest, KillByKeyFindsExactlyThatKeysLiveTweens) {
  int a = 0, b = 0, c = 0;
  float va = 0, vb = 0;
  auto on = [](float& v, const void* key, double duration) {
    return tween::to<float>([&v] { return v; }, [&v](float x) { v = x; }, 10.0f, duration).ease(Ease::Linear).target(key);
  };
  on(va, &a, 1.0);
  on(va, &a, 1.0).delay(0.5);
  on(va, &a, 0.0);  // ends on its first frame
  on(vb, &a, 1.0).target(&b);  // moved to another key
  tween::delayedCall(0.1, [] {});
  EXPECT_TRUE(tween::isTweening(&a));
  EXPECT_TRUE(tween::isTweening(&b));
  EXPECT_FALSE(tween::isTweening(&c));
  frames(2);
  EXPECT_EQ(tween::kill(&a), 2);  // the ended one is no longer counted
  EXPECT_EQ(tween::kill(&a), 0);
  EXPECT_FALSE(tween::isTweening(&a));
  const float stopped = va;
  frames(2);
  EXPECT_EQ(va, stopped);
  EXPECT_GT(vb, 0.0f);

  // A callback kills a key mid-update, including a tween added in the same frame.
  on(va, &c, 1.0);
  tween::delayedCall(0.0, [&] { on(va, &c, 1.0); EXPECT_EQ(tween::kill(&c), 2); }, false);
  frames(2);
  EXPECT_FALSE(tween::isTweening(&c));

  int completed = 0;
  on(vb, &b, 1.0).onComplete([&] { ++completed; });
  EXPECT_EQ(tween::kill(&b, true), 2);
  EXPECT_EQ(vb, 10.0f);
  EXPECT_EQ(completed, 1);

  on(va, &a, 1.0);
  eng().tweens().killAll();
  EXPECT_EQ(eng().tweens().count(), 0u);
  on(va, &a, 1.0);
  EXPECT_EQ(tween::kill(&a), 1);
}

// The desktop loop draws at full rate only while tweens change something: a pending delayed call
// (a popup's button shown after 15 s, say) must not count, a started move must.
TEST_F(TweenTest, OnlyValueChangesCountAsAdvanced) {
  Transform& t = GameObject::create("o")->transform();
  tween::delayedCall(10, [] {});
  tween::move(t, {1, 0, 0}, 1.0).delay(0.5);
  frames(1);
  EXPECT_EQ(eng().tweens().advancedLastUpdate(), 0u);
  advance(0.6);
  EXPECT_EQ(eng().tweens().advancedLastUpdate(), 1u);
}
