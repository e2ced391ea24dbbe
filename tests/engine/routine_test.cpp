/*
 * Checks when coroutine routines start, resume and stop. Small routines leave marks, counts or
 * stages behind; a bare component hosts them, and the tests run a known number of frames and
 * compare what was left. Starting a routine runs it up to its first wait, and later steps happen
 * inside frames().
 */
#include <stdexcept>
#include <vector>

#include "EngineFixture.h"
#include "engine/core/Time.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

using namespace engine;

namespace {
struct Host : Component {};

Routine waitOne(std::vector<int64_t>* marks) {
  co_await wait(1.0);
  marks->push_back(Time::frameCount());
}

// Counts once at the start and once per resume, so the count tells how many frames the routine was
// alive.
Routine ticker(int* count) {
  for (;;) {
    ++*count;
    co_await next_frame();
  }
}

Routine inner(std::vector<int>* seq) {
  seq->push_back(1);
  co_await next_frame();
  seq->push_back(2);
}

Routine outer(std::vector<int>* seq) {
  seq->push_back(0);
  // The inner routine runs at once to its own wait, and when it ends the parent goes on in the
  // same frame.
  co_await inner(seq);
  seq->push_back(3);
}

Routine selfDeactivating(GameObject* obj, int* after) {
  co_await next_frame();
  obj->setActive(false);  // stops this routine while it runs
  ++*after;               // still finishes this resume
  co_await next_frame();
  ++*after;               // never reached
}

Routine throwing() {
  co_await next_frame();
  throw std::runtime_error("boom");
}
}  // namespace

using RoutineTest = EngineTest;

TEST_F(RoutineTest, OneSecondWaitEndsOnFrameSixtyAndRespectsTimeScale) {
  Host* h = GameObject::create("h")->addComponent<Host>();
  std::vector<int64_t> marks;
  frames(1);  // routine starts during frame 1's aftermath
  h->startRoutine(waitOne(&marks));
  // Sixty frames make up the second; started after frame 1, the wait ends on frame 61.
  frames(60);
  EXPECT_EQ(marks, std::vector<int64_t>{61});
  Time::setTimeScale(0.5);
  h->startRoutine(waitOne(&marks));
  // At half speed one scaled second takes 120 frames, so 119 are one too few.
  frames(119);
  EXPECT_EQ(marks.size(), 1u);
  frames(1);
  EXPECT_EQ(marks.size(), 2u);
}

TEST_F(RoutineTest, StopsOnDeactivateDestroyAndRequestButNotOnDisable) {
  GameObject* o = GameObject::create("o");
  Host* h = o->addComponent<Host>();
  int a = 0, b = 0;
  RoutineHandle ha = h->startRoutine(ticker(&a));
  h->startRoutine(ticker(&b));
  EXPECT_EQ(a, 1) << "runs at once up to its first wait";
  h->setEnabled(false);
  frames(2);
  EXPECT_EQ(a, 3) << "disabling a component keeps its routines";
  h->stopRoutine(ha);
  frames(1);
  EXPECT_EQ(a, 3);
  // One from the start, two from the frames while disabled and one from the last frame.
  EXPECT_EQ(b, 4);
  o->setActive(false);
  frames(2);
  EXPECT_EQ(b, 4);
  EXPECT_EQ(eng().runningRoutineCount(), 0u);
  o->setActive(true);
  h->startRoutine(ticker(&b));
  h->stopAllRoutines();
  h->startRoutine(ticker(&a));
  // The restart above brought a from 3 to 4; the frame of the destroy adds the fifth.
  destroy(o);
  frames(3);
  EXPECT_EQ(a, 5) << "one more resume in the frame of the destroy, none after";
  EXPECT_EQ(eng().runningRoutineCount(), 0u);
}

TEST_F(RoutineTest, NestedRoutineResumesParentAndSelfStopFinishesItsResume) {
  Host* h = GameObject::create("h")->addComponent<Host>();
  std::vector<int> seq;
  RoutineHandle r = h->startRoutine(outer(&seq));
  EXPECT_EQ(seq, (std::vector<int>{0, 1}));
  frames(1);
  EXPECT_EQ(seq, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_FALSE(r.running());

  GameObject* o = GameObject::create("o");
  Host* h2 = o->addComponent<Host>();
  int after = 0;
  h2->startRoutine(selfDeactivating(o, &after));
  frames(3);
  EXPECT_EQ(after, 1);
}

TEST_F(RoutineTest, EndOfFrameUntilAndErrors) {
  Host* h = GameObject::create("h")->addComponent<Host>();
  bool flag = false;
  int stage = 0;
  auto cond = [&flag] { return flag; };
  // Pointer and condition are passed as parameters because a coroutine copies those into its own
  // frame, whereas captures stay in the lambda object.
  auto routine = [](int* stage, std::function<bool()> c) -> Routine {
    co_await end_of_frame();
    *stage = 1;
    co_await until(c);
    *stage = 2;
  };
  h->startRoutine(routine(&stage, cond));
  frames(1);
  EXPECT_EQ(stage, 1);
  frames(3);
  EXPECT_EQ(stage, 1);
  flag = true;
  frames(1);
  EXPECT_EQ(stage, 2);

  h->startRoutine(throwing());
  LogCapture log;
  // The start only reached the first wait, so the exception comes out of the next frame.
  EXPECT_THROW(frames(1), std::runtime_error);
}
