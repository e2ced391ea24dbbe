#pragma once
// Replays a recording (SessionRecorder.h) headless: the recorded events in their order, each frame
// at its recorded step and wall clock, so that the run reaches the states the recording saw. Each
// recorded dump prints the replay's own STATE line; where it differs from the recorded one, an
// error line names the frame and the first field that differs and the run's status is 3. At the
// recorded end it gives the analytics SDK's threads time to post what the recorded run had posted.
#include <chrono>
#include <iosfwd>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {
class Engine;
}

namespace app {

// Reads one line of a recording into `line` (appending); false at the end or past kMaxRecordingLineBytes.
constexpr size_t kMaxRecordingLineBytes = 16u << 20;
bool readRecordingLine(std::istream& in, std::string& line);

class SessionReplay {
 public:
  static constexpr int kDiffers = 3;  // exit status of a replay that did not reach the recorded states

  // How long the replay waits for the analytics SDK's threads to do what they had done by a
  // recorded frame, once; after that it goes on without them.
  static constexpr std::chrono::milliseconds kSdkWait{10000};

  // Runs every line after the header. Returns the exit status: 0, kDiffers, or 1 for a damaged line.
  static int run(std::istream& in, engine::Engine& engine, std::ostream& out, std::ostream& err,
                 std::chrono::milliseconds sdkWait = kSdkWait);

  // The first field where two STATEs differ ("coins: 12 vs 30"); empty when equal.
  static std::string firstDifference(const nlohmann::ordered_json& recorded, const nlohmann::ordered_json& replayed);
};

}  // namespace app
