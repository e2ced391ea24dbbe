// SIGTERM and SIGINT end a running game through its normal stop path: the analytics stop hook runs,
// the settings store is saved and the process exits with status 0 instead of dying by the signal.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/GameProcess.h"
#include "engine/TempDir.h"

#ifdef PG_GAME_BINARY

using testing_support::GameProcess;
using testing_support::start;

TEST(StopSignalTest, SigtermAndSigintTakeTheStopPathOfQuit) {
  struct Case {
    int sig;
    const char* name;
    std::vector<std::string> run;  // far longer than the test waits
  };
  const Case cases[] = {
      {SIGTERM, "SIGTERM", {"--headless", "--seconds", "1000000"}},
      {SIGINT, "SIGINT", {"--headless", "--autoplay", "100000"}},
      {SIGTERM, "SIGTERM", {"--script", "-"}},  // blocked reading the next line
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " during " + c.run.front() + " " + c.run.back());
    testing_support::TempDir dir;
    std::vector<std::string> args = c.run;
    args.insert(args.end(), {"--data-dir", dir.path().string(), "--seed", "7"});
    GameProcess run = start(args);
    ASSERT_GT(run.pid, 0);
    // The data folder is reported after the handlers are in place.
    ASSERT_TRUE(run.readUntil("Data folder", 30)) << run.log;
    kill(run.pid, c.sig);
    const bool ended = run.readUntil("", 60);
    if (!ended) kill(run.pid, SIGKILL);
    int status = 0;
    waitpid(run.pid, &status, 0);
    close(run.err);
    close(run.in);
    ASSERT_TRUE(ended) << "still running after the signal:\n" << run.log;
    ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal itself";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_NE(run.log.find(std::string(c.name) + " received: stopping the game"), std::string::npos) << run.log;
    EXPECT_NE(run.log.find("On Game Quit"), std::string::npos) << "the analytics stop hook ran";
    EXPECT_NE(run.log.find("Stopped on request"), std::string::npos) << "main ended normally";
  }
}

#endif
