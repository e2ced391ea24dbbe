// The level and session forms of ILog reach one call each, keeping the form they were made in, and
// a call applied to another log makes the same form there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analytics/messages/ILog.h"

using namespace orvex;

namespace {

// Writes each level or session call as text: its form and arguments.
class Recorder final : public LogOverloads {
 public:
  std::vector<std::string> calls;

  void AdsLog(int, AdType, const std::string&) override {}
  void FunnelLog(int, const std::string&, const std::string&, int) override {}
  void InAppLog(int, const std::string&, const std::string&, const std::string&, const std::string&,
                const std::optional<std::string>&, const std::string&) override {}
  void PropertyLog(int, const std::string&, const std::string&) override {}
  void ResourceLog(int, FlowType, const std::string&, const std::string&, const std::string&, int) override {}

 protected:
  void LevelLog(const LevelLogCall& c) override {
    calls.push_back("level " + std::to_string(c.level) + Form(c.duration) + " " + std::to_string(c.DurationSeconds()) +
                    " " + std::to_string(c.wave) + " " + c.difficulty + " " + std::to_string(static_cast<int>(c.status)));
  }
  void SessionLog(const SessionLogCall& c) override {
    calls.push_back("session " + (c.maxPassedLevel ? std::to_string(*c.maxPassedLevel) : std::string("-")) +
                    Form(c.sessionTime) + " " + std::to_string(c.SessionSeconds()) + " " + c.gameMod);
  }

 private:
  static std::string Form(const std::variant<int, TimeSpan>& v) { return std::holds_alternative<int>(v) ? " int" : " span"; }
};

}  // namespace

TEST(LogOverloads, EachFormIsOneCallThatKeepsItsFormAndAppliesAsTheSameForm) {
  Recorder direct, applied;
  ILog& log = direct;
  log.LevelLog(3, 42, 1, "hard", LevelStatus::Fail);
  log.LevelLog(4, TimeSpan(12.9), 2, "easy", LevelStatus::Pass);
  log.SessionLog(5, 60, "a");
  log.SessionLog(61, "b");
  log.SessionLog(6, TimeSpan(-1.5), "c");
  log.SessionLog(TimeSpan(3e12), "d");
  const std::vector<std::string> expected{
      "level 3 int 42 1 hard 0", "level 4 span 12 2 easy 1", "session 5 int 60 a",
      "session - int 61 b",      "session 6 span -1 c",      "session - span 2147483647 d"};
  EXPECT_EQ(direct.calls, expected);

  // The same calls made again through ApplyTo arrive in the same forms.
  struct Forward final : LogOverloads {
    ILog* to;
    explicit Forward(ILog* t) : to(t) {}
    void AdsLog(int, AdType, const std::string&) override {}
    void FunnelLog(int, const std::string&, const std::string&, int) override {}
    void InAppLog(int, const std::string&, const std::string&, const std::string&, const std::string&,
                  const std::optional<std::string>&, const std::string&) override {}
    void PropertyLog(int, const std::string&, const std::string&) override {}
    void ResourceLog(int, FlowType, const std::string&, const std::string&, const std::string&, int) override {}
    void LevelLog(const LevelLogCall& c) override { c.ApplyTo(*to); }
    void SessionLog(const SessionLogCall& c) override { c.ApplyTo(*to); }
  } forward(&applied);
  ILog& via = forward;
  via.LevelLog(3, 42, 1, "hard", LevelStatus::Fail);
  via.LevelLog(4, TimeSpan(12.9), 2, "easy", LevelStatus::Pass);
  via.SessionLog(5, 60, "a");
  via.SessionLog(61, "b");
  via.SessionLog(6, TimeSpan(-1.5), "c");
  via.SessionLog(TimeSpan(3e12), "d");
  EXPECT_EQ(applied.calls, expected);
}
