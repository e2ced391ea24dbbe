#pragma once
// Frame time as game code reads it. Game time honours the time scale; unscaled time and run time
// do not. Under the fixed-step driver all of them advance by the step, so runs are reproducible;
// the desktop front end feeds real frame durations instead.
#include <cstdint>

namespace engine {

struct TimeState {
  double time = 0;               // scaled game time since start
  double deltaTime = 0;          // scaled duration of this frame
  double unscaledTime = 0;       // game time ignoring the time scale
  double unscaledDeltaTime = 0;
  double runTime = 0;            // time since the application started (never scaled)
  double timeScale = 1;
  int64_t frameCount = 0;        // frames begun so far; the first frame is 1
};

class Time {
 public:
  static double time();
  static double deltaTime();
  static double unscaledTime();
  static double unscaledDeltaTime();
  static double realtimeSinceStartup();
  static double timeScale();
  static void setTimeScale(double scale);
  static int64_t frameCount();
};

// Times are doubles compared with this margin, so a 1 s wait at 1/60 s steps ends on frame 60.
constexpr double kTimeEpsilon = 1e-6;

}  // namespace engine
