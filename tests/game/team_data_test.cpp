/*
 * Covers the saved team's text form in both directions. toJson writes it compactly; fromJson
 * returns an optional that is empty when the text as a whole cannot be used, while a bad entry
 * costs just that entry. Expected errors are kept off the console and read through a LogCapture
 * made anew for each case, so its counts start at zero.
 */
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
  // Members are matched by name and unknown ones such as extra and note are skipped, so the first
  // entry reads as type 1, evolution 2, cell 5.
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
  // Only the first text is broken JSON; the others parse but are not an object with a positions
  // array.
  for (const char* bad : {"{", "[]", "null", R"({"positions":{}})", R"({"team":[]})"}) {
    engine::LogCapture log;
    EXPECT_FALSE(current_team::fromJson(bad).has_value()) << bad;
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "saved team is unreadable")) << bad;
  }
  engine::Log::setConsole(true);
}

TEST(TeamDataTest, AMalformedEntryIsDroppedAloneWithAnErrorLine) {
  engine::Log::setConsole(false);
  const char* good1 = R"({"type":0,"evolution":3,"index_pos":4})";
  const char* good2 = R"({"type":1,"evolution":0,"index_pos":9})";
  // Numbers must be written as integers, so even 1.0 is refused. 4294967296 is 2^32 and would turn
  // into cell 0 if it were cut to 32 bits.
  for (const char* bad : {
           R"({"type":0,"evolution":1.0,"index_pos":1})",
           R"({"type":0,"evolution":"1","index_pos":1})",
           R"({"type":0.5,"evolution":0,"index_pos":1})",
           R"({"type":0,"evolution":0})",
           R"({"type":0,"evolution":0,"index_pos":4294967296})",
           R"({"type":null,"evolution":0,"index_pos":1})",
           "7",
           "[0,0,1]",
       }) {
    const std::string text = std::string(R"({"positions":[)") + good1 + "," + bad + "," + good2 + "]}";
    engine::LogCapture log;
    size_t dropped = 0;
    const auto team = current_team::fromJson(text, &dropped);
    ASSERT_TRUE(team.has_value()) << bad;
    EXPECT_EQ(team->positions, (std::vector<team_position>{{0, 3, 4}, {1, 0, 9}})) << bad;
    EXPECT_EQ(dropped, 1u) << bad;
    EXPECT_EQ(log.count(engine::LogLevel::Error), 1u) << bad;
    // Entries are numbered from 0, so the bad one in the middle is entry 1.
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "Saved team entry dropped (entry 1 ")) << bad;
  }
  engine::Log::setConsole(true);
}

}  // namespace
