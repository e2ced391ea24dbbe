// One game per data folder: a second game started on a folder in use refuses it with one line
// naming the folder and the process holding it, and a folder left by a killed game is usable again.
#include <signal.h>
#include <sys/wait.h>

#include <string>

#include <gtest/gtest.h>

#include "app/GameProcess.h"
#include "engine/TempDir.h"

#ifdef PG_GAME_BINARY

namespace {

using testing_support::GameProcess;

int waitFor(GameProcess& run) {
  const bool ended = run.readUntil("", 60);
  if (!ended) kill(run.pid, SIGKILL);
  int status = 0;
  waitpid(run.pid, &status, 0);
  close(run.err);
  close(run.in);
  return ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(FolderLockGameTest, SecondGameRefusesTheFolderUntilTheFirstIsKilled) {
  testing_support::TempDir dir;
  const std::vector<std::string> args = {"--script", "-", "--data-dir", dir.path().string(), "--seed", "7"};

  GameProcess first = testing_support::start(args);
  ASSERT_GT(first.pid, 0);
  ASSERT_TRUE(first.readUntil("Data folder", 30)) << first.log;

  GameProcess second = testing_support::start(args);
  ASSERT_GT(second.pid, 0);
  EXPECT_EQ(waitFor(second), 1) << second.log;
  EXPECT_NE(second.log.find("the data folder " + dir.path().string() + " is in use by another running game (process " +
                            std::to_string(first.pid) + ")"),
            std::string::npos)
      << second.log;
  EXPECT_EQ(second.log.find("Data folder"), std::string::npos) << "the second game went on:\n" << second.log;

  // Killed without any chance to clean up: the kernel drops the lock with the process.
  kill(first.pid, SIGKILL);
  int status = 0;
  waitpid(first.pid, &status, 0);
  close(first.err);
  close(first.in);

  GameProcess third = testing_support::start(args);
  ASSERT_GT(third.pid, 0);
  ASSERT_TRUE(third.readUntil("Data folder", 30)) << third.log;
  close(third.in);  // the end of the script: the game quits normally
  third.in = -1;
  EXPECT_EQ(waitFor(third), 0) << third.log;
}

}  // namespace

#endif
