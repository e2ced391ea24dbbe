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

#include "engine/TempDir.h"

#ifdef PG_GAME_BINARY

namespace {

struct GameProcess {
  pid_t pid = -1;
  int err = -1;  // the read end of the child's standard error
  int in = -1;   // the write end of its standard input, held open: a script that waits for lines
  std::string log;

  // Reads standard error until `text` has appeared, or until end of file or `seconds` pass.
  bool readUntil(const std::string& text, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (text.empty() || log.find(text) == std::string::npos) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count();
      if (left <= 0) return false;
      pollfd p{err, POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
      char buf[4096];
      const ssize_t n = read(err, buf, sizeof buf);
      if (n <= 0) return text.empty();  // end of file: the process has closed its side
      log.append(buf, static_cast<size_t>(n));
    }
    return true;
  }
};

GameProcess start(const std::vector<std::string>& args) {
  int fds[2], input[2];
  GameProcess r;
  if (pipe(fds) != 0 || pipe(input) != 0) return r;
  r.pid = fork();
  if (r.pid == 0) {
    dup2(input[0], STDIN_FILENO);
    close(input[0]);
    close(input[1]);
    dup2(fds[1], STDERR_FILENO);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    close(fds[0]);
    close(fds[1]);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>("plonko-gurbit"));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(PG_GAME_BINARY, argv.data());
    _exit(127);
  }
  close(fds[1]);
  close(input[0]);
  r.err = fds[0];
  r.in = input[1];
  return r;
}

}  // namespace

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
