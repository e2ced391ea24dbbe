#pragma once
// The two ways the game runs: in a desktop window on real time, or headless at the fixed step
// (automation scripts, the autoplay bot, a timed run). Both run the same engine and scenes.
#include "app/AppSettings.h"

namespace engine {
class Engine;
}

namespace app {

// Opens the window and runs until it is closed. Returns the process exit status.
int runDesktop(engine::Engine& engine, const AppSettings& settings);
// Runs the script, the bot, or `seconds` of game time. Returns the process exit status.
int runHeadless(engine::Engine& engine, const AppSettings& settings);
// Applies the presentation settings (the font) for the window and for screenshots.
void applyPresentationSettings(const AppSettings& settings);
// Renders the current frame (software renderer, no window needed) to a PNG. False on failure.
bool writeScreenshot(engine::Engine& engine, const std::string& path);

}  // namespace app
