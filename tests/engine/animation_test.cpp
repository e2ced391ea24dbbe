/*
 * Checks how Animator and ParticleSystem follow the engine's clock. The tests move time themselves
 * with advance() or frames(), so clip positions can be compared with exact fractions. Play()
 * starts a clip or system, the stepped frames carry it forward, and the state is read between
 * steps.
 */
#include <string>

#include "EngineFixture.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"

using namespace engine;

class AnimationTest : public EngineTest {};

TEST_F(AnimationTest, AnimatorPlaysNamedClipsAndRebindsToTheDefault) {
  Animator* a = GameObject::create("model")->addComponent<Animator>();
  a->addClip("idle", 2.0f, true);
  a->addClip("attack", 0.8f);
  EXPECT_EQ(a->currentClip(), "idle") << "the first clip is the default state";
  EXPECT_FLOAT_EQ(a->clipLength("attack"), 0.8f);
  EXPECT_FLOAT_EQ(a->clipLength("missing"), 0.0f);

  a->Play("attack");
  advance(0.4);
  // 0.4 s into a clip of 0.8 s is 0.5.
  EXPECT_NEAR(a->normalizedTime(), 0.5f, 1e-4f);
  ASSERT_EQ(a->GetCurrentAnimatorClipInfo(0).size(), 1u);
  EXPECT_FLOAT_EQ(a->GetCurrentAnimatorClipInfo(0)[0].clip->length, 0.8f);
  a->Play("attack");
  EXPECT_NEAR(a->time(), 0.4, 1e-4) << "a running clip played again goes on (walks are played every frame)";
  a->Play("attack", 0, 0);
  EXPECT_EQ(a->time(), 0.0) << "an explicit start time restarts it";
  a->speed = 2;
  // At speed 2 this second covers 2 s of clip time, well past the 0.8 s end.
  advance(1.0);
  EXPECT_TRUE(a->isFinished());
  EXPECT_FLOAT_EQ(a->normalizedTime(), 1.0f) << "a non-looping clip holds its end";
  a->Play("attack");
  EXPECT_EQ(a->time(), 0.0) << "a finished clip played again starts over";
  // The calls that started or restarted the clip count: the first one, the one with an explicit
  // start time and the one after the end. The call on the running clip does not.
  EXPECT_EQ(a->playCount(), 3);
  advance(1.0);

  {
    LogCapture logs;
    a->Play("dance");
    EXPECT_TRUE(logs.contains(LogLevel::Warning, "dance"));
  }
  EXPECT_EQ(a->currentClip(), "attack") << "an unknown clip changes nothing";

  a->Rebind();
  EXPECT_EQ(a->currentClip(), "idle");
  EXPECT_EQ(a->time(), 0.0);
  advance(3.0);  // speed 2: six seconds of a two-second loop
  // Normalized time keeps counting whole loops instead of wrapping: 6 s over a 2 s clip gives 3.
  EXPECT_NEAR(a->normalizedTime(), 3.0f, 1e-3f);
  EXPECT_FALSE(a->isFinished());

  Time::setTimeScale(0);
  a->Play("attack");
  advance(0.5);
  EXPECT_EQ(a->time(), 0.0) << "scaled time stands still";
  a->useUnscaledTime = true;
  advance(0.1);
  // 0.1 s of unscaled time at speed 2 moves the clip by 0.2 s, though the time scale is still 0.
  EXPECT_NEAR(a->time(), 0.2, 1e-4);
  Time::setTimeScale(1);
}

// The current clip is remembered by position: clips added later (the list grows and moves) and a
// clip replaced under its name must not change what the current one reports.
TEST_F(AnimationTest, CurrentClipStaysRightWhileClipsAreAddedAndReplaced) {
  Animator* a = GameObject::create("model")->addComponent<Animator>();
  a->addClip("walk", 1.0f, true);
  a->addClip("attack", 0.5f);
  a->Play("attack");
  for (int i = 0; i < 40; ++i) a->addClip("extra" + std::to_string(i), 9.0f, true);
  EXPECT_FLOAT_EQ(a->currentClipLength(), 0.5f);
  EXPECT_FALSE(a->currentClipLoops());
  a->addClip("attack", 0.25f, true);  // replaced in place
  EXPECT_FLOAT_EQ(a->currentClipLength(), 0.25f);
  EXPECT_TRUE(a->currentClipLoops());
  a->setDefaultClip("extra39");
  // Rebind() goes to the clip chosen by setDefaultClip(), not to the first one added.
  a->Rebind();
  EXPECT_EQ(a->currentClip(), "extra39");
  EXPECT_FLOAT_EQ(a->currentClipLength(), 9.0f);
  advance(4.5);
  EXPECT_NEAR(a->normalizedTime(), 0.5f, 1e-4f);

  // An animator without clips reports an empty name, zero length and not finished, and Play() or
  // Rebind() on it does no harm.
  Animator* empty = GameObject::create("bare")->addComponent<Animator>();
  empty->Rebind();
  empty->Play("walk");
  EXPECT_EQ(empty->currentClip(), "");
  EXPECT_FLOAT_EQ(empty->currentClipLength(), 0.0f);
  EXPECT_FALSE(empty->isFinished());
  EXPECT_TRUE(empty->GetCurrentAnimatorClipInfo().empty());
}

TEST_F(AnimationTest, ParticleSystemStopsAfterItsDurationUnlessLooping) {
  GameObject* o = GameObject::create("fx");
  ParticleSystem* once = o->addComponent<ParticleSystem>();
  ParticleSystem* looping = o->addComponent<ParticleSystem>();
  once->duration = 1.0;
  looping->duration = 0.5;
  looping->loop = true;
  once->Play();
  looping->Play();
  frames(59);
  EXPECT_TRUE(once->isPlaying());
  frames(1);
  EXPECT_FALSE(once->isPlaying()) << "one second at 1/60 s ends on frame 60";
  EXPECT_TRUE(looping->isPlaying());
  looping->Stop();
  EXPECT_FALSE(looping->isPlaying());

  once->Play();
  o->setActive(false);
  EXPECT_FALSE(once->isPlaying()) << "deactivating the object stops it";
  once->playOnAwake = true;
  o->setActive(true);
  EXPECT_TRUE(once->isPlaying());
  // Two calls of Play() and one start through playOnAwake when the object became active again.
  EXPECT_EQ(once->playCount(), 3);
  frames(30);
  // Time starts from zero at the new play: 30 frames of 1/60 s make 0.5 s.
  EXPECT_NEAR(once->time(), 0.5, 1e-9) << "a system played again after it stopped advances again";
}
