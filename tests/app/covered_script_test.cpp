// Script gestures that cannot reach what they aim at say so: a drag under a popup names the popup,
// a tap on the consent question before it has grown in is reported, and `dump` names the popups
// as taps do.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "../engine/TempDir.h"
#include "ScriptFixture.h"
#include "game/PrefData.h"
#include "meta/DailyReward.h"
#include "meta/UIController.h"

namespace {
using nlohmann::json;
}

class CoveredScript : public ScriptTest {};

TEST_F(CoveredScript, ADragUnderAPopupNamesThePopup) {
  PrefData::set_current_team(team({{0, 0, 2}, {1, 0, 7}}));
  PrefData::set_level_unlock(5);  // the one-time offer opens over the grid
  PrefData::set_long_coin(0);
  startGame();
  auto lines = run("wait 2\ndump\ndrag 2 3\ndump");
  auto s = states(lines);
  ASSERT_EQ(s.size(), 2u);
  EXPECT_TRUE(has(s[0]["popups"], "Only1TimePopup"));
  bool reported = false;
  for (const std::string& l : lines) reported |= l == "ERROR line 3: drag: the unit on cell 2 is covered by 'Only1TimePopup'";
  EXPECT_TRUE(reported) << json(lines).dump();
  EXPECT_EQ(s[1]["team"], s[0]["team"]) << "nothing moved";
}

TEST_F(CoveredScript, TheDailyRewardIsDumpedByTheNameItsButtonsAreTappedBy) {
  PrefData::set_level_unlock(3);
  startGame();
  run("wait 1");
  UIController::instace->dailyRewardPopup->Show(1);
  auto s = states(run("wait 0.5\ndump\ntap DailyRewardPopup/btn_close\nwait 0.5\ndump"));
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[0]["popups"], json::array({"DailyRewardPopup"}));
  EXPECT_EQ(s[1]["popups"], json::array());
}

#ifdef PG_GAME_BINARY
// A first start: the consent question grows in during its first frames. A tap on it at once is
// either taken or reported, never lost without a word.
TEST(ConsentScript, ATapOnTheConsentQuestionAtOnceIsTakenOrReported) {
  namespace fs = std::filesystem;
  testing_support::TempDir dir;
  for (const char* first : {"", "frames 1\n"}) {
    SCOPED_TRACE(first);
    const fs::path data = dir / (std::string("data") + (first[0] ? "1" : "0"));
    {
      std::ofstream script(dir / "s.txt");
      script << first << "tap btn_yes\nwait 1\ndump\nquit\n";
    }
    const std::string cmd = "'" + std::string(PG_GAME_BINARY) + "' --headless --data-dir '" + data.string() + "' --script '" +
                            (dir / "s.txt").string() + "' > '" + (dir / "out.txt").string() + "' 2>/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::ifstream in(dir / "out.txt");
    bool error = false, answered = false;
    for (std::string l; std::getline(in, l);) {
      error |= l.rfind("ERROR line", 0) == 0 && l.find("btn_yes") != std::string::npos;
      if (l.rfind("STATE ", 0) == 0) {
        json s = json::parse(l.substr(6));
        answered = std::find(s["popups"].begin(), s["popups"].end(), "PopupGDPR") == s["popups"].end();
      }
    }
    EXPECT_TRUE(error || answered) << "the tap was lost without a word";
  }
}
#endif
