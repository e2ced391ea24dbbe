// The game run as a program against the development service, from a first start at level 4: the
// consent question, a rewarded video, and what the view leaves in the records and the warehouse.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "devserver/DevServer.h"
#include "engine/TempDir.h"
#include "engine/settings/DataFolder.h"
#include "engine/settings/SettingsStore.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Expects one JSON value on each line. A malformed line throws and so fails the test, while a
// missing file gives an empty list.
std::vector<json> jsonLines(const fs::path& file) {
  std::vector<json> out;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) out.push_back(json::parse(line));
  return out;
}

// The game's output mixes other lines with the dumps, so only those starting with "STATE " are
// parsed, from the sixth character on.
std::vector<json> statesOf(const fs::path& file) {
  std::vector<json> out;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("STATE ", 0) == 0) out.push_back(json::parse(line.substr(6)));
  return out;
}

bool has(const json& list, const std::string& name) {
  for (const auto& v : list)
    if (v == name) return true;
  return false;
}

}  // namespace

TEST(AdsScript, AFirstStartAtLevel4WatchesAVideoAndItIsLoggedEverywhere) {
#ifdef PG_GAME_BINARY
  const fs::path game = PG_GAME_BINARY;
#else
  // Without a configured path, the game is looked for beside the running test program.
  const fs::path game = fs::read_symlink("/proc/self/exe").parent_path() / "plonko-gurbit";
#endif
  ASSERT_TRUE(fs::exists(game)) << game;
  devserver::DevServer server;
  server.start();
  testing_support::TempDir dir;
  const fs::path data = dir / "data";
  {
    // A player at level 4 (index 3), where the home screen offers coins for a video.
    fs::create_directories(data);
    // The settings are saved before the game is launched, so it starts from them. The coins are
    // stored as text, the level as a number.
    auto store = engine::SettingsStore::open(engine::DataFolder::settingsFile(data));
    store->setInt("level_unlock", 3);
    store->setString("long_coin", "100");
    store->save();
  }
  {
    // The SDK starts and sends on real time: real seconds before the video and after it.
    std::ofstream script(dir / "ads.txt");
    // Three dumps give the three states checked below: the consent question open, the home screen
    // after it is answered, and the wallet after the video. The stream closes with this block,
    // before the game reads the script.
    script << "realtime 3\ndump\ntap btn_yes\nwait 4\ndump\ntap btn_add_coin\nwait 0.2\nscreenshot "
           << (dir / "video.png").string() << "\nwait 1\ndump\nrealtime 3\nquit\n";
  }
  const std::string cmd = "'" + game.string() + "' --headless --data-dir '" + data.string() + "' --warehouse-url " +
                          server.baseUrl() + " --script '" + (dir / "ads.txt").string() + "' > '" + (dir / "out.txt").string() +
                          "' 2>&1";
  // The call blocks until the game has exited, so its output and logs are complete when they are
  // read.
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  const auto states = statesOf(dir / "out.txt");
  ASSERT_EQ(states.size(), 3u);
  EXPECT_TRUE(has(states[0]["popups"], "PopupGDPR")) << "the consent question of the first start";
  const json& before = states[1];
  const json& after = states[2];
  EXPECT_FALSE(has(before["popups"], "PopupGDPR"));
  EXPECT_EQ(before["level_unlock"], 3);
  const std::string offer = before["labels"].value("txt_add_coin", "");
  // The label has to start with a plus sign, because the amount is read from what follows it: with
  // "+50" the wallet should go from 100 to 150.
  ASSERT_EQ(offer.rfind("+", 0), 0u) << before.dump();
  EXPECT_EQ(before["coins"], 100);
  EXPECT_EQ(after["coins"].get<int64_t>(), 100 + std::stoll(offer.substr(1))) << "the offer's coins are in the wallet";
  EXPECT_TRUE(fs::exists(dir / "video.png")) << "the video on screen";

  std::vector<std::string> events;
  for (const json& e : jsonLines(data / "attribution.jsonl")) {
    // Entries without an event, such as the revenue one, are left out. The prefix includes the
    // underscore, so "level 3 rw at ..." with its space stays in the list.
    if (!e.contains("event") || e["event"].get<std::string>().rfind("level_", 0) == 0) continue;  // the level's own events
    events.push_back(e["event"]);
    EXPECT_EQ(e["params"], json({{"3", "3"}})) << e.dump();
  }
  EXPECT_EQ(events, (std::vector<std::string>{"unique_user", "level 3 rw at rw_add_coin_in_home", "ads_count 1 at level 3 at rw_add_coin_in_home"}));
  size_t revenue = 0;
  // contains() gives a bool, so the sum counts the entries that carry revenue.
  for (const json& e : jsonLines(data / "attribution.jsonl")) revenue += e.contains("revenue");
  EXPECT_EQ(revenue, 1u) << "the impression's revenue";

  std::vector<std::string> ads;
  // An entry without an outcome becomes its op and a bare colon instead of throwing.
  for (const json& e : jsonLines(data / "ads.jsonl")) ads.push_back(e["op"].get<std::string>() + ":" + e.value("outcome", ""));
  EXPECT_TRUE(std::find(ads.begin(), ads.end(), "show_rewarded:complete") != ads.end()) << json(ads).dump();

  ASSERT_TRUE(server.waitForRecords(1, std::chrono::seconds(5), "/ads-log"));
  auto posted = server.records("/ads-log");
  ASSERT_EQ(posted.size(), 1u);
  // Parsed twice because the body is a JSON object whose "data" member is a string that holds JSON
  // itself.
  json message = json::parse(json::parse(posted[0].body)["data"].get<std::string>());
  // The saved index 3 is sent as 4, while the attribution events above keep the 3.
  EXPECT_EQ(message["level"], 4) << "the warehouse counts levels from 1";
  EXPECT_EQ(message["adWhere"], "rw_add_coin_in_home");
  EXPECT_EQ(message["type"], "Reward");
}
