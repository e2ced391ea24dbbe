#include "game/TeamData.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace {

TEST(TeamDataTest, WritesTheCompactFormInMemberOrder) {
  current_team team;
  EXPECT_EQ(team.toJson(), R"({"positions":[]})");
  team.positions.push_back({0, 0, 2});
  EXPECT_EQ(team.toJson(), R"({"positions":[{"type":0,"evolution":0,"index_pos":2}]})");
}

TEST(TeamDataTest, ReadsMembersInAnyOrderAndKeepsEntryOrder) {
  const auto team = current_team::fromJson(
      R"({"extra":1,"positions":[{"index_pos":5,"type":1,"evolution":2,"note":"x"},)"
      R"({"type":0,"evolution":0,"index_pos":1}]})");
  ASSERT_TRUE(team.has_value());
  ASSERT_EQ(team->positions.size(), 2u);
  EXPECT_EQ(team->positions[0], (team_position{1, 2, 5}));
  EXPECT_EQ(team->positions[1], (team_position{0, 0, 1}));
}

TEST(TeamDataTest, UnreadableTextGivesNothingWithAnErrorLine) {
  engine::Log::setConsole(false);
  {
    engine::LogCapture log;
    EXPECT_FALSE(current_team::fromJson("").has_value());  // no team saved: not an error
    EXPECT_EQ(log.count(engine::LogLevel::Error), 0u);
  }
  for (const char* bad : {
           "{", "[]", "null", R"({"positions":{}})", R"({"team":[]})",
           R"({"positions":[{"type":0,"evolution":0}]})",
           R"({"positions":[{"type":"0","evolution":0,"index_pos":1}]})",
           R"({"positions":[{"type":0.5,"evolution":0,"index_pos":1}]})",
           R"({"positions":[{"type":0,"evolution":0,"index_pos":4294967296}]})",
           R"({"positions":[7]})",
       }) {
    engine::LogCapture log;
    EXPECT_FALSE(current_team::fromJson(bad).has_value()) << bad;
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "saved team is unreadable")) << bad;
  }
  engine::Log::setConsole(true);
}

}  // namespace
