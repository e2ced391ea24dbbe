// A service address with a user name and password in it never appears on any line the game prints,
// whether the address is refused or accepted, given by flag or by environment variable: the line
// names the setting and the reason instead.
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/TempDir.h"
#include "engine/core/Redact.h"

extern char** environ;

namespace {

constexpr const char* kSecret = "s3cretPW";

TEST(SecretAddressTest, TextsLoseTheUserInformationOfEveryAddress) {
  const std::pair<std::string, std::string> cases[] = {
      {"unknown option: --ab-url=http://bob:s3cretPW@host:8080/x", "unknown option: --ab-url=http://host:8080/x"},
      {"Open URL: https://bob:s3cretPW@store.example/app?id=1", "Open URL: https://store.example/app?id=1"},
      {"got bob:s3cretPW@host:80 and ftp://a:s3cretPW@h", "got host:80 and ftp://h"},
      {"http://bob:pa/s3cretPW@host", "http://host"},  // a '/' inside the password
      {"--ab-url=x//u:s3cretPW@&b@c/d@t:p://a@b", "--ab-url=b"},  // an '@' before "://": all up to the last '@'
      {"mail name@example.org, path /a/b", "mail name@example.org, path /a/b"},
      {"\"http://x:s3cretPW@h\",'https://y:s3cretPW@h'", "\"http://h\",'https://h'"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(engine::withoutCredentials(in), out) << in;
}

#ifdef PG_GAME_BINARY

struct GameRun {
  int status = -1;
  std::string output;  // standard output and standard error together
};

// Runs the game with `args` and the environment without any PLONKO_ variable but `env`.
GameRun runGame(const std::vector<std::string>& args, const std::vector<std::string>& env) {
  int fds[2];
  GameRun r;
  if (pipe(fds) != 0) return r;
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], STDOUT_FILENO);
    dup2(fds[1], STDERR_FILENO);
    close(fds[0]);
    close(fds[1]);
    std::vector<char*> argv{const_cast<char*>("plonko-gurbit")};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (char** e = environ; *e; ++e)
      if (std::strncmp(*e, "PLONKO_", 7) != 0) envp.push_back(*e);
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    execve(PG_GAME_BINARY, argv.data(), envp.data());
    _exit(127);
  }
  close(fds[1]);
  char buf[4096];
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) r.output.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  int st = 0;
  waitpid(pid, &st, 0);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

TEST(SecretAddressTest, NoLineShowsThePasswordOfARefusedOrAcceptedAddress) {
  testing_support::TempDir dir;
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> env;
    std::string line;  // a text the output must hold
  };
  const std::string pw = kSecret;
  const Case cases[] = {
      {{"--warehouse-url", "ftp://bob:" + pw + "@host"}, {},
       "Bad warehouse address (--warehouse-url, PLONKO_WAREHOUSE_URL): it does not start with http:// or https://"},
      {{"--ab-url", "http://bob:" + pw + "@ho st"}, {}, "Bad A/B address (--ab-url, PLONKO_AB_URL): it holds a space"},
      {{}, {"PLONKO_WAREHOUSE_URL=http://bob:" + pw + "@/path"}, "Bad warehouse address (--warehouse-url, PLONKO_WAREHOUSE_URL): it names no host"},
      {{}, {"PLONKO_AB_URL=http://bob:" + pw + "@host/?q=1"}, "Bad A/B address (--ab-url, PLONKO_AB_URL): a base address takes no query"},
      {{}, {"PLONKO_PROBE_URLS=bob:" + pw + "@host"}, "Bad probe addresses (--probe-urls, PLONKO_PROBE_URLS): address 1: it does not start"},
      {{"--warehouse-url", "http://bob:" + pw + "@127.0.0.1:9"}, {}, "held a user name and password; they were removed"},
      {{}, {"PLONKO_AB_URL=https://bob:" + pw + "@127.0.0.1:9"}, "held a user name and password; they were removed"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--headless", "--seconds", "0", "--data-dir", (dir / "data").string()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const GameRun r = runGame(args, c.env);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find(c.line), std::string::npos) << c.line << "\n" << r.output;
    EXPECT_EQ(r.output.find(kSecret), std::string::npos) << r.output;
  }
  // A flag written with "=" is refused as unknown; its text is quoted without the password.
  const GameRun r = runGame({"--ab-url=http://bob:" + pw + "@host"}, {});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.output.find("unknown option: --ab-url=http://host"), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find(kSecret), std::string::npos) << r.output;
}

#endif

}  // namespace
