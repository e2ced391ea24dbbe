// A new player's first three levels, played only through the automation interface: script lines
// in, STATE lines out.
#include "ScriptFixture.h"

namespace {

using nlohmann::json;

// Builds the "team" value a STATE line should hold from {type, evolution, index_pos} triples. JSON
// arrays compare in order, so the units must be listed in the order the game keeps them, not
// sorted by cell.
json positions(std::initializer_list<std::array<int, 3>> units) {
  json p = json::array();
  for (const auto& u : units) p.push_back({{"type", u[0]}, {"evolution", u[1]}, {"index_pos", u[2]}});
  return {{"positions", p}};
}

}  // namespace

class NewPlayerScript : public ScriptTest {
 protected:
  // The added dump makes the last STATE line describe the game after all the given commands. Any
  // output line that is not a STATE line fails the test, and with no STATE at all the result is a
  // null value.
  json step(const std::string& lines) {
    auto out = run(lines + "\ndump\n");
    for (const std::string& l : out) EXPECT_EQ(l.rfind("STATE ", 0), 0u) << l;
    auto s = states(out);
    return s.empty() ? json() : s.back();
  }
  // Half-second waits until the STATE satisfies `done`, at most `seconds`.
  json until(const std::function<bool(const json&)>& done, double seconds) {
    // The first look takes no waiting, so a condition that already holds returns at once. After
    // that each round plays half a second: a limit of 120 allows at most 240 rounds. On a timeout
    // the check fails, but the last STATE is still returned.
    json s = step("");
    for (double t = 0; !done(s) && t < seconds; t += 0.5) s = step("wait 0.5");
    EXPECT_TRUE(done(s)) << s.dump();
    return s;
  }
  // Starts the battle and takes the result popup's next step; returns the STATE of the result.
  json fight() {
    json s = step("tap btn_start\nwait 1");
    EXPECT_FALSE(has(s["visible"], "btn_start"));
    // WinPopup alone is not enough: its txt_next label must be listed too before btn_next is
    // tapped. The same popup ends a lost level, so the caller reads winstatus to tell the two
    // apart. The STATE is kept from before the tap, because afterwards winstatus is back to
    // "none".
    json result = until([](const json& s) { return has(s["popups"], "WinPopup") && s["labels"].contains("txt_next"); }, 120);
    json next = step("tap WinPopup/btn_next\nwait 1.5");
    EXPECT_EQ(next["popups"], json::array());
    EXPECT_EQ(next["winstatus"], "none");
    return result;
  }
};

// One continuous game: each level starts with the team, coins and gems the one before it left, so
// the steps cannot be reordered or run alone.
TEST_F(NewPlayerScript, FirstThreeLevels) {
  startGame();

  // Level 1: the guided ranged purchase, the move onto cell 12, a battle.
  json s = step("wait 0.5");
  EXPECT_EQ(s["txt_level"], "关卡 1");
  EXPECT_EQ(s["coins"], 30);
  EXPECT_EQ(s["price_animal"], 0);
  EXPECT_EQ(s["price_human"], 0);
  EXPECT_EQ(s["team"], positions({{0, 0, 2}}));
  EXPECT_TRUE(has(s["visible"], "buy_human") && has(s["visible"], "buy_human/hand") && has(s["visible"], "fade_button"));
  EXPECT_FALSE(has(s["visible"], "buy_animal"));

  s = step("tap buy_human\nwait 2");
  EXPECT_EQ(s["coins"], 30) << "the first unit costs the price not yet computed: 0";
  EXPECT_EQ(s["team"], positions({{0, 0, 2}, {1, 0, 1}}));
  EXPECT_EQ(s["price_animal"], 2);
  EXPECT_EQ(s["price_human"], 2);
  EXPECT_TRUE(has(s["visible"], "arrow_move_animal"));
  EXPECT_FALSE(has(s["visible"], "fade_button") || has(s["visible"], "buy_human") || has(s["visible"], "btn_start"));

  // The moved unit keeps its place in the list and only its cell changes from 2 to 12. The start
  // button, hidden until now, appears once this move is done.
  s = step("drag 2 12\nwait 1");
  EXPECT_EQ(s["team"], positions({{0, 0, 12}, {1, 0, 1}}));
  EXPECT_FALSE(has(s["visible"], "arrow_move_animal"));
  EXPECT_TRUE(has(s["visible"], "btn_start"));
  json result = fight();
  EXPECT_EQ(result["winstatus"], "win");
  EXPECT_EQ(result["labels"]["WinPopup/txt_gem"], "10");
  // What a battle pays is read from the STATE rather than fixed, and the wallet checks of level 2
  // are made relative to it.
  const int64_t coinsAfter1 = result["coins"];
  EXPECT_GT(coinsAfter1, 30) << "hits pay coins";

  // Level 2: the guided melee purchase and the merge, with its new-tier close-up and popup.
  s = step("wait 0.5");
  EXPECT_EQ(s["level_unlock"], 1);
  EXPECT_EQ(s["txt_level"], "关卡 2");
  EXPECT_EQ(s["gems"], 10);
  EXPECT_EQ(s["coins"], coinsAfter1);
  EXPECT_EQ(s["team"], positions({{0, 0, 12}, {1, 0, 1}})) << "the team comes back on its cells";
  EXPECT_EQ(s["price_animal"], 2) << "one animal counted so far";
  EXPECT_EQ(s["price_human"], 2 + 20);
  EXPECT_TRUE(has(s["visible"], "buy_animal/hand") && has(s["visible"], "fade_button"));
  EXPECT_FALSE(has(s["visible"], "buy_human"));

  s = step("tap buy_animal\nwait 1");
  EXPECT_EQ(s["coins"], coinsAfter1 - 2);
  EXPECT_EQ(s["team"], positions({{0, 0, 12}, {1, 0, 1}, {0, 0, 11}})) << "the second level's melee unit lands on cell 11";
  EXPECT_TRUE(has(s["visible"], "arrow_merge"));

  // The wait covers both the close-up and the popup after it. The merged unit takes the cell it
  // was dropped on, with evolution 0 turned into 1, and is listed last, behind the ranged unit.
  s = step("drag 11 12\nwait 8");
  EXPECT_EQ(s["team"], positions({{1, 0, 1}, {0, 1, 12}}));
  EXPECT_EQ(s["popups"], json::array({"NewLevelPopup"}));
  s = step("tap NewLevelPopup/btn_close\nwait 1");
  EXPECT_EQ(s["popups"], json::array());
  EXPECT_EQ(s["price_animal"], 4 + 20 * 3 * 3) << "tier 2 reached; the merged unit counts as the third animal";
  EXPECT_TRUE(has(s["visible"], "btn_start"));
  EXPECT_FALSE(has(s["visible"], "arrow_merge") || has(s["visible"], "fade_button"));
  result = fight();
  EXPECT_EQ(result["winstatus"], "win");
  const int64_t coinsAfter2 = result["coins"];

  // Level 3: no guidance; the buy buttons follow the wallet.
  s = step("wait 0.5");
  EXPECT_EQ(s["level_unlock"], 2);
  EXPECT_EQ(s["txt_level"], "关卡 3");
  EXPECT_EQ(s["gems"], 20);
  EXPECT_FALSE(has(s["visible"], "fade_button"));
  const int64_t price = s["price_human"];
  // The purchase below needs a wallet that covers the price, so the test stops here if the first
  // two battles paid too little.
  ASSERT_TRUE(coinsAfter2 >= price);
  EXPECT_TRUE(has(s["visible"], "buy_human"));
  s = step("tap buy_human\nwait 1");
  EXPECT_EQ(s["coins"], coinsAfter2 - price);
  EXPECT_EQ(s["team"]["positions"].size(), 3u);
  result = fight();
  s = step("wait 0.5");
  // Level 3 may be won or lost, and both outcomes are checked. A win unlocks level 4 and adds 10
  // gems to the 20; a loss leaves both as they were and shows level 3 again.
  const bool won = result["winstatus"] == "win";
  EXPECT_EQ(s["level_unlock"], won ? 3 : 2);
  EXPECT_EQ(s["txt_level"], won ? "关卡 4" : "关卡 3");
  EXPECT_EQ(s["gems"], won ? 30 : 20);
  EXPECT_EQ(s["team"]["positions"].size(), 3u) << "fallen units come back for the next level";
}
