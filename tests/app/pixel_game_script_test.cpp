// A new player's first three levels through the script's pixel path only: `grab` presses the
// middle of the drawn figure, `drop` releases on the middle of the drawn cell or the bin. The
// lesson's move, two merges and a trip onto the bin and back, each checked in the saved team.
#include "ScriptFixture.h"

namespace {

using nlohmann::json;

class PixelGameScript : public ScriptTest {
 protected:
  json step(const std::string& lines) {
    auto out = run(lines + "\ndump\n");
    for (const std::string& l : out) EXPECT_EQ(l.rfind("STATE ", 0), 0u) << lines << ": " << l;
    auto s = states(out);
    return s.empty() ? json() : s.back();
  }
  json until(const std::function<bool(const json&)>& done, double seconds) {
    json s = step("");
    for (double t = 0; !done(s) && t < seconds; t += 0.5) s = step("wait 0.5");
    EXPECT_TRUE(done(s)) << s.dump();
    return s;
  }
  json fight() {
    step("tap btn_start\nwait 1");
    json result = until([](const json& s) { return has(s["popups"], "WinPopup") && s["labels"].contains("txt_next"); }, 120);
    step("tap WinPopup/btn_next\nwait 1.5");
    return result;
  }
  static int saved(const json& s, int kind, int evolution) {
    int n = 0;
    for (const json& p : s["team"]["positions"]) n += p["type"] == kind && p["evolution"] == evolution ? 1 : 0;
    return n;
  }
  static int cellOf(const json& p) { return p["index_pos"]; }
  // Cells of two saved units of the same kind and tier (a pair to merge), or {-1, -1}.
  static std::pair<int, int> pair(const json& s) {
    const json& ps = s["team"]["positions"];
    for (size_t i = 0; i < ps.size(); ++i)
      for (size_t j = i + 1; j < ps.size(); ++j)
        if (ps[i]["type"] == ps[j]["type"] && ps[i]["evolution"] == ps[j]["evolution"]) return {cellOf(ps[i]), cellOf(ps[j])};
    return {-1, -1};
  }
};

TEST_F(PixelGameScript, FirstThreeLevelsThroughThePixelPath) {
  startGame();
  // Level 1: the lesson's move onto the cell its arrow points at.
  step("wait 0.5\ntap buy_human\nwait 2");
  json s = step("grab 1\ndrop 11\nwait 1");
  EXPECT_EQ(s["team"]["positions"][1], json({{"type", 1}, {"evolution", 0}, {"index_pos", 11}}));
  EXPECT_TRUE(has(s["visible"], "btn_start"));
  EXPECT_EQ(fight()["winstatus"], "win");

  // Level 2: the lesson's merge of two melee units.
  s = step("wait 0.5\ntap buy_animal\nwait 1");
  ASSERT_TRUE(has(s["visible"], "arrow_merge"));
  auto [to, from] = pair(s);
  ASSERT_GE(to, 0);
  s = step("grab " + std::to_string(from) + "\ndrop " + std::to_string(to) + "\nwait 8\ntap NewLevelPopup/btn_close\nwait 1");
  EXPECT_EQ(saved(s, 0, 1), 1) << "one tier-2 animal from the merge: " << s["team"].dump();
  EXPECT_EQ(fight()["winstatus"], "win");

  // Level 3: purchases until two equal units stand, their merge, and the bin.
  s = step("wait 0.5");
  ASSERT_EQ(s["level_unlock"], 2);
  for (int i = 0; i < 3 && pair(s).first < 0; ++i) s = step("tap buy_human\nwait 1");
  auto [a, b] = pair(s);
  ASSERT_GE(a, 0) << s["team"].dump();
  const size_t before = s["team"]["positions"].size();
  s = step("grab " + std::to_string(b) + "\ndrop " + std::to_string(a) + "\nwait 8");
  if (has(s["popups"], "NewLevelPopup")) s = step("tap NewLevelPopup/btn_close\nwait 1");
  EXPECT_EQ(s["team"]["positions"].size(), before - 1) << "merged";
  // Onto the bin and back: the unit is offered for deletion and kept.
  const json team = s["team"];
  const int cell = cellOf(team["positions"][0]);
  s = step("grab " + std::to_string(cell) + "\ndrop bin\nwait 0.5");
  EXPECT_TRUE(has(s["popups"], "DeletePopup"));
  s = step("tap DeletePopup/btn_close\nwait 1");
  EXPECT_EQ(s["popups"], json::array());
  EXPECT_EQ(s["team"], team) << "kept where it stood";
  fight();
}

}  // namespace
