// OrvexNetUtils against the real development service over loopback.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <thread>

#include "analytics/messages/OrvexEndpoints.h"
#include "analytics/messages/OrvexNetException.h"
#include "analytics/messages/OrvexNetUtils.h"
#include "analytics/net/DevServerFixture.h"

using namespace std::chrono_literals;
using devserver::Fault;
using orvex::OrvexNetUtils;

namespace {

using Clock = std::chrono::steady_clock;

// Answers with this status and body in place of the service's usual ones. A status of 200 works
// too, which is how the size-cap and download tests serve chosen content.
Fault statusFault(int status, std::string body) {
  Fault f;
  f.status = status;
  f.body = std::move(body);
  return f;
}

// Binary mode keeps line ends as they are. A file that can't be opened reads as an empty string,
// not as an error, so only a comparison with non-empty content also shows that the file exists.
std::string readFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Files of the folder, to see that a failed download left nothing behind.
std::vector<std::string> filesIn(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
  // Directory iteration has no fixed order, so sorting makes the list comparable with an expected
  // one.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

using OrvexNetUtilsTest = DevServerTest;

TEST_F(OrvexNetUtilsTest, PostDeliversMethodPathHeadersAndBodyExactly) {
  // Escaped quotes and a non-ASCII letter show that the body is passed through untouched. The
  // letter takes two bytes in UTF-8, so the Content-Length checked below has to count bytes, not
  // characters.
  const std::string body = R"({"data":"{\"level\":7}","URL":"x","FailCount":0,"name":"Zoë"})";
  std::string answer = OrvexNetUtils::DoRequest("POST", url("/level-log"),
                                                {{"Game-Id", "com.plonko.gurbit"}, {"X-Trace", "a b; c=1"}}, body, 5);
  EXPECT_EQ(answer, devserver::DevServer::kOkBody);

  auto recs = server.records();
  // ASSERT, not EXPECT: the lines below index the first record and must not run on an empty list.
  ASSERT_EQ(recs.size(), 1u);
  EXPECT_EQ(recs[0].method, "POST");
  EXPECT_EQ(recs[0].path, "/level-log");
  EXPECT_EQ(recs[0].body, body);
  EXPECT_EQ(recs[0].header("Game-Id"), "com.plonko.gurbit");
  EXPECT_EQ(recs[0].header("X-Trace"), "a b; c=1");
  EXPECT_EQ(recs[0].header("Content-Type"), "application/json; charset=utf-8");
  EXPECT_EQ(recs[0].header("Content-Length"), std::to_string(body.size()));
  // An Expect header would have the client wait for an interim answer before it sends the body.
  EXPECT_FALSE(recs[0].hasHeader("Expect"));
}

// A body of nothing but whitespace counts as no body: the POST still goes out, but empty and
// without a Content-Type.
TEST_F(OrvexNetUtilsTest, BlankBodyIsNotSent) {
  OrvexNetUtils::DoRequest("POST", url("/ads-log"), " \n\t", 5);
  OrvexNetUtils::DoRequest("GET", url("/probe"), 5);
  auto recs = server.records();
  ASSERT_EQ(recs.size(), 2u);
  EXPECT_EQ(recs[0].method, "POST");
  EXPECT_EQ(recs[0].body, "");
  EXPECT_FALSE(recs[0].hasHeader("Content-Type"));
  EXPECT_EQ(recs[1].method, "GET");
}

// The exception's text is the status name and the body with nothing between them, so 503 with
// "down for maintenance" reads "ServiceUnavailabledown for maintenance". The status and the body
// can also be read separately from the exception.
TEST_F(OrvexNetUtilsTest, NonSuccessStatusThrowsStatusNameFollowedByBody) {
  struct Case {
    int status;
    std::string body;
    std::string text;
  };
  const Case cases[] = {
      {503, "down for maintenance", "ServiceUnavailabledown for maintenance"},
      {404, "", "NotFound"},
      {400, R"({"error":"bad"})", R"(BadRequest{"error":"bad"})"},
      {500, "x", "InternalServerErrorx"},
      {302, "moved", "Foundmoved"},  // redirects are not followed
      {418, "teapot", "418teapot"},  // no conventional name: the number
  };
  for (const auto& c : cases) {
    server.setFault("/ads-log", statusFault(c.status, c.body));
    try {
      OrvexNetUtils::DoRequest("POST", url("/ads-log"), "{}", 5);
      // Reached only when the call returned normally. An exception of another type is not caught
      // here and fails the test through the framework.
      ADD_FAILURE() << c.status << " did not throw";
    } catch (const orvex::OrvexHttpStatusException& e) {
      EXPECT_EQ(std::string(e.what()), c.text);
      EXPECT_EQ(e.StatusCode(), c.status);
      EXPECT_EQ(e.Body(), c.body);
    }
  }
}

TEST_F(OrvexNetUtilsTest, NoAnswerThrowsConnectionKinds) {
  Fault slow;
  // The answer comes far later than the 200 ms allowed, and the 1500 ms bound lies between the
  // two, so a client that sat out the delay would fail the check.
  slow.delayMs = 3000;
  server.setFault("/slow", slow);
  Fault drop;
  drop.drop = true;
  server.setFault("/drop", drop);
  const std::string refused = "http://127.0.0.1:" + std::to_string(closedPort()) + "/ads-log";

  auto start = Clock::now();
  EXPECT_THROW(OrvexNetUtils::DoRequest("POST", url("/slow"), {}, "{}", 200ms), orvex::OrvexTimeoutException);
  EXPECT_LT(Clock::now() - start, 1500ms);

  // Not timeouts: a dropped connection and a refused one fail at once.
  for (const std::string& u : {url("/drop"), refused}) {
    // The clock restarts for each address, so one slow failure isn't charged to the next.
    start = Clock::now();
    try {
      // Handlers are tried in order, so a timeout is caught and reported before the connection
      // handler, the expected outcome, is considered.
      OrvexNetUtils::DoRequest("POST", u, {}, "{}", 5s);
      ADD_FAILURE() << u << " did not throw";
    } catch (const orvex::OrvexTimeoutException& e) {
      ADD_FAILURE() << u << " reported a timeout: " << e.what();
    } catch (const orvex::OrvexConnectionException&) {
    }
    // Well below the 5 s timeout, so passing means that the failure itself was noticed, not that
    // the time ran out.
    EXPECT_LT(Clock::now() - start, 1s) << u;
  }
}

TEST_F(OrvexNetUtilsTest, ZeroTimeoutIsTheLongDefaultNotImmediate) {
  Fault slow;
  // A zero taken literally would have expired long before this delay is over. Only the delay is
  // set, so the usual body is still expected.
  slow.delayMs = 300;
  server.setFault("/slow", slow);
  EXPECT_EQ(OrvexNetUtils::DoRequest("POST", url("/slow"), "{}", 0), devserver::DevServer::kOkBody);
}

TEST_F(OrvexNetUtilsTest, AnswerAboveTheCapIsRefused) {
  // The cap is inclusive: an answer of exactly kMaxResponseBytes is returned whole, and one byte
  // more throws.
  server.setFault("/exact", statusFault(200, std::string(OrvexNetUtils::kMaxResponseBytes, 'a')));
  server.setFault("/big", statusFault(200, std::string(OrvexNetUtils::kMaxResponseBytes + 1, 'a')));
  EXPECT_EQ(OrvexNetUtils::DoRequest("GET", url("/exact"), 5).size(), OrvexNetUtils::kMaxResponseBytes);
  EXPECT_THROW(OrvexNetUtils::DoRequest("GET", url("/big"), 5), orvex::OrvexResponseTooLargeException);
}

TEST_F(OrvexNetUtilsTest, RequestsThatMustNotBeMadeAreRefused) {
  // Header injection and odd methods never reach the wire; other schemes are not spoken.
  EXPECT_THROW(OrvexNetUtils::DoRequest("POST", url("/ads-log"), {{"X-A", "1\r\nX-Injected: 2"}}, 5),
               orvex::OrvexNetException);
  EXPECT_THROW(OrvexNetUtils::DoRequest("POST", url("/ads-log"), {{"Bad Name", "1"}}, 5), orvex::OrvexNetException);
  EXPECT_THROW(OrvexNetUtils::DoRequest("post me", url("/ads-log"), 5), orvex::OrvexNetException);
  EXPECT_THROW(OrvexNetUtils::DoRequest("GET", "file:///etc/hostname", 5), orvex::OrvexConnectionException);
  EXPECT_THROW(OrvexNetUtils::DoRequest("GET", "", 5), orvex::OrvexConnectionException);
  // No record at all shows that the refusals above came before anything was sent to the server.
  EXPECT_TRUE(server.records().empty());
}

TEST_F(OrvexNetUtilsTest, ProxyVariablesDoNotRerouteLoopback) {
  const std::string deadProxy = "http://127.0.0.1:" + std::to_string(closedPort());
  // Both spellings are set because clients differ in which one they read. Nothing listens at the
  // proxy's port, so a request routed through it would fail.
  setenv("http_proxy", deadProxy.c_str(), 1);
  setenv("HTTP_PROXY", deadProxy.c_str(), 1);
  EXPECT_NO_THROW(OrvexNetUtils::DoRequest("POST", url("/ads-log"), "{}", 5));
  // The environment belongs to the whole process, so leftovers would reach later tests.
  // EXPECT_NO_THROW catches an exception instead of letting it leave the test, so this clean-up
  // runs either way.
  unsetenv("http_proxy");
  unsetenv("HTTP_PROXY");
  EXPECT_EQ(server.records().size(), 1u);
}

TEST_F(OrvexNetUtilsTest, AbortAllEndsHungRequestsAtOnceAndRefusesLaterOnes) {
  Fault hang;
  hang.hang = true;
  server.setFault("/ads-log", hang);
  // Turns the outcome into a word, so the worker threads only report and the test thread does the
  // checking.
  auto call = [this] {
    try {
      // The timeout is far longer than the one second allowed below, so a quick end can only come
      // from the abort.
      OrvexNetUtils::DoRequest("POST", url("/ads-log"), "{}", 30);
      return std::string("answered");
    } catch (const orvex::OrvexTimeoutException&) {
      return std::string("timeout");
    } catch (const orvex::OrvexConnectionException&) {
      return std::string("connection");
    }
  };
  auto first = std::async(std::launch::async, call);
  auto second = std::async(std::launch::async, call);
  // Both requests must have reached the server before the abort. Otherwise the test could see a
  // new request being refused instead of a hung one being ended.
  ASSERT_TRUE(server.waitForRecords(2, 5s));

  auto aborted = Clock::now();
  OrvexNetUtils::AbortAll();
  // An aborted request reports a connection failure, not a timeout. Each get() blocks until its
  // call has ended, so the time checked below covers both.
  EXPECT_EQ(first.get(), "connection");
  EXPECT_EQ(second.get(), "connection");
  EXPECT_LT(Clock::now() - aborted, 1s);

  EXPECT_TRUE(OrvexNetUtils::IsAborting());
  // The abort lasts: later requests are refused before they reach the server, until Reset is
  // called.
  EXPECT_THROW(OrvexNetUtils::DoRequest("POST", url("/level-log"), "{}", 5), orvex::OrvexConnectionException);
  EXPECT_EQ(server.records("/level-log").size(), 0u);

  // The aborting state is shared by the whole process, so without this the requests of later tests
  // would be refused as well.
  OrvexNetUtils::Reset();
  EXPECT_NO_THROW(OrvexNetUtils::DoRequest("POST", url("/level-log"), "{}", 5));
}

// Gives each test its own download folder, named after the process id and the server's port so
// that runs side by side don't share one.
class GetFileTest : public DevServerTest {
 protected:
  void SetUp() override {
    // The base set-up comes first because the folder's name uses the server's port.
    DevServerTest::SetUp();
    dir = std::filesystem::temp_directory_path() /
          ("orvex-getfile-" + std::to_string(::getpid()) + "-" + std::to_string(server.port()));
    std::filesystem::create_directories(dir);
  }
  void TearDown() override {
    std::filesystem::remove_all(dir);
    DevServerTest::TearDown();
  }
  std::filesystem::path dir;
};

TEST_F(GetFileTest, DownloadsTheWholeAnswer) {
  // The explicit length keeps the embedded NUL: without it the string would end after "bin", 3
  // bytes instead of 9. The NUL and the CR LF would expose any handling of the answer as text.
  std::string content("bin\0ary\r\n", 9);
  content += std::string(200000, 'z');
  server.setFault("/config.bin", statusFault(200, content));
  OrvexNetUtils::GetFile(url("/config.bin"), (dir / "config.bin").string());
  EXPECT_EQ(readFile(dir / "config.bin"), content);
  // The target is the only file left, so no temporary one stays beside it.
  EXPECT_EQ(filesIn(dir), std::vector<std::string>{"config.bin"});
}

TEST_F(GetFileTest, FailureLeavesNoFileAndKeepsAnOlderOne) {
  server.setFault("/gone", statusFault(404, "no such file"));
  Fault drop;
  drop.drop = true;
  server.setFault("/drop", drop);

  EXPECT_THROW(OrvexNetUtils::GetFile(url("/gone"), (dir / "new.bin").string()), orvex::OrvexHttpStatusException);
  EXPECT_THROW(OrvexNetUtils::GetFile(url("/drop"), (dir / "new.bin").string()), orvex::OrvexConnectionException);
  EXPECT_TRUE(filesIn(dir).empty());

  // The unnamed stream is destroyed at the end of this statement, so the file is flushed and
  // closed before the download starts.
  std::ofstream(dir / "old.bin") << "older";
  EXPECT_THROW(OrvexNetUtils::GetFile(url("/gone"), (dir / "old.bin").string()), orvex::OrvexHttpStatusException);
  // A failed download must not have opened the target for writing, since that would have emptied
  // it.
  EXPECT_EQ(readFile(dir / "old.bin"), "older");
  EXPECT_EQ(filesIn(dir), std::vector<std::string>{"old.bin"});

  EXPECT_THROW(OrvexNetUtils::GetFile(url("/gone"), (dir / "missing-folder" / "x").string()), orvex::OrvexNetException);
}

class HasInternetTest : public DevServerTest {
 protected:
  void TearDown() override {
    // The probe addresses are static state, so they are put back for the tests that follow.
    orvex::OrvexEndpoints::Reset();
    DevServerTest::TearDown();
  }
};

TEST_F(HasInternetTest, AsksTheProbeOfTheCulture) {
  // The list is ordered: the first address serves "fa" cultures, the second "zh", the third all
  // others.
  ASSERT_TRUE(orvex::OrvexEndpoints::SetProbeUrls(url("/fa") + "," + url("/zh") + "," + url("/other")));
  struct Case {
    const char* culture;
    const char* probe;
  };
  // The language part decides, whatever follows it: "zh-Hant-TW" asks /zh. A mere beginning of a
  // code, such as "f", doesn't match and goes to /other.
  const Case cases[] = {{"fa-IR", "/fa"}, {"fa", "/fa"}, {"zh-CN", "/zh"}, {"zh-Hant-TW", "/zh"},
                        {"en-US", "/other"}, {"", "/other"}, {"f", "/other"}};
  for (const auto& c : cases) {
    // Cleared in each round, so the single record below belongs to this case.
    server.clearRecords();
    // The address passed in is not the one asked. Names under .invalid never resolve, so using it
    // would give false.
    EXPECT_TRUE(OrvexNetUtils::HasInternet(2000, std::string("http://ignored.invalid/"), c.culture)) << c.culture;
    auto recs = server.records();
    ASSERT_EQ(recs.size(), 1u) << c.culture;
    EXPECT_EQ(recs[0].path, c.probe) << c.culture;
    EXPECT_EQ(recs[0].header("Connection"), "close");
  }
}

TEST_F(HasInternetTest, FalseWithoutAnAnswer) {
  const std::string closed = "http://127.0.0.1:" + std::to_string(closedPort());
  ASSERT_TRUE(orvex::OrvexEndpoints::SetProbeUrls(url("/up")));
  EXPECT_FALSE(OrvexNetUtils::HasInternet(2000, std::nullopt, "en"));  // null: nothing requested
  EXPECT_TRUE(server.records().empty());

  // Any status proves that the network is there, so a 500 counts as true here, whereas DoRequest
  // throws on it.
  server.setFault("/up", statusFault(500, "any answer counts"));
  EXPECT_TRUE(OrvexNetUtils::HasInternet(2000, std::string("x"), "en"));

  Fault hang;
  hang.hang = true;
  server.setFault("/up", hang);
  EXPECT_FALSE(OrvexNetUtils::HasInternet(200, std::string("x"), "en"));

  ASSERT_TRUE(orvex::OrvexEndpoints::SetProbeUrls(closed + "/probe"));
  // A refused connection comes back as false, not as an exception.
  EXPECT_FALSE(OrvexNetUtils::HasInternet(2000, std::string("x"), "en"));
  ASSERT_TRUE(orvex::OrvexEndpoints::SetProbeUrls(""));
  EXPECT_FALSE(OrvexNetUtils::HasInternet(2000, std::string("x"), "en"));
}
