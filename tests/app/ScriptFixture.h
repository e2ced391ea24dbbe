#pragma once
// The game scene of GameTest driven through the automation interface: script lines in, the
// runner's output lines and parsed STATE objects out.
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/headless/ScriptRunner.h"
#include "game/GameFixture.h"
#include "game/PrefData.h"

class ScriptTest : public GameTest {
 protected:
  // Runs the script and returns its output lines.
  std::vector<std::string> run(const std::string& script) {
    std::istringstream in(script);
    std::ostringstream out;
    app::ScriptRunner runner(*engine_, out);
    runner.run(in);
    std::vector<std::string> lines;
    std::istringstream split(out.str());
    for (std::string l; std::getline(split, l);) lines.push_back(l);
    return lines;
  }
  // The STATE objects among the lines, in order.
  static std::vector<nlohmann::json> states(const std::vector<std::string>& lines) {
    std::vector<nlohmann::json> out;
    for (const std::string& l : lines)
      if (l.rfind("STATE ", 0) == 0) out.push_back(nlohmann::json::parse(l.substr(6)));
    return out;
  }
  nlohmann::json dump() {
    auto s = states(run("dump"));
    return s.empty() ? nlohmann::json() : s.front();
  }
  // A level with the given progress and saved team, and no start-up popup over the grid.
  void startAt(int levelUnlock, const std::string& savedTeam) {
    PrefData::set_level_unlock(levelUnlock);
    PrefData::set_current_team(savedTeam);
    startGame();
    advance(0.5);
    ASSERT_EQ(dump()["popups"], nlohmann::json::array());
  }
  static bool has(const nlohmann::json& list, const std::string& name) {
    for (const auto& v : list)
      if (v == name) return true;
    return false;
  }
};
