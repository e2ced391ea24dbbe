#pragma once
// The two ways the game runs: in a desktop window on real time, or headless at the fixed step
// (automation scripts, the autoplay bot, a timed run). Both run the same engine and scenes.
#include <functional>
#include <optional>
#include <string>

#include "app/AppSettings.h"
#include "engine/ui/RectTransform.h"
#include "scenes/GameContent.h"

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
// Checks the art table against the art folder when the folder exists (every entry's file is
// there; else false and one line in `error`) and has the renderers draw from it.
bool checkArt(const ArtTable& table, std::string& error);
// The table's figure boxes as unit_figure takes them (x, y, w, h shares of the picture).
std::function<std::optional<engine::Rect>(const std::string&)> figureBoxesOf(const ArtTable& table);
// Draws every picture of the table with its name into a PNG, for review. False on failure.
bool writeArtSheet(const GameContent& content, const std::string& path);
// Renders the current frame (software renderer, no window needed) to a PNG. False on failure.
bool writeScreenshot(engine::Engine& engine, const std::string& path);

}  // namespace app
