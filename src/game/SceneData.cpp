/*
 * Loads scenes in the background and writes the progress into a label. Start's timed routine and
 * the LoadScene event both end in IELoadscene, which holds activation back until the load is
 * ready. The object is kept across the scene change first, because the routine still has to run on
 * it.
 */
#include "game/SceneData.h"

#include <any>

#include "engine/core/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Graphic.h"
#include "engine/text/Texts.h"
#include "foundation/EventManager.h"

using namespace engine;

void SceneData::Start() { startRoutine(StartRoutine()); }

Routine SceneData::StartRoutine() {
  gameObject()->dontDestroyOnLoad();
  co_await wait(3.0);
  startRoutine(IELoadscene(1));
}

void SceneData::LoadScene(SceneEnum s) { startRoutine(IELoadscene(static_cast<int>(s))); }

Routine SceneData::IELoadscene(int index) {
  if (content) content->setActive(true);
  auto op = Engine::instance().scenes().loadSceneAsync(index);
  op->allowSceneActivation = false;
  for (;;) {
    // From 0.9 on the load counts as ready, as activation is still held back; the label then shows
    // 100 instead of 90.
    if (op->isDone || op->progress >= 0.9f) {
      if (txtLoading) txtLoading->text = Texts::format("splash.loading", {"100"});
      // One frame passes here so that the 100 can be drawn before the panel is hidden.
      co_await next_frame();
      if (content) content->setActive(false);
      op->allowSceneActivation = true;
      co_return;
    }
    if (txtLoading) txtLoading->text = Texts::format("splash.loading", {std::to_string(static_cast<int>(op->progress * 100))});
    co_await next_frame();
  }
}

static void onLoadScene(void* self, const EventArgs& args) {
  auto* me = static_cast<SceneData*>(self);
  // Home is the fallback for an event with no argument or with one that is neither SceneEnum nor
  // int.
  SceneEnum s = SceneEnum::Home;
  if (!args.empty()) {
    if (const auto* e = std::any_cast<SceneEnum>(&args[0]))
      s = *e;
    else if (const auto* i = std::any_cast<int>(&args[0]))
      s = static_cast<SceneEnum>(*i);
  }
  me->LoadScene(s);
}

const std::vector<EventBinding>& SceneData::eventTable() const {
  static const std::vector<EventBinding> table{{EventKey::LoadScene, &onLoadScene}};
  return table;
}
