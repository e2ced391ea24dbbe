// A script without line ends or without end cannot grow the game's memory: an overlong line is
// skipped with an error line, and past the script's size limit the rest is not read.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ScriptFixture.h"
#include "app/headless/ScriptLines.h"
#include "engine/TempDir.h"

namespace {

// Splits `input` fed in pieces of `chunk` bytes with small limits; each line as its text or "!error".
std::vector<std::string> split(const std::string& input, size_t chunk, size_t maxLine = 8, size_t maxScript = 64) {
  app::ScriptLines lines(maxLine, maxScript);
  std::vector<std::string> out;
  const app::ScriptLines::Handler onLine = [&](const app::ScriptLines::Line& l) {
    out.push_back(std::to_string(l.number) + (l.error.empty() ? ":" + l.text : "!" + l.error));
    return true;
  };
  for (size_t i = 0; i < input.size() && lines.feed(std::string_view(input).substr(i, chunk), onLine); i += chunk) {
  }
  lines.finish(onLine);
  return out;
}

// `n` empty lines numbered from 1, then `last`.
std::vector<std::string> blanks(int n, const std::string& last) {
  std::vector<std::string> v;
  for (int i = 1; i <= n; ++i) v.push_back(std::to_string(i) + ":");
  v.push_back(last);
  return v;
}

TEST(ScriptLinesTest, LinesAreSplitWithinTheLimitsWhateverThePiecesTheyArriveIn) {
  using V = std::vector<std::string>;
  const std::string overlong = "!the line is longer than 8 bytes; it is skipped";
  const std::string full = "!the script is longer than 64 bytes; the rest is not read";
  struct Case {
    std::string input;
    V lines;
  };
  const Case cases[] = {
      {"dump\nquit", V{"1:dump", "2:quit"}},                       // the last line needs no line end
      {"a\r\n\nb\r\n", V{"1:a", "2:", "3:b"}},                     // "\r" before the line end is dropped
      {"12345678\n12345678\r\n", V{"1:12345678", "2:12345678"}},   // exactly at the limit
      {"123456789\ndump\n", V{"1" + overlong, "2:dump"}},          // one over: skipped, the run goes on
      {std::string(40, 'x') + "\nz", V{"1" + overlong, "2:z"}},
      {std::string(40, 'x'), V{"1" + overlong}},                   // no line end at all
      {std::string(70, '\n'), blanks(64, "65" + full)},           // 64 bytes read, the 65th line is not
      {std::string(60, '\n') + "dump\n", blanks(60, "61" + full)},  // a line cut by the limit does not run
      {std::string(100, 'x'), V{"1" + full}},                      // /dev/zero in small
  };
  for (const Case& c : cases)
    for (size_t chunk : {1, 3, 7, 4096}) EXPECT_EQ(split(c.input, chunk), c.lines) << "chunk " << chunk << ": " << c.input.substr(0, 20);
}

}  // namespace

TEST_F(ScriptTest, AnOverlongLineIsAnErrorLineAndTheNextLineRuns) {
  startGame();
  const auto lines = run(std::string(app::ScriptLines::kMaxLineBytes + 1, 'w') + "\ndump\n");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "ERROR line 1: the line is longer than 65536 bytes; it is skipped");
  EXPECT_EQ(lines[1].rfind("STATE ", 0), 0u);
  EXPECT_EQ(run("wait 0.1 " + std::string(app::ScriptLines::kMaxLineBytes - 9, ' ') + "\n").size(), 0u)
      << "a line at the limit runs";
}

#ifdef PG_GAME_BINARY

namespace {

struct Outcome {
  int status = -1;
  std::string output;
  long peakKb = 0;  // the child's peak resident memory
};

// Runs the game headless on `script` (a file name, or "-" with /dev/zero on standard input).
Outcome runScript(const std::string& script, const std::string& dataDir) {
  int fds[2];
  Outcome o;
  if (pipe(fds) != 0) return o;
  const pid_t pid = fork();
  if (pid == 0) {
    if (script == "-") freopen("/dev/zero", "r", stdin);
    dup2(fds[1], STDOUT_FILENO);
    dup2(fds[1], STDERR_FILENO);
    close(fds[0]);
    close(fds[1]);
    execl(PG_GAME_BINARY, "plonko-gurbit", "--headless", "--data-dir", dataDir.c_str(), "--script", script.c_str(), nullptr);
    _exit(127);
  }
  close(fds[1]);
  char buf[4096];
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) o.output.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  int st = 0;
  rusage use{};
  wait4(pid, &st, 0, &use);
  o.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  o.peakKb = use.ru_maxrss;
  return o;
}

}  // namespace

TEST(ScriptBoundsTest, DevZeroAsAScriptEndsAtTheSizeLimitWithAnErrorLine) {
  testing_support::TempDir dir;
  for (const std::string script : {"/dev/zero", "-"}) {
    const Outcome o = runScript(script, (dir / "data").string());
    EXPECT_EQ(o.status, 0) << script << "\n" << o.output;
    EXPECT_NE(o.output.find("ERROR line 1: the script is longer than 67108864 bytes; the rest is not read"), std::string::npos)
        << script << "\n" << o.output.substr(0, 2000);
    // No copy of the input is kept: far below the 64 MiB read (sanitizer builds use more of their own).
    EXPECT_LT(o.peakKb, 1024 * 1024) << script;
  }
}

#endif
