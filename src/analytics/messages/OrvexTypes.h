#pragma once
// Values the game passes to the analytics bridge.
namespace orvex {
enum class FlowType { Source = 0, Sink = 1 };
enum class AdType { Interstitial = 0, Reward = 1 };
enum class LevelStatus { Fail = 0, Pass = 1 };
}  // namespace orvex
