#pragma once
// Values the game passes to the analytics bridge. Messages write them as the member's name.
namespace orvex {

enum class FlowType { Source = 0, Sink = 1 };
enum class AdType { Interstitial = 0, Reward = 1 };
enum class LevelStatus { Fail = 0, Pass = 1 };
// Public vocabulary of the SDK for ad outcomes; no message carries it.
enum class AdStatus { Error = 0, Cancel = 1, Success = 2 };

// The member's name; "Unknown" for a value outside the enumeration (a cast from a bad number).
inline const char* ToString(FlowType v) {
  switch (v) {
    case FlowType::Source: return "Source";
    case FlowType::Sink: return "Sink";
  }
  return "Unknown";
}
inline const char* ToString(AdType v) {
  switch (v) {
    case AdType::Interstitial: return "Interstitial";
    case AdType::Reward: return "Reward";
  }
  return "Unknown";
}
inline const char* ToString(LevelStatus v) {
  switch (v) {
    case LevelStatus::Fail: return "Fail";
    case LevelStatus::Pass: return "Pass";
  }
  return "Unknown";
}
inline const char* ToString(AdStatus v) {
  switch (v) {
    case AdStatus::Error: return "Error";
    case AdStatus::Cancel: return "Cancel";
    case AdStatus::Success: return "Success";
  }
  return "Unknown";
}

}  // namespace orvex
