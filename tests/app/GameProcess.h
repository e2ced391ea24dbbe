#pragma once
// The game as a child process: its standard error read through a pipe, its standard input held open
// (so a script read from "-" waits for lines). Used by the tests that run the game binary itself.
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#ifdef PG_GAME_BINARY

namespace testing_support {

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

inline GameProcess start(const std::vector<std::string>& args) {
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

}  // namespace testing_support

#endif
