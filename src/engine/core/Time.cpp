/*
 * Reads and writes the one TimeState held by the Engine instance, so every caller sees the same
 * frame values. Nothing is computed or cached here.
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"

namespace engine {

double Time::time() { return Engine::instance().time().time; }
double Time::deltaTime() { return Engine::instance().time().deltaTime; }
double Time::unscaledTime() { return Engine::instance().time().unscaledTime; }
double Time::unscaledDeltaTime() { return Engine::instance().time().unscaledDeltaTime; }
double Time::realtimeSinceStartup() { return Engine::instance().time().runTime; }
double Time::timeScale() { return Engine::instance().time().timeScale; }
// A negative scale becomes 0, so -1 stops game time instead of running it backwards.
void Time::setTimeScale(double s) { Engine::instance().time().timeScale = s < 0 ? 0 : s; }
int64_t Time::frameCount() { return Engine::instance().time().frameCount; }

}  // namespace engine
