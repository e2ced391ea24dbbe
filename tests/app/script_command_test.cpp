#include <gtest/gtest.h>

#include "app/headless/ScriptCommand.h"

using app::parseScriptLine;
using Op = app::ScriptCommand::Op;

TEST(ScriptCommand, ValidLinesAndTheirArguments) {
  struct Case {
    const char* line;
    Op op;
    double seconds;
    int count;
    const char* text;
  };
  const Case cases[] = {
      {"wait 1.5", Op::Wait, 1.5, 0, ""},
      {"  wait 0   # a comment after the command", Op::Wait, 0, 0, ""},
      {"frames 120", Op::Frames, 0, 120, ""},
      {"realtime 2", Op::Realtime, 2, 0, ""},
      {"tap buy_animal", Op::Tap, 0, 0, "buy_animal"},
      {"tap WinPopup/btn_next", Op::Tap, 0, 0, "WinPopup/btn_next"},
      {"pointer up", Op::PointerUp, 0, 0, ""},
      {"sweep", Op::Sweep, 0, 0, ""},
      {"ads unavailable", Op::Ads, 0, 0, "unavailable"},
      {"clock +2h", Op::Clock, 0, 0, "+2h"},
      {"clock 2026-12-22T08:00:00", Op::Clock, 0, 0, "2026-12-22T08:00:00"},
      {"quit", Op::Quit, 0, 0, ""},
      {"dump", Op::Dump, 0, 0, ""},
      {"screenshot out/frame.png", Op::Screenshot, 0, 0, "out/frame.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    app::ParsedLine p = parseScriptLine(c.line);
    ASSERT_TRUE(p.command) << p.error;
    EXPECT_EQ(p.command->op, c.op);
    EXPECT_DOUBLE_EQ(p.command->seconds, c.seconds);
    EXPECT_EQ(p.command->count, c.count);
    EXPECT_EQ(p.command->text, c.text);
  }

  app::ParsedLine drag = parseScriptLine("drag 14 0");
  ASSERT_TRUE(drag.command);
  EXPECT_EQ(drag.command->from, 14);
  EXPECT_EQ(drag.command->to, 0);
  EXPECT_EQ(parseScriptLine("drag 3 delete").command->to, app::ScriptCommand::kDeleteZone);
  app::ParsedLine grab = parseScriptLine("grab 11");
  ASSERT_TRUE(grab.command);
  EXPECT_EQ(grab.command->op, Op::Grab);
  EXPECT_EQ(grab.command->from, 11);
  EXPECT_EQ(parseScriptLine("drop 7").command->to, 7);
  EXPECT_EQ(parseScriptLine("drop bin").command->op, Op::Drop);
  EXPECT_EQ(parseScriptLine("drop bin").command->to, app::ScriptCommand::kDeleteZone);
  app::ParsedLine down = parseScriptLine("pointer down 270.5 480");
  ASSERT_TRUE(down.command);
  EXPECT_EQ(down.command->op, Op::PointerDown);
  EXPECT_FLOAT_EQ(down.command->point.x, 270.5f);
  EXPECT_FLOAT_EQ(down.command->point.y, 480.0f);
  EXPECT_TRUE(parseScriptLine("focus lost").command && !parseScriptLine("focus lost").command->on);
  EXPECT_TRUE(parseScriptLine("pause on").command->on);
}

// Neither a command nor an error: a caller can skip such a line silently. Spaces or a tab before
// the # make no difference.
TEST(ScriptCommand, BlankAndCommentLinesAreNoCommands) {
  for (const char* line : {"", "   ", "# wait 5", "\t# only a comment"}) {
    app::ParsedLine p = parseScriptLine(line);
    EXPECT_FALSE(p.command) << line;
    EXPECT_TRUE(p.error.empty()) << line;
  }
}

TEST(ScriptCommand, BadLinesSayWhy) {
  struct Case {
    const char* line;
    const char* says;
  };
  const Case cases[] = {
      {"jump 3", "unknown command 'jump'"},
      {"wait", "wait needs seconds"},
      {"wait -1", "wait needs seconds"},
      {"wait 1e9", "wait needs seconds"},
      {"wait nan", "wait needs seconds"},
      {"wait 2 3", "wait needs seconds"},
      {"frames 1.5", "frames needs a count"},
      {"frames 99999999999", "frames needs a count"},
      {"drag 15 0", "drag needs a cell 0-14"},
      {"drag 0 -1", "drag needs a cell 0-14"},
      {"drag 0", "drag needs a cell 0-14"},
      {"grab 15", "grab needs a cell 0-14"},
      {"grab", "grab needs a cell 0-14"},
      {"drop delete", "drop needs a cell 0-14 or bin"},
      {"drop -1", "drop needs a cell 0-14 or bin"},
      {"pointer down 10", "pointer needs down X Y"},
      {"pointer sideways 1 2", "pointer needs down X Y"},
      {"ads sometimes", "ads needs complete, fail, unavailable or backup"},
      {"focus maybe", "focus needs gained or lost"},
      {"pause", "pause needs on or off"},
      {"dump now", "dump takes no arguments"},
      {"tap", "tap needs a button name"},
      {"screenshot", "screenshot needs a file name"},
  };
  for (const Case& c : cases) {
    app::ParsedLine p = parseScriptLine(c.line);
    EXPECT_FALSE(p.command) << c.line;
    EXPECT_NE(p.error.find(c.says), std::string::npos) << c.line << " gave: " << p.error;
  }
}
