// Console lines: colour tags become terminal colours on a terminal and vanish elsewhere.
#include <gtest/gtest.h>

#include "engine/core/Log.h"

using engine::Log;

namespace {

TEST(LogConsoleTest, ColourTagsBecomeTerminalColoursOrAreLeftOut) {
  struct Case {
    const char* in;
    const char* terminal;
    const char* plain;
  };
  const Case cases[] = {
      {"<color=#ecbd77> On Game Quit </color>", "\x1b[38;2;236;189;119m On Game Quit \x1b[0m", " On Game Quit "},
      {"a <color=#FF000080>b</color> c", "a \x1b[38;2;255;0;0mb\x1b[0m c", "a b c"},
      // A nested colour ends back in the outer one.
      {"<color=red>x<color=#00ff00>y</color>z</color>", "\x1b[38;2;255;0;0mx\x1b[38;2;0;255;0my\x1b[38;2;255;0;0mz\x1b[0m",
       "xyz"},
      // An unclosed tag is closed at the end of the line.
      {"<color=#0000ff>open", "\x1b[38;2;0;0;255mopen\x1b[0m", "open"},
      // What is not a colour tag stays as written.
      {"<color=#zzz>q</colour> 1 < 2 <b>", "<color=#zzz>q</colour> 1 < 2 <b>", "<color=#zzz>q</colour> 1 < 2 <b>"},
      {"no tags", "no tags", "no tags"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Log::consoleText(c.in, true), c.terminal) << c.in;
    EXPECT_EQ(Log::consoleText(c.in, false), c.plain) << c.in;
  }
}

TEST(LogConsoleTest, SinksGetTheMessageAsWritten) {
  engine::LogCapture capture;
  Log::info("<color=#ecbd77>tagged</color>");
  EXPECT_TRUE(capture.contains(engine::LogLevel::Info, "<color=#ecbd77>tagged</color>"));
}

}  // namespace
