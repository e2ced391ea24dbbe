// TLS peers are verified: a server with a certificate no authority signed gets no request through.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <thread>

#include <httplib.h>

#include "analytics/messages/OrvexNetException.h"
#include "analytics/messages/OrvexNetUtils.h"

TEST(OrvexNetUtilsTls, SelfSignedPeerIsRefused) {
  auto dir = std::filesystem::temp_directory_path() / ("orvex-tls-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto cert = (dir / "cert.pem").string(), key = (dir / "key.pem").string();
  // The certificate names the very address the client connects to, so a host name mismatch can't
  // be the cause of the refusal. What remains is the missing signature of an authority.
  const std::string make = "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1 "
                           "-subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout " + key +
                           " -out " + cert + " >/dev/null 2>&1";
  if (std::system(make.c_str()) != 0) {
    // GTEST_SKIP returns from the test, so the folder has to be removed first.
    std::filesystem::remove_all(dir);
    GTEST_SKIP() << "no openssl command to make a test certificate";
  }

  httplib::SSLServer tls(cert.c_str(), key.c_str());
  ASSERT_TRUE(tls.is_valid());
  int hits = 0;
  tls.Post("/ads-log", [&hits](const httplib::Request&, httplib::Response& res) {
    ++hits;
    res.set_content("{}", "application/json");
  });
  // Binding before the thread starts makes the port known here for the address below.
  int port = tls.bind_to_any_port("127.0.0.1");
  std::thread listener([&tls] { tls.listen_after_bind(); });
  while (!tls.is_running()) std::this_thread::yield();

  const std::string url = "https://127.0.0.1:" + std::to_string(port) + "/ads-log";
  EXPECT_THROW(orvex::OrvexNetUtils::DoRequest("POST", url, "{}", 5), orvex::OrvexConnectionException);

  // The listener thread returns only once the server is stopped, so the join has to follow. After
  // it, the handler can no longer run and the plain counter can be read without a lock.
  tls.stop();
  listener.join();
  EXPECT_EQ(hits, 0);
  std::filesystem::remove_all(dir);
}
