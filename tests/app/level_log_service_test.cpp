// The game run as a program against the development service: one full level posts its level
// message to the warehouse, and the attribution record holds the level's win event.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "devserver/DevServer.h"
#include "engine/TempDir.h"

namespace fs = std::filesystem;
using nlohmann::json;

TEST(LevelLogService, OneLevelPostsItsLevelMessageAndLogsTheWin) {
  const fs::path game = fs::read_symlink("/proc/self/exe").parent_path() / "plonko-gurbit";
  ASSERT_TRUE(fs::exists(game)) << game;
  devserver::DevServer server;
  server.start();
  testing_support::TempDir dir;
  {
    // The SDK starts and sends on real time: real seconds before the level and after it. A first
    // start asks for consent first.
    std::ofstream script(dir / "level.txt");
    script << "realtime 2\ntap btn_yes\nwait 4\ntap buy_human\nwait 2\ndrag 2 12\nwait 1\ntap btn_start\nwait 60\n"
              "tap WinPopup/btn_next\nwait 2\nrealtime 6\ndump\nquit\n";
  }
  const std::string cmd = "'" + game.string() + "' --headless --data-dir '" + (dir / "data").string() + "' --warehouse-url " +
                          server.baseUrl() + " --script '" + (dir / "level.txt").string() + "' > '" + (dir / "out.txt").string() +
                          "' 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  std::ifstream out(dir / "out.txt");
  std::string last, line;
  while (std::getline(out, line))
    if (line.rfind("STATE ", 0) == 0) last = line.substr(6);
  ASSERT_FALSE(last.empty());
  EXPECT_EQ(json::parse(last)["level_unlock"], 1) << "the level was won";

  ASSERT_TRUE(server.waitForRecords(1, std::chrono::seconds(5), "/level-log"));
  auto posted = server.records("/level-log");
  ASSERT_EQ(posted.size(), 1u);
  json wrapper = json::parse(posted[0].body);
  EXPECT_EQ(wrapper["URL"], server.baseUrl() + "/level-log");
  json level = json::parse(wrapper["data"].get<std::string>());
  EXPECT_EQ(level["level"], 1);
  EXPECT_EQ(level["wave"], 0);
  EXPECT_EQ(level["difficulty"], "normal");
  EXPECT_EQ(level["status"], "Pass");
  EXPECT_GT(level["duration"].get<int>(), 0);

  bool win = false;
  std::ifstream attribution(dir / "data" / "attribution.jsonl");
  while (std::getline(attribution, line)) {
    json e = json::parse(line);
    win |= e["event"] == "level_win_1" && e["params"] == json{{"1", "1"}};
  }
  EXPECT_TRUE(win) << "attribution.jsonl holds level_win_1";
}
