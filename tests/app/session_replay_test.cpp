// A session recorded with --record replays headless with --script to the same states, saved store
// and queued analytics messages; a recording that does not fit this build is refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "devserver/DevServer.h"
#include "engine/TempDir.h"
#include "engine/settings/DataFolder.h"
#include "engine/settings/SettingsStore.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

fs::path gameBinary() {
#ifdef PG_GAME_BINARY
  return PG_GAME_BINARY;
#else
  return fs::read_symlink("/proc/self/exe").parent_path() / "plonko-gurbit";
#endif
}

std::string q(const fs::path& p) { return "'" + p.string() + "'"; }

// Runs the game with `args`; standard output and error go to files of `dir` named by `tag`.
int runGame(const fs::path& dir, const std::string& tag, const std::string& args, const std::string& env = "") {
  const std::string cmd = env + " " + q(gameBinary()) + " " + args + " > " + q(dir / (tag + ".out")) + " 2> " + q(dir / (tag + ".err"));
  const int rc = std::system(cmd.c_str());
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

std::string readText(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> lines(const fs::path& file) {
  std::vector<std::string> out;
  std::ifstream in(file);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

std::vector<std::string> stateLines(const fs::path& file) {
  std::vector<std::string> out;
  for (const std::string& l : lines(file))
    if (l.rfind("STATE ", 0) == 0) out.push_back(l);
  return out;
}

// The saved store: the game's own keys as they are, and the analytics SDK's queued messages as a
// sorted list (the SDK's worker threads may queue a held message a little earlier or later),
// without their journal and batch numbers (the SDK's bookkeeping, like a send time). Resource
// messages carry totals over windows of real time, which a slower or faster run cuts elsewhere
// (140 + 40 in one, 90 + 90 in the other): they are compared as one sum per item instead.
struct Saved {
  std::map<std::string, std::string> game;
  std::vector<std::string> queued;
  bool operator==(const Saved&) const = default;
};

Saved savedStore(const fs::path& dataDir) {
  Saved s;
  std::map<std::string, long long> resourceTotals;
  auto store = engine::SettingsStore::open(engine::DataFolder::settingsFile(dataDir));
  for (const auto& [key, value] : store->entries()) {
    const std::string text = std::holds_alternative<int32_t>(value) ? std::to_string(std::get<int32_t>(value)) : std::get<std::string>(value);
    if (key.rfind("Orvex_SDK_Request_Queue_", 0) == 0 && key != "Orvex_SDK_Request_Queue_size" && key != "Orvex_SDK_Request_Queue_ids") {
      // The message: its address and body, without the SDK's numbering of it within its batch.
      const json wrapper = json::parse(text, nullptr, false);
      json body = wrapper.is_object() && wrapper["data"].is_string() ? json::parse(wrapper["data"].get<std::string>(), nullptr, false) : json();
      if (body.is_object()) body.erase("apiId");
      const std::string url = wrapper.value("URL", "?");
      if (url.ends_with("/resource-log") && body.is_object() && body["amount"].is_number_integer()) {
        const long long amount = body["amount"].get<long long>();
        body.erase("amount");
        resourceTotals[url + " " + body.dump()] += amount;
      } else {
        s.queued.push_back(url + " " + body.dump());
      }
    }
    else if (key.rfind("Orvex_SDK_", 0) != 0) s.game[key] = text;
  }
  for (const auto& [item, total] : resourceTotals) s.queued.push_back(item + " total " + std::to_string(total));
  std::sort(s.queued.begin(), s.queued.end());
  return s;
}

// The message bodies a dev server received, by kind (the request path), sorted (the SDK posts on
// timers of its own), each without the fields that depend on real time or on delivery:
//  - the request's arrival time, sequence number and headers, and the wrapper's "URL" (it names
//    the server's port) and "FailCount" (delivery attempts): not part of the message;
//  - a resource message's "amount" and "apiId": the SDK sums resource events over windows of real
//    time, which a faster run cuts elsewhere (140 + 40 or 90 + 90), so the totals are compared as
//    one sum per item, and the number of resource messages, so their numbering, may differ.
// Every other field is compared as posted, the other kinds' "apiId" too. (A session message
// reports the play time of the run before, as saved; a run's own real play time is posted only by
// the next run.)
std::map<std::string, std::vector<std::string>> postedByKind(const devserver::DevServer& server) {
  std::map<std::string, std::vector<std::string>> kinds;
  std::map<std::string, long long> resourceTotals;
  for (const devserver::RecordedRequest& r : server.records()) {
    const json wrapper = json::parse(r.body, nullptr, false);
    json body = wrapper.is_object() && wrapper["data"].is_string() ? json::parse(wrapper["data"].get<std::string>(), nullptr, false) : json(r.body);
    if (r.path == "/resource-log" && body.is_object() && body["amount"].is_number_integer()) {
      const long long amount = body["amount"].get<long long>();
      body.erase("amount");
      body.erase("apiId");
      resourceTotals[body.dump()] += amount;
    } else {
      kinds[r.path].push_back(body.dump());
    }
  }
  for (const auto& [item, total] : resourceTotals) kinds["/resource-log"].push_back(item + " total " + std::to_string(total));
  for (auto& [kind, bodies] : kinds) std::sort(bodies.begin(), bodies.end());
  return kinds;
}

std::vector<json> recordingLines(const fs::path& file) {
  std::vector<json> out;
  for (const std::string& l : lines(file)) out.push_back(json::parse(l));
  return out;
}

}  // namespace

// A new player in a window (SDL's dummy driver), driven through mouse events in window pixels:
// the consent popup, a purchase and a move, a battle and its result popup, a rewarded video closed
// by its button after the countdown, a purchase and a merge with its popup. Two headless replays
// reach the same STATE at the same frames as the window did, and the same saved store, ad and
// analytics records and queued analytics messages.
TEST(SessionReplay, AWindowSessionReplaysHeadlessToTheSameStatesAndStore) {
  ASSERT_TRUE(fs::exists(gameBinary()));
  testing_support::TempDir dir;
  {
    std::ofstream script(dir / "window.txt");
    script << "wait 1\ntap btn_yes\nwait 3\ntap buy_human\nwait 2\ndrag 2 12\nwait 1\ndump\n"
              "tap btn_start\nwait 20\ndump\n"
              "tap WinPopup/btn_bonus_coin\nwait 0.3\ndump\nwait 5.5\ntap btn_close_ad\nwait 1\ndump\n"
              "tap WinPopup/btn_next\nwait 1.5\ntap buy_animal\nwait 1\ndrag 11 12\nwait 8\ndump\n"
              "tap NewLevelPopup/btn_close\nwait 1\ndump\nquit\n";
  }
  const fs::path rec = dir / "session.jsonl";
  ASSERT_EQ(runGame(dir.path(), "window", "--data-dir " + q(dir / "window") + " --record " + q(rec) + " --window-script " + q(dir / "window.txt"),
                    "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy"),
            0)
      << readText(dir / "window.err");
  const std::vector<std::string> window = stateLines(dir / "window.out");
  ASSERT_EQ(window.size(), 6u) << readText(dir / "window.out");
  ASSERT_EQ(lines(dir / "window.out").size(), 6u) << "no script errors: " << readText(dir / "window.out");
  std::vector<json> s;
  for (const std::string& l : window) s.push_back(json::parse(l.substr(6)));
  EXPECT_EQ(s[1]["winstatus"], "win");
  EXPECT_EQ(s[1]["popups"], json::array({"WinPopup"}));
  EXPECT_EQ(s[2]["coins"], s[1]["coins"]) << "no reward while the video counts down";
  EXPECT_GT(s[3]["coins"], s[2]["coins"]) << "the video's reward was paid once its close button was pressed";
  EXPECT_NE(readText(dir / "window" / "ads.jsonl").find(R"({"op":"close_rewarded","outcome":"rewarded"})"), std::string::npos);
  EXPECT_EQ(s[4]["popups"], json::array({"NewLevelPopup"})) << "the merge reached a new tier";

  // The recording: a header naming the build and the content, pointer events, and the window's
  // own frame steps, which vary.
  const std::vector<json> recorded = recordingLines(rec);
  ASSERT_GT(recorded.size(), 100u);
  EXPECT_EQ(recorded.front()["mode"], "window");
  EXPECT_EQ(recorded.front()["content"].get<std::string>().size(), 64u);
  std::set<double> steps;
  int presses = 0, sizes = 0;
  for (const json& l : recorded) {
    if (l.contains("screen") && l.contains("window")) sizes++;
    if (l.contains("dt")) steps.insert(l["dt"].get<double>());
    if (l.value("ptr", "") == "d") presses++;
  }
  EXPECT_GT(steps.size(), 1u) << "the window's frame times are recorded as they were";
  EXPECT_EQ(presses, 10) << "every tap and drag went through the window's mouse events";
  EXPECT_GE(sizes, 1) << "the window's size when it opened";

  const Saved windowStore = savedStore(dir / "window");
  EXPECT_EQ(windowStore.game.at("level_unlock"), "1");
  EXPECT_GE(windowStore.queued.size(), 5u) << "the window's run queued its analytics messages (no warehouse is set)";
  // The two replays at once: each waits in real time for the analytics SDK's threads.
  std::map<std::string, std::future<int>> replays;
  for (const std::string run : {"replay1", "replay2"})
    replays[run] = std::async(std::launch::async, [&dir, &rec, run] { return runGame(dir.path(), run, "--data-dir " + q(dir / run) + " --script " + q(rec)); });
  for (auto& [run, status] : replays) {
    SCOPED_TRACE(run);
    ASSERT_EQ(status.get(), 0) << readText(dir / (run + ".err"));
    EXPECT_EQ(readText(dir / (run + ".err")).find("differs"), std::string::npos) << readText(dir / (run + ".err"));
    const std::vector<std::string> replayed = stateLines(dir / (run + ".out"));
    ASSERT_EQ(replayed.size(), window.size() + 1) << "each dump of the window, then the final state";
    for (size_t i = 0; i < window.size(); ++i) EXPECT_EQ(replayed[i], window[i]) << "dump " << i;
    const Saved store = savedStore(dir / run);
    EXPECT_EQ(store.game, windowStore.game);
    std::vector<std::string> onlyWindow, onlyReplay;
    std::set_difference(windowStore.queued.begin(), windowStore.queued.end(), store.queued.begin(), store.queued.end(), std::back_inserter(onlyWindow));
    std::set_difference(store.queued.begin(), store.queued.end(), windowStore.queued.begin(), windowStore.queued.end(), std::back_inserter(onlyReplay));
    EXPECT_TRUE(onlyWindow.empty() && onlyReplay.empty()) << "queued analytics messages only in the window's run:\n"
                                                           << testing::PrintToString(onlyWindow) << "\nonly in the replay:\n"
                                                           << testing::PrintToString(onlyReplay);
    for (const char* record : {"ads.jsonl", "analytics.jsonl", "notifications.jsonl"})
      EXPECT_EQ(readText(dir / run / record), readText(dir / "window" / record)) << record;
  }
  EXPECT_EQ(readText(dir / "replay1.out"), readText(dir / "replay2.out"));
}

// A headless recording with a changed ad outcome and clock replays; one whose header names another
// format, build, content, pictures or time zone, or a data folder that already holds a saved game, is refused
// with one line that says what differs, and nothing runs.
TEST(SessionReplay, ARecordingThatDoesNotFitThisBuildIsRefused) {
  ASSERT_TRUE(fs::exists(gameBinary()));
  testing_support::TempDir dir;
  {
    std::ofstream script(dir / "script.txt");
    script << "wait 1\nads fail\nclock +1d\ndump\nwait 0.5\nfocus lost\nfocus gained\ndump\nquit\n";
  }
  const fs::path rec = dir / "session.jsonl";
  ASSERT_EQ(runGame(dir.path(), "record", "--headless --data-dir " + q(dir / "rec") + " --record " + q(rec) + " --script " + q(dir / "script.txt") +
                                              " --mediation-key k3y5ecret --store-url https://tester:pa55word@store.invalid/app"),
            0);
  const std::string recording = readText(rec);
  EXPECT_EQ(recording.find("k3y5ecret"), std::string::npos) << "the recording goes into bug reports";
  EXPECT_EQ(recording.find("pa55word"), std::string::npos);
  EXPECT_NE(recording.find("https://store.invalid/app"), std::string::npos);
  ASSERT_EQ(runGame(dir.path(), "replay", "--data-dir " + q(dir / "replay") + " --script " + q(rec)), 0) << readText(dir / "replay.err");
  const std::vector<std::string> recordedStates = stateLines(dir / "record.out");
  std::vector<std::string> replayed = stateLines(dir / "replay.out");
  ASSERT_EQ(recordedStates.size(), 2u);
  ASSERT_EQ(replayed.size(), 3u);
  replayed.pop_back();
  EXPECT_EQ(replayed, recordedStates);

  std::vector<std::string> text = lines(rec);
  const nlohmann::ordered_json header = nlohmann::ordered_json::parse(text.front());
  struct Case {
    const char* field;
    json value;
    std::string says;
  };
  const Case cases[] = {
      {"plonko_recording", 99, "it is in recording format 99; this build reads format 1"},
      {"build", "0.9.0+0123456789ab", "it was recorded by build \"0.9.0+0123456789ab\"; this is build \""},
      {"content", "00112233445566778899", "it was recorded with other content (digest 001122334455, here "},
      {"art", "ffee", "it was recorded with other pictures (digest ffee, here "},
      {"utc_offset", 18001, "it was recorded in a time zone 18001 s from UTC, this one is "},
      {"wall", -1, "its header lacks the seed, clock, screen or saved store"},
      {"store", {{"coins", 4294967296LL}}, "its saved store holds 4294967296 under \"coins\", which is neither a 32-bit number nor a text"},
      {"store", {{"level_unlock", 1.5}}, "its saved store holds 1.5 under \"level_unlock\", which is neither a 32-bit number nor a text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    nlohmann::ordered_json tampered = header;
    tampered[c.field] = c.value;
    text.front() = tampered.dump();
    {
      std::ofstream out(dir / "tampered.jsonl");
      for (const std::string& l : text) out << l << '\n';
    }
    const fs::path data = dir / (std::string("t-") + c.field);
    EXPECT_EQ(runGame(dir.path(), "tampered", "--data-dir " + q(data) + " --script " + q(dir / "tampered.jsonl")), 2);
    const std::string err = readText(dir / "tampered.err");
    EXPECT_EQ(err.rfind("plonko-gurbit: refusing to replay " + (dir / "tampered.jsonl").string() + ": " + c.says, 0), 0u) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(readText(dir / "tampered.out"), "");
    EXPECT_FALSE(fs::exists(data)) << "refused before the data folder is opened";
  }

  // The same build reading other content (a copy of the folder whose unit table gained a blank line,
  // which reads the same) is refused: the digest covers the files' bytes.
  {
    const fs::path content = dir / "content";
    fs::copy(PG_CONTENT_DIR, content, fs::copy_options::recursive);
    std::ofstream(content / "units.json", std::ios::app) << "\n";
    EXPECT_EQ(runGame(dir.path(), "edited-content", "--data-dir " + q(dir / "edited-content") + " --script " + q(rec),
                      "PLONKO_CONTENT_DIR=" + q(content)),
              2);
    const std::string err = readText(dir / "edited-content.err");
    EXPECT_EQ(err.rfind("plonko-gurbit: refusing to replay " + rec.string() + ": it was recorded with other content (digest ", 0), 0u) << err;
    EXPECT_NE(err.find(" in " + content.string() + ")"), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(dir / "edited-content"));
  }

  // A recorded state the replay does not reach is named, with the frame and the field.
  {
    std::ofstream out(dir / "edited.jsonl");
    for (const std::string& l : lines(rec)) {
      json line = json::parse(l);
      if (line.contains("dump")) line["dump"]["coins"] = 12345;
      out << line.dump() << '\n';
    }
  }
  EXPECT_EQ(runGame(dir.path(), "edited", "--data-dir " + q(dir / "edited") + " --script " + q(dir / "edited.jsonl")), 3);
  EXPECT_NE(readText(dir / "edited.err").find("the replay differs from the recording after frame "), std::string::npos);
  EXPECT_NE(readText(dir / "edited.err").find(": coins: 12345 recorded, "), std::string::npos) << readText(dir / "edited.err");

  // A damaged line ends the replay with the line's number and what is wrong with it.
  const std::vector<std::string> recordedLines = lines(rec);
  const std::pair<std::string, std::string> damages[] = {
      {R"({"frame":2,"dt":-1})", "the recording is damaged at line 3: a frame step of -1 s"},
      {R"({"frame":2,"dt":0.01,"sdk":"x"})", "the recording is damaged at line 3: a frame with \"x\" analytics actions"},
      {"not json", "the recording is damaged at line 3: not a JSON object"},
      {R"({"frame":2,"dt":0.01,"w":-5})", "the recording is damaged at line 3: w is not a clock reading"},
      {R"({"f":1,"ptr":"d","x":1e300,"y":5})", "the recording is damaged at line 3: a pointer event without its point"},
      {R"({"f":1,"screen":[0,720],"window":[0,360]})", "the recording is damaged at line 3: a screen size of [0,720]"},
  };
  for (const auto& [bad, says] : damages) {
    std::ofstream out(dir / "damaged.jsonl");
    for (size_t i = 0; i < recordedLines.size(); ++i) out << (i == 2 ? bad : recordedLines[i]) << '\n';
    out.close();
    fs::remove_all(dir / "damaged");
    EXPECT_EQ(runGame(dir.path(), "damaged", "--data-dir " + q(dir / "damaged") + " --script " + q(dir / "damaged.jsonl")), 1) << bad;
    EXPECT_NE(readText(dir / "damaged.err").find(says), std::string::npos) << readText(dir / "damaged.err");
  }

  // A folder that holds a saved game (here a progress the recording never had; a short replay may
  // quit before it has saved anything of its own): a replay into it would write over it.
  {
    auto store = engine::SettingsStore::open(engine::DataFolder::settingsFile(dir / "replay"));
    ASSERT_TRUE(store);
    store->setInt("level_unlock", 7);
    store->save();
  }
  EXPECT_EQ(runGame(dir.path(), "again", "--data-dir " + q(dir / "replay") + " --script " + q(rec)), 2);
  EXPECT_NE(readText(dir / "again.err").find("it holds a saved game; replay into an empty --data-dir"), std::string::npos)
      << readText(dir / "again.err");
  EXPECT_EQ(readText(dir / "again.out"), "");
}

// A headless session against the dev server, the warehouse's messages delivered before it ends:
// consent, a purchase and a move, a battle won, a rewarded video for the win's bonus, the next
// level's purchase and merge. Replayed headless against a fresh dev server, much faster than the
// recorded run's real seconds, it reaches the same states and the server receives the same messages
// of every kind (postedByKind says which fields are left out and why).
// A recorded session posts to one development service and its replay to another: the same
// messages reach each, also when the recorded folder held the play time of an earlier run (its
// session message is then sent at start-up, and the replay waits for work that the SDK's
// once-a-second scheduler starts).
class ReplayPostsTest : public ::testing::TestWithParam<bool> {};

TEST_P(ReplayPostsTest, AReplayPostsTheRecordedMessagesToTheWarehouse) {
  ASSERT_TRUE(fs::exists(gameBinary()));
  testing_support::TempDir dir;
  if (GetParam()) {
    // A device that has run the game before, with 75 s of play time waiting to be reported.
    ASSERT_EQ(runGame(dir.path(), "earlier", "--headless --data-dir " + q(dir / "rec") + " --script /dev/null"), 0);
    auto store = engine::SettingsStore::open(engine::DataFolder::settingsFile(dir / "rec"));
    ASSERT_TRUE(store);
    store->setString("Orvex_SDK_USER_TOTAL_TIME", "75");
    store->save();
  }
  {
    // The SDK starts and posts on real time: real seconds before the session and after it.
    std::ofstream script(dir / "session.txt");
    script << "realtime 2\ntap btn_yes\nwait 3\ntap buy_human\nwait 2\ndrag 2 12\nwait 1\ndump\n"
              "tap btn_start\nwait 20\ndump\ntap WinPopup/btn_bonus_coin\nwait 1\ndump\n"
              "tap WinPopup/btn_next\nwait 1.5\ntap buy_animal\nwait 1\ndrag 11 12\nwait 8\ndump\n"
              "tap NewLevelPopup/btn_close\nwait 1\nrealtime 7\ndump\nquit\n";
  }
  devserver::DevServer recordedServer, replayServer;
  recordedServer.start();
  replayServer.start();
  const fs::path rec = dir / "session.jsonl";
  ASSERT_EQ(runGame(dir.path(), "record", "--headless --data-dir " + q(dir / "rec") + " --warehouse-url " + recordedServer.baseUrl() + " --record " +
                                              q(rec) + " --script " + q(dir / "session.txt")),
            0)
      << readText(dir / "record.err");
  const std::vector<std::string> recordedStates = stateLines(dir / "record.out");
  ASSERT_EQ(recordedStates.size(), 5u) << readText(dir / "record.out");
  const auto recordedPosts = postedByKind(recordedServer);
  for (const char* kind : {"/retention-log", "/resource-log", "/level-log", "/ads-log"})
    EXPECT_TRUE(recordedPosts.contains(kind)) << kind << " posted by the recorded run";
  if (GetParam()) {
    EXPECT_TRUE(recordedPosts.contains("/session-log")) << "the earlier run's play time";
  }
  EXPECT_NE(readText(rec).find(R"("unsent":0})"), std::string::npos) << "the recorded run had posted every message by its end";

  ASSERT_EQ(runGame(dir.path(), "replay", "--data-dir " + q(dir / "replay") + " --warehouse-url " + replayServer.baseUrl() + " --script " + q(rec)), 0)
      << readText(dir / "replay.err");
  EXPECT_EQ(readText(dir / "replay.err").find("plonko-gurbit: "), std::string::npos) << readText(dir / "replay.err");
  std::vector<std::string> replayedStates = stateLines(dir / "replay.out");
  ASSERT_EQ(replayedStates.size(), recordedStates.size() + 1) << "each dump, then the final state";
  replayedStates.pop_back();
  EXPECT_EQ(replayedStates, recordedStates);
  const auto replayPosts = postedByKind(replayServer);
  for (const auto& [kind, bodies] : recordedPosts) {
    SCOPED_TRACE(kind);
    EXPECT_EQ(replayPosts.contains(kind) ? replayPosts.at(kind) : std::vector<std::string>{}, bodies);
  }
  for (const auto& [kind, bodies] : replayPosts) EXPECT_TRUE(recordedPosts.contains(kind)) << kind << " posted only by the replay";
}

INSTANTIATE_TEST_SUITE_P(SessionReplay, ReplayPostsTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "AfterAnEarlierRun" : "NewPlayer"; });
