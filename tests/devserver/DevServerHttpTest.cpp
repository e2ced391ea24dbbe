// The development service's own behaviour: records, faults and the A/B answer, through its HTTP
// control routes and its C++ interface.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <set>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "analytics/messages/OrvexNetException.h"
#include "analytics/messages/OrvexNetUtils.h"
#include "analytics/net/DevServerFixture.h"
#include "devserver/WarehousePaths.h"

using namespace std::chrono_literals;
using devserver::DevServer;
using devserver::Fault;
using nlohmann::json;
using orvex::OrvexNetUtils;

namespace {

// The status of a request, or 0 when no answer came.
int statusOf(const std::string& method, const std::string& u, const std::string& body = "{}") {
  // The 200 stands for any answer that DoRequest returns without throwing; other statuses arrive
  // as the exception's code. A dropped connection becomes 0, so a test can compare every outcome
  // as one number.
  try {
    OrvexNetUtils::DoRequest(method, u, {}, body, 2s);
    return 200;
  } catch (const orvex::OrvexHttpStatusException& e) {
    return e.StatusCode();
  } catch (const orvex::OrvexConnectionException&) {
    return 0;
  }
}

}  // namespace

using DevServerHttpTest = DevServerTest;

TEST_F(DevServerHttpTest, EveryPathIsAnsweredAndRecordedInOrder) {
  // The list ends with a path the service does not know, which must be answered and recorded like
  // the others. Each body names its own path, so a record can be matched to its request.
  std::vector<std::string> paths(devserver::kWarehousePaths.begin(), devserver::kWarehousePaths.end());
  paths.push_back(std::string(devserver::kExceptionPath));
  paths.push_back("/some-new-kind-log");
  for (const auto& p : paths) EXPECT_EQ(statusOf("POST", url(p), "{\"p\":\"" + p + "\"}"), 200) << p;
  // Sent last, the A/B request takes the record after all of paths: that is the extra one in the
  // expected size, and the loop below stops short of it.
  EXPECT_EQ(statusOf("POST", url(std::string(devserver::kAbPath))), 200);

  auto recs = json::parse(OrvexNetUtils::DoRequest("GET", url("/_records"), 5));
  ASSERT_EQ(recs.size(), paths.size() + 1);
  for (size_t i = 0; i < paths.size(); ++i) {
    // Numbering starts at 0 and follows the order of arrival, so on a fresh server number and
    // index agree.
    EXPECT_EQ(recs[i]["seq"], i);
    EXPECT_EQ(recs[i]["method"], "POST");
    EXPECT_EQ(recs[i]["path"], paths[i]);
    EXPECT_EQ(recs[i]["body"], "{\"p\":\"" + paths[i] + "\"}");
    EXPECT_EQ(recs[i]["headers"]["Content-Type"], "application/json; charset=utf-8");
    EXPECT_FALSE(recs[i]["headers"].contains("REMOTE_ADDR"));  // the HTTP library's own, not sent
  }

  auto one = json::parse(OrvexNetUtils::DoRequest("GET", url("/_records?path=/level-log"), 5));
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0]["path"], "/level-log");

  // Both ways to clear are tried, DELETE first and then the POST route. The /ads-log post between
  // them gives the second one something to remove.
  OrvexNetUtils::DoRequest("DELETE", url("/_records"), 5);
  EXPECT_EQ(OrvexNetUtils::DoRequest("GET", url("/_records"), 5), "[]");
  OrvexNetUtils::DoRequest("POST", url("/ads-log"), "{}", 5);
  OrvexNetUtils::DoRequest("POST", url("/_records/clear"), 5);
  EXPECT_TRUE(server.records().empty());  // control routes are not recorded either
}

TEST_F(DevServerHttpTest, ConcurrentRequestsAreAllRecordedWithDistinctNumbers) {
  constexpr int kThreads = 8, kEach = 10;
  std::vector<std::future<void>> senders;
  // Each body is a different number from 0 to 79: the last thread's last request sends 7 * 10 + 9
  // = 79.
  for (int t = 0; t < kThreads; ++t)
    senders.push_back(std::async(std::launch::async, [this, t] {
      for (int i = 0; i < kEach; ++i)
        OrvexNetUtils::DoRequest("POST", url("/session-log"), std::to_string(t * kEach + i), 5);
    }));
  // get() waits for each sender and rethrows what its requests threw, so a failed post ends the
  // test here and not as a puzzling count below.
  for (auto& s : senders) s.get();
  auto recs = server.records();
  ASSERT_EQ(recs.size(), size_t(kThreads * kEach));
  std::set<std::string> bodies;
  // Matching number and index shows that none was skipped or given twice; the set of bodies shows
  // that no request was lost or stored in place of another.
  for (size_t i = 0; i < recs.size(); ++i) {
    EXPECT_EQ(recs[i].seq, i);
    bodies.insert(recs[i].body);
  }
  EXPECT_EQ(bodies.size(), recs.size());
}

TEST_F(DevServerHttpTest, FaultsOverHttp) {
  auto post = [this](const std::string& body) { return statusOf("POST", url("/_faults"), body); };
  // The "*" fault covers every path that has no fault of its own. It stays in force while the more
  // specific ones below are set and used.
  ASSERT_EQ(post(R"({"path": "*", "status": 500})"), 200);
  // One post may carry a list. The first entry serves two requests and is then gone, while the
  // drop has no count and stays.
  ASSERT_EQ(post(R"([{"path": "/ads-log", "status": 503, "times": 2}, {"path": "/iap-log", "drop": true}])"), 200);

  EXPECT_EQ(statusOf("POST", url("/ads-log")), 503);
  EXPECT_EQ(statusOf("POST", url("/ads-log")), 503);
  EXPECT_EQ(statusOf("POST", url("/ads-log")), 500);  // used up: the "*" fault applies again
  EXPECT_EQ(statusOf("POST", url("/iap-log")), 0);
  EXPECT_EQ(statusOf("POST", url("/level-log")), 500);

  // The /ads-log fault was removed when its second use was spent, so it is no longer listed.
  auto listed = json::parse(OrvexNetUtils::DoRequest("GET", url("/_faults"), 5));
  EXPECT_EQ(listed.size(), 2u);  // "*" and "/iap-log"
  EXPECT_TRUE(listed["/iap-log"]["drop"].get<bool>());

  // Clearing names one entry, here the "*" one, after which a path without its own fault answers
  // normally again.
  ASSERT_EQ(post(R"({"path": "*", "clear": true})"), 200);
  EXPECT_EQ(statusOf("POST", url("/level-log")), 200);

  // A refused entry applies nothing, not even the good ones before it.
  EXPECT_EQ(post(R"([{"path": "/level-log", "status": 502}, {"path": "/x", "delay": 5}])"), 400);
  // A 200 here shows that the 502 in the refused list was never set, although it stood before the
  // bad entry.
  EXPECT_EQ(statusOf("POST", url("/level-log")), 200);

  OrvexNetUtils::DoRequest("DELETE", url("/_faults"), 5);
  EXPECT_EQ(statusOf("POST", url("/iap-log")), 200);
}

TEST_F(DevServerHttpTest, FaultSettingsAreChecked) {
  struct Case {
    const char* json;
    const char* error;  // "" : accepted
  };
  // The refused numbers lie just outside their ranges: 99 and 600 for a status, -1 for a delay, 0
  // for times. A status of 0 is accepted all the same, outside the 100 to 599 of the message.
  const Case cases[] = {
      {R"({"path": "/a", "status": 503, "delay_ms": 10, "drop": false, "hang": false, "body": "b", "times": 1})", ""},
      {R"({"path": "*", "status": 0})", ""},
      {R"({"path": "/a", "clear": true})", ""},
      {R"({"status": 503})", "\"path\" must be a request path starting with / or \"*\""},
      {R"({"path": "a", "status": 503})", "\"path\" must be a request path starting with / or \"*\""},
      {R"({"path": "/a", "status": 99})", "\"status\" must be an integer from 100 to 599"},
      {R"({"path": "/a", "status": 600})", "\"status\" must be an integer from 100 to 599"},
      {R"({"path": "/a", "status": "503"})", "\"status\" must be an integer from 100 to 599"},
      {R"({"path": "/a", "delay_ms": -1})", "\"delay_ms\" must be an integer from 0 to 600000"},
      {R"({"path": "/a", "drop": 1})", "\"drop\" must be true or false"},
      {R"({"path": "/a", "times": 0})", "\"times\" must be an integer from 1 to 1000000"},
      {R"({"path": "/a", "body": 5})", "\"body\" must be a string"},
      {R"({"path": "/a", "delay": 5})", "unknown member \"delay\""},
      {R"([1])", "a fault must be a JSON object"},
  };
  for (const auto& c : cases) {
    json j = json::parse(c.json);
    devserver::FaultSetting s;
    std::string error;
    // parse takes a single entry, so a row written as an array is unwrapped first: [1] hands it
    // the bare number 1.
    bool ok = devserver::FaultSetting::parse(j.is_array() ? j[0] : j, s, error);
    // An empty error text marks a row that must be accepted, so ok has to equal that test. The
    // message is compared only for refused rows.
    EXPECT_EQ(ok, *c.error == '\0') << c.json;
    if (!ok) {
      EXPECT_EQ(error, c.error) << c.json;
    }
  }
  // Text that is not JSON never becomes a value to hand to parse, so this case goes through the
  // HTTP route.
  EXPECT_EQ(statusOf("POST", url("/_faults"), "not json"), 400);
}

TEST_F(DevServerHttpTest, AbAnswerComesFromRunTimeTextThenFileThenDefault) {
  const std::string ab = url(std::string(devserver::kAbPath));
  EXPECT_EQ(OrvexNetUtils::DoRequest("POST", ab, {{"Game-Id", "com.plonko"}}, "{}", 5),
            devserver::AbAnswerSource::kDefaultAnswer);
  // This is the first request the fixture's server got, hence index 0, and its header must have
  // been kept with the record.
  EXPECT_EQ(server.records()[0].header("Game-Id"), "com.plonko");

  // The fixture server holds its port for as long as it runs, so the number keeps the files of
  // test runs going on at the same time apart.
  auto file = std::filesystem::temp_directory_path() / ("orvex-ab-" + std::to_string(server.port()) + ".json");
  // The unnamed stream is closed at the end of the statement, so the whole text is in the file
  // before a request can read it.
  std::ofstream(file) << R"({"runningABTesting":"t1","configs":[]})";
  DevServer fromFile(DevServer::Options{file.string(), nullptr});
  fromFile.start();
  const std::string ab2 = fromFile.baseUrl() + std::string(devserver::kAbPath);
  EXPECT_EQ(OrvexNetUtils::DoRequest("POST", ab2, "{}", 5), R"({"runningABTesting":"t1","configs":[]})");
  // The same server must give the new text without a restart, so the file has to be read again
  // after it started.
  std::ofstream(file) << R"({"runningABTesting":"t2","configs":[]})";  // edited while running
  EXPECT_EQ(OrvexNetUtils::DoRequest("POST", ab2, "{}", 5), R"({"runningABTesting":"t2","configs":[]})");

  // Text set at run time goes before the file, which still holds t2 and comes back once the DELETE
  // below removes the text.
  OrvexNetUtils::DoRequest("POST", fromFile.baseUrl() + "/_ab", "{\"runningABTesting\":\"live\"}", 5);
  EXPECT_EQ(OrvexNetUtils::DoRequest("POST", ab2, "{}", 5), "{\"runningABTesting\":\"live\"}");
  fromFile.setAbAnswer("not json at all");  // served as given, for malformed-answer tests
  EXPECT_EQ(OrvexNetUtils::DoRequest("POST", ab2, "{}", 5), "not json at all");
  OrvexNetUtils::DoRequest("DELETE", fromFile.baseUrl() + "/_ab", 5);
  EXPECT_EQ(OrvexNetUtils::DoRequest("POST", ab2, "{}", 5), R"({"runningABTesting":"t2","configs":[]})");

  std::filesystem::remove(file);
  // With a file configured but gone, the answer is an error and not the default text, which is for
  // a service given no file.
  EXPECT_EQ(statusOf("POST", ab2), 500);
}

TEST_F(DevServerHttpTest, StopEndsHungAndDelayedRequestsPromptly) {
  Fault hang;
  hang.hang = true;
  server.setFault("/hang", hang);
  Fault slow;
  slow.delayMs = 60000;
  server.setFault("/slow", slow);
  std::vector<std::future<int>> calls;
  // The init-capture builds each URL on the test's thread and gives the lambda its own copy, so no
  // task depends on the loop variable.
  for (const char* p : {"/hang", "/hang", "/hang", "/slow"})
    calls.push_back(std::async(std::launch::async, [u = url(p)] {
      try {
        // The client waits 30 s, far longer than the test should take, so a -1 would mean that
        // stop() failed to end the request.
        OrvexNetUtils::DoRequest("POST", u, {}, "{}", 30s);
        return 200;
      } catch (const orvex::OrvexTimeoutException&) {
        return -1;
      } catch (const orvex::OrvexConnectionException&) {
        return 0;
      }
    }));
  // All four must have arrived before stop(). A request that came later would find no server and
  // also give 0, proving nothing.
  ASSERT_TRUE(server.waitForRecords(4, 5s));
  auto start = std::chrono::steady_clock::now();
  server.stop();
  // The delayed answer still has most of its 60 s to go, so stop() must cut the wait short and not
  // sit it out.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 500ms);
  for (auto& c : calls) EXPECT_EQ(c.get(), 0);  // closed without an answer
  EXPECT_FALSE(server.running());
}

TEST_F(DevServerHttpTest, RestartsAndRefusesABusyPort) {
  // The port is read while the server runs, to be asked for again after the stop.
  int port = server.port();
  DevServer other;
  EXPECT_THROW(other.start(port), std::runtime_error);
  EXPECT_THROW(server.start(), std::runtime_error);  // already running

  OrvexNetUtils::DoRequest("POST", url("/ads-log"), "{}", 5);
  server.stop();
  // Getting the same port back also shows that stop() had released it.
  EXPECT_EQ(server.start(port), port);
  OrvexNetUtils::DoRequest("POST", url("/ads-log"), "{}", 5);
  EXPECT_EQ(server.records().size(), 2u);  // records survive a restart
}

TEST(DevServerLog, OneLinePerRequestNamingPathOutcomeAndUnknownPaths) {
  // The mutex and the lines are declared before the server and so destroyed after it: the sink
  // refers to both for as long as the server exists. It locks because it may run on the server's
  // threads.
  std::mutex m;
  std::vector<std::string> lines;
  DevServer s(DevServer::Options{"", [&](const std::string& l) {
                                   std::lock_guard<std::mutex> lock(m);
                                   lines.push_back(l);
                                 }});
  s.start();
  Fault f;
  f.status = 503;
  s.setFault("/ads-log", f);
  OrvexNetUtils::DoRequest("POST", s.baseUrl() + "/level-log", "{\"a\":1}", 5);
  EXPECT_THROW(OrvexNetUtils::DoRequest("POST", s.baseUrl() + "/ads-log", "{}", 5), orvex::OrvexHttpStatusException);
  OrvexNetUtils::DoRequest("POST", s.baseUrl() + "/levl-log", "{}", 5);
  // The lines are read only after the stop, when no further request can add one. The requests went
  // out one after another, so the lines have a fixed order.
  s.stop();
  std::lock_guard<std::mutex> lock(m);
  ASSERT_EQ(lines.size(), 3u);
  // The body is logged as a quoted string with its inner quotes escaped, so {"a":1} appears with a
  // backslash before each of them.
  EXPECT_EQ(lines[0], R"(POST /level-log 200 "{\"a\":1}")");
  EXPECT_EQ(lines[1], R"(POST /ads-log 503 (fault) "{}")");
  EXPECT_EQ(lines[2], R"(POST /levl-log [unknown path] 200 "{}")");
}

namespace {

// Outcome of one request to a hung path: -1 the client timed out, 0 the connection closed unanswered.
int hungCall(const std::string& u, std::chrono::milliseconds timeout) {
  // Unlike statusOf, this tells a client that gave up (-1) from a connection the service closed
  // (0), the difference the hang tests turn on.
  try {
    OrvexNetUtils::DoRequest("POST", u, {}, "{}", timeout);
    return 200;
  } catch (const orvex::OrvexTimeoutException&) {
    return -1;
  } catch (const orvex::OrvexHttpStatusException& e) {
    return e.StatusCode();
  } catch (const orvex::OrvexConnectionException&) {
    return 0;
  }
}

// All requests are started before the first get(), so n of them are open together and the whole
// call takes about one timeout, not n.
std::vector<int> hungCalls(int n, const std::string& u, std::chrono::milliseconds timeout) {
  std::vector<std::future<int>> calls;
  for (int i = 0; i < n; ++i) calls.push_back(std::async(std::launch::async, hungCall, u, timeout));
  std::vector<int> out;
  for (auto& c : calls) out.push_back(c.get());
  return out;
}

}  // namespace

// Many more hung requests than a fixed worker pool would hold: clients that give up free their
// workers, and the control routes answer while clients stay hung.
TEST_F(DevServerHttpTest, HungAnswersNeverWedgeTheService) {
  Fault hang;
  hang.hang = true;
  server.setFault("/hang", hang);
  // Three rounds of 20 make 60 requests. Each must end with the client's own timeout; a 0 would
  // mean that the service had dropped it.
  for (int round = 0; round < 3; ++round)
    for (int r : hungCalls(20, url("/hang"), 300ms)) EXPECT_EQ(r, -1);
  // Had the 60 given-up requests kept their workers, the hang limit would now drop this one at once.
  EXPECT_EQ(hungCall(url("/hang"), 300ms), -1);

  std::vector<std::future<int>> waiting;
  // With 20 s to wait, these 30 clients are still hung while the routes below are asked.
  for (int i = 0; i < 30; ++i) waiting.push_back(std::async(std::launch::async, hungCall, url("/hang"), 20s));
  // Requests that were given up stay in the records: 60 from the rounds and the single one after
  // them make 61, before the 30 waiting now.
  ASSERT_TRUE(server.waitForRecords(61 + 30, 5s, "/hang"));
  EXPECT_EQ(statusOf("GET", url("/_faults")), 200);
  EXPECT_EQ(statusOf("GET", url("/_records")), 200);
  EXPECT_EQ(statusOf("POST", url("/level-log")), 200);
  // Stopping comes before the results are collected, since otherwise each client would run into
  // its 20 s timeout and give -1.
  server.stop();
  for (auto& w : waiting) EXPECT_EQ(w.get(), 0);
}

TEST(DevServerHang, EndsAfterTheHangLimitAndBeyondTheHangCountDropsAtOnce) {
  // The last option is the hang limit in milliseconds. At 200 the service itself closes the
  // connection, so the client sees 0 long before its own 10 s run out.
  DevServer s(DevServer::Options{"", nullptr, 200});
  s.start();
  Fault hang;
  hang.hang = true;
  s.setFault("/hang", hang);
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(hungCall(s.baseUrl() + "/hang", 10s), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
  s.stop();

  // A limit of 60 s keeps every hung request in place for this half, so none can end by itself and
  // free a slot.
  DevServer held(DevServer::Options{"", nullptr, 60000});
  held.start();
  held.setFault("/hang", hang);
  std::vector<std::future<int>> waiting;
  // This fills the slots exactly, so the next hung request is the first one over the count.
  for (int i = 0; i < DevServer::kMaxHeld; ++i)
    waiting.push_back(std::async(std::launch::async, hungCall, held.baseUrl() + "/hang", 20s));
  ASSERT_TRUE(held.waitForRecords(DevServer::kMaxHeld, 5s));
  std::this_thread::sleep_for(200ms);  // each recorded request has begun to hang
  start = std::chrono::steady_clock::now();
  // The answer is again 0 within 3 s, but here the 60 s limit cannot have ended the request: it
  // was dropped for lack of a slot.
  EXPECT_EQ(hungCall(held.baseUrl() + "/hang", 10s), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
  // Full slots hold back only answers that wait, so a control route still gets through.
  EXPECT_EQ(statusOf("GET", held.baseUrl() + "/_faults"), 200);
  held.stop();
  for (auto& w : waiting) EXPECT_EQ(w.get(), 0);
}
