#pragma once
// The run's session recording or replay, set up from the settings: `--record FILE` records this run
// (SessionRecorder.h); `--script FILE` naming a recording replays it headless (SessionReplay.h).
// main() calls these in order; each is a no-op in a run that neither records nor replays.
#include <string>

#include "app/AppSettings.h"
#include "app/replay/RecordingHeader.h"

namespace engine {
class Engine;
class SettingsStore;
}  // namespace engine

namespace app::session {

// Whether the file's first line is a recording's header.
bool isRecording(const std::string& file);

// Right after the settings are read and before the content loads. Recording: picks a seed when
// none is given and opens the file. Replay: reads the header, refuses a recording of another
// format, build, content or art with one line naming what differs, and takes the recorded seed,
// ad and analytics settings, language, time zone and wall clock. False with `error` to refuse.
bool prepare(AppSettings& settings, int argc, char** argv, std::string& error);
// Once the saved store is open, before the first scene loads. Recording: notes the store's keys.
// Replay: fills an empty store with the recorded keys; a store that holds anything else is refused
// (a replay never writes over saved progress).
bool startStore(engine::SettingsStore& store, std::string& error);
// Once the first scene is loaded: the recorder hooks on.
void attach(engine::Engine& engine);

bool replaying();
// Whether a shown ad closes by itself: as in the recorded run when replaying, else when headless.
bool adsCloseThemselves(bool headless);
// Runs the replay; returns the exit status.
int replay(engine::Engine& engine);
// Before the engine stops: the recorder writes the final state and closes the file.
void finish();

}  // namespace app::session
