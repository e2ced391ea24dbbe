#pragma once
// The automation's STATE: one compact JSON object describing what a player and a tester can see
// and what is saved, built from the level controller, the saved state, the registries and the UI.
//
//   frame, time, scene, level_unlock, cur_level, txt_level, coins, gems, keys, price_animal,
//   price_human, winstatus, team, allies, enemies, visible, popups, toast, labels
//
// Fields of the game scene read null (or empty lists) while it is not loaded. `team` is the saved
// team record as stored: its JSON, null when none is saved, the raw text when it is not JSON.
#include <string>

#include <nlohmann/json.hpp>

namespace engine {
class Engine;
}

namespace app {

nlohmann::ordered_json buildState(engine::Engine& engine);
// "STATE " followed by the compact JSON.
std::string stateLine(engine::Engine& engine);

}  // namespace app
