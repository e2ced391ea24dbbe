// The development service's live page and what it polls, and the service staying on this machine:
// loopback addresses only unless allowed, and no control route for another host's name or page.
#include <gtest/gtest.h>

#include <string>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "devserver/DevPage.h"
#include "devserver/DevServer.h"
#include "devserver/LoopbackAddress.h"

using devserver::DevServer;
using devserver::Fault;
using nlohmann::json;

namespace {

// Opens a new connection for one GET to the port the server reports, so the tests call start()
// before it. The result is empty when no answer arrives. Callers that use -> at once rely on an
// answer, so a test that expects none has to check the result first.
httplib::Result get(const DevServer& s, const std::string& path, const httplib::Headers& headers = {}) {
  httplib::Client c("127.0.0.1", s.port());
  return c.Get(path.c_str(), headers);
}

}  // namespace

TEST(DevServerPage, ServesItsPageStyleAndScriptFromItselfAlone) {
  DevServer s;
  s.start();
  auto page = get(s, "/");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8");
  // The text searched for stops at the closing quote of src, so more attributes may follow it in
  // the tag.
  EXPECT_NE(page->body.find(R"(<script src="/_page/page.js")"), std::string::npos);
  EXPECT_NE(page->body.find(R"(href="/_page/page.css")"), std::string::npos);
  for (const char* path : {"/_page/page.js", "/_page/page.css"}) {
    auto r = get(s, path);
    ASSERT_TRUE(r) << path;
    EXPECT_EQ(r->status, 200) << path;
    EXPECT_FALSE(r->body.empty()) << path;
  }
  EXPECT_EQ(get(s, "/_page/other.js")->status, 404);
  // Nothing is fetched from elsewhere, and message text never goes in as markup.
  for (std::string_view text : {devserver::page::kHtml, devserver::page::kCss, devserver::page::kScript}) {
    // Searching for the bare letters covers http: and https: alike, and it also matches inside
    // comments or namespace names, so none of the three texts may contain them anywhere.
    EXPECT_EQ(text.find("http"), std::string_view::npos);
    EXPECT_EQ(text.find("innerHTML"), std::string_view::npos);
    EXPECT_EQ(text.find("@import"), std::string_view::npos);
  }
  EXPECT_TRUE(s.records().empty());  // the page's own requests are not messages
}

TEST(DevServerPage, LivePollCountsEachPathWithItsFailuresAndGivesNewRecordsWithTimeAndAnswer) {
  DevServer s;
  s.start();
  httplib::Client c("127.0.0.1", s.port());
  // With times = 1 the fault is used up by the first post: the same wrapper gets 503, then 200.
  Fault fail;
  fail.status = 503;
  fail.times = 1;
  s.setFault("/level-log", fail);
  const std::string wrapper = R"({"data":"{\"level\":3,\"status\":\"Pass\"}","URL":"u","FailCount":0})";
  EXPECT_EQ(c.Post("/level-log", wrapper, "application/json")->status, 503);
  EXPECT_EQ(c.Post("/level-log", wrapper, "application/json")->status, 200);
  EXPECT_EQ(c.Post("/session-log", "{}", "application/json")->status, 200);
  Fault drop;
  drop.drop = true;
  s.setFault("/ads-log", drop);
  // A dropped message gives the client no response at all, so the result itself is false and has
  // no status to read.
  EXPECT_FALSE(c.Post("/ads-log", "{}", "application/json"));

  auto live = json::parse(get(s, "/_live")->body);
  EXPECT_EQ(live["summary"]["next"], 4);
  // Two posts reached this path and one met the fault, hence 2 received and 1 failed. The dropped
  // post below counts in both numbers too, although nothing was sent back.
  EXPECT_EQ(live["summary"]["paths"]["/level-log"], (json{{"received", 2}, {"failed", 1}}));
  EXPECT_EQ(live["summary"]["paths"]["/session-log"], (json{{"received", 1}, {"failed", 0}}));
  EXPECT_EQ(live["summary"]["paths"]["/ads-log"], (json{{"received", 1}, {"failed", 1}}));
  // This fault was set without a count and is still listed after it has hit a message.
  EXPECT_TRUE(live["faults"]["/ads-log"]["drop"].get<bool>());
  ASSERT_EQ(live["records"].size(), 4u);
  const json& first = live["records"][0];
  // The body is kept as the text that was posted, with the inner escaped JSON left as it was.
  EXPECT_EQ(first["body"], wrapper);
  EXPECT_EQ(first["status"], 503);
  EXPECT_TRUE(first["fault"].get<bool>());
  // The bound also catches a wrong unit: a present-day time in seconds is near 1.7 billion, far
  // below it.
  EXPECT_GT(first["time"].get<long long>(), 1600000000000LL);  // milliseconds since 1970
  EXPECT_EQ(live["records"][1]["status"], 200);
  EXPECT_FALSE(live["records"][1]["fault"].get<bool>());
  EXPECT_EQ(live["records"][3]["status"], 0);  // dropped: no answer

  auto newer = json::parse(get(s, "/_live?since=3")->body);
  ASSERT_EQ(newer["records"].size(), 1u);
  EXPECT_EQ(newer["records"][0]["path"], "/ads-log");
  // The same with /_records, whose older form (no query) is unchanged.
  EXPECT_EQ(json::parse(get(s, "/_records?since=2&limit=1")->body)[0]["seq"], 3);
  EXPECT_EQ(json::parse(get(s, "/_records")->body).size(), 4u);

  // Read before clearing, because live is overwritten by the next poll.
  const auto epoch = live["summary"]["epoch"].get<int>();
  s.clearRecords();
  live = json::parse(get(s, "/_live")->body);
  EXPECT_EQ(live["summary"]["epoch"], epoch + 1);  // the page starts its list again
  EXPECT_TRUE(live["records"].empty());
  EXPECT_TRUE(live["summary"]["paths"].empty());
}

TEST(DevServerPage, AbAnswerCanBeReadBackForEditing) {
  DevServer s;
  s.start();
  // Both checks compare whole strings, so the answer must come back with its spacing and key order
  // unchanged, first the built-in default and then the text that was set.
  EXPECT_EQ(get(s, "/_ab")->body, devserver::AbAnswerSource::kDefaultAnswer);
  s.setAbAnswer(R"({"runningABTesting":"t9","configs":[]})");
  EXPECT_EQ(get(s, "/_ab")->body, R"({"runningABTesting":"t9","configs":[]})");
}

TEST(DevServerLoopback, ListensOnLoopbackUnlessAllowedOtherwise) {
  struct Case {
    const char* host;
    bool allow;
    bool starts;
  };
  const Case cases[] = {
      {"127.0.0.1", false, true}, {"127.0.0.2", false, true}, {"localhost", false, true},
      {"0.0.0.0", false, false},  {"192.0.2.7", false, false}, {"::", false, false},
      {"example.invalid", false, false}, {"0.0.0.0", true, true},
  };
  for (const Case& c : cases) {
    DevServer::Options o;
    o.host = c.host;
    o.allowNonLoopback = c.allow;
    DevServer s(o);
    bool started = true;
    try {
      s.start();
    } catch (const std::runtime_error& e) {
      started = false;
      // The refusal must come from the address check and not from a failed lookup or bind, which
      // is why the message is compared, also for a name that cannot resolve. When the address is
      // allowed, a failure would have another cause.
      if (!c.allow) {
        EXPECT_NE(std::string(e.what()).find("not a loopback address"), std::string::npos) << c.host << ": " << e.what();
      }
    }
    EXPECT_EQ(started, c.starts) << c.host;
    if (started) {
      // Connecting through baseUrl() instead of the host of the row checks that the URL is usable
      // by a client even when the server listens on 0.0.0.0.
      httplib::Client client(s.baseUrl());
      auto r = client.Get("/_faults");
      EXPECT_TRUE(r && r->status == 200) << c.host << " " << s.baseUrl();
    }
  }
}

TEST(DevServerLoopback, ControlRoutesRefuseOtherHostsNamesAndOtherOriginsPages) {
  DevServer s;
  s.start();
  // An origin is scheme, host and port together, so the real port is needed to build the one that
  // is accepted; the same address with port 1 counts as a foreign page.
  const std::string self = "127.0.0.1:" + std::to_string(s.port());
  struct Case {
    const char* method;
    const char* path;
    httplib::Headers headers;
    int status;
  };
  const Case cases[] = {
      {"GET", "/", {{"Host", "attacker.example:80"}}, 403},
      {"GET", "/_records", {{"Host", "attacker.example"}}, 403},
      {"POST", "/_faults", {{"Origin", "http://attacker.example"}}, 403},
      {"POST", "/_faults", {{"Origin", "http://127.0.0.1:1"}}, 403},  // another local page
      {"POST", "/_faults", {{"Origin", "null"}}, 403},
      {"POST", "/_faults", {{"Origin", "http://" + self}}, 200},
      {"GET", "/_records", {{"Host", "localhost:" + std::to_string(s.port())}}, 200},
      {"POST", "/_faults", {}, 200},                                     // a script or the game: no Origin
      {"POST", "/level-log", {{"Host", "attacker.example"}}, 200},       // messages are answered as before
  };
  for (const Case& c : cases) {
    httplib::Client client("127.0.0.1", s.port());
    // A row without a Host header gets the correct one from httplib, so the Origin rows test the
    // origin alone. The posted body sets a fault on /ads-log, which leaves the later /level-log
    // row unaffected.
    auto r = std::string(c.method) == "GET"
                 ? client.Get(c.path, c.headers)
                 : client.Post(c.path, c.headers, R"({"path":"/ads-log","status":500})", "application/json");
    ASSERT_TRUE(r) << c.method << " " << c.path;
    EXPECT_EQ(r->status, c.status) << c.method << " " << c.path << " " << (c.headers.empty() ? "" : c.headers.begin()->second);
  }
  // The one record is the /level-log post; control requests, whether refused or accepted, leave
  // none.
  EXPECT_EQ(s.records().size(), 1u);
}

TEST(DevServerLoopback, RecognisesLoopbackAddressesAndHostHeaders) {
  for (const char* yes : {"127.0.0.1", "127.255.0.9", "::1", "localhost", "LOCALHOST"})
    EXPECT_TRUE(devserver::isLoopbackAddress(yes)) << yes;
  // The whole string has to match: a trailing space, an empty string or a name that merely begins
  // with localhost is refused.
  for (const char* no : {"0.0.0.0", "128.0.0.1", "::", "::ffff:10.0.0.1", "localhost.attacker.example", "", "127.0.0.1 "})
    EXPECT_FALSE(devserver::isLoopbackAddress(no)) << no;
  for (const char* yes : {"127.0.0.1:8080", "localhost", "[::1]:80", "[::1]"})
    EXPECT_TRUE(devserver::isLoopbackHostHeader(yes)) << yes;
  // A bracketed address needs its closing bracket, and after that comes either nothing or a port.
  for (const char* no : {"attacker.example:8080", "[::1]x", "[::1", "10.0.0.1:80"})
    EXPECT_FALSE(devserver::isLoopbackHostHeader(no)) << no;
}
