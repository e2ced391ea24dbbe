// Status names and the service address settings.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "analytics/messages/HttpStatusName.h"
#include "analytics/messages/OrvexEndpoints.h"
#include "analytics/messages/OrvexNetUtils.h"

using orvex::OrvexEndpoints;

TEST(HttpStatusName, ConventionalNamesElseTheNumber) {
  const std::pair<int, const char*> cases[] = {
      {100, "Continue"},       {200, "OK"},           {204, "NoContent"},          {301, "MovedPermanently"},
      {400, "BadRequest"},     {401, "Unauthorized"}, {404, "NotFound"},           {408, "RequestTimeout"},
      {413, "RequestEntityTooLarge"}, {429, "TooManyRequests"}, {500, "InternalServerError"},
      {502, "BadGateway"},     {503, "ServiceUnavailable"}, {504, "GatewayTimeout"},
      {511, "NetworkAuthenticationRequired"}, {418, "418"}, {299, "299"}, {0, "0"}, {-1, "-1"}, {600, "600"}};
  for (const auto& [code, name] : cases) EXPECT_EQ(orvex::HttpStatusName(code), name) << code;
}

class OrvexEndpointsTest : public ::testing::Test {
 protected:
  void SetUp() override { clearEnv(); }
  void TearDown() override {
    clearEnv();
    OrvexEndpoints::Reset();
  }
  static void clearEnv() {
    unsetenv("PLONKO_WAREHOUSE_URL");
    unsetenv("PLONKO_AB_URL");
    unsetenv("PLONKO_PROBE_URLS");
    OrvexEndpoints::Reset();
  }
};

TEST_F(OrvexEndpointsTest, EnvironmentOnFirstUseAndSettersWin) {
  setenv("PLONKO_WAREHOUSE_URL", "http://127.0.0.1:9000/", 1);
  setenv("PLONKO_AB_URL", "https://ab.example.test", 1);
  setenv("PLONKO_PROBE_URLS", "http://fa.test,http://zh.test,http://any.test", 1);
  EXPECT_EQ(OrvexEndpoints::WarehouseUrl(), "http://127.0.0.1:9000");
  EXPECT_EQ(OrvexEndpoints::AbUrl(), "https://ab.example.test");
  EXPECT_EQ(OrvexEndpoints::ProbeUrlFor("fa-IR"), "http://fa.test");
  EXPECT_EQ(OrvexEndpoints::ProbeUrlFor("ZH-cn"), "http://zh.test");
  EXPECT_EQ(OrvexEndpoints::ProbeUrlFor("de-DE"), "http://any.test");

  setenv("PLONKO_WAREHOUSE_URL", "http://changed.test", 1);  // read once only
  EXPECT_EQ(OrvexEndpoints::WarehouseUrl(), "http://127.0.0.1:9000");
  EXPECT_TRUE(OrvexEndpoints::SetWarehouseUrl("http://flag.test:81"));
  EXPECT_EQ(OrvexEndpoints::WarehouseUrl(), "http://flag.test:81");
  EXPECT_TRUE(OrvexEndpoints::SetWarehouseUrl(""));
  EXPECT_EQ(OrvexEndpoints::WarehouseUrl(), "");  // nothing is sent
}

TEST_F(OrvexEndpointsTest, UnusableValuesAreRefusedAndChangeNothing) {
  setenv("PLONKO_AB_URL", "ftp://ab.test", 1);
  EXPECT_EQ(OrvexEndpoints::AbUrl(), "");
  ASSERT_TRUE(OrvexEndpoints::SetWarehouseUrl("https://w.test"));
  for (const char* bad : {"w.test", "file:///tmp/x", "http://", "http:///path", "http://a b", "http://w.test/?q=1",
                          "http://w.test\n"})
    EXPECT_FALSE(OrvexEndpoints::SetWarehouseUrl(bad)) << bad;
  EXPECT_EQ(OrvexEndpoints::WarehouseUrl(), "https://w.test");

  EXPECT_FALSE(OrvexEndpoints::SetProbeUrls("http://a.test,http://b.test"));  // two of three
  EXPECT_FALSE(OrvexEndpoints::SetProbeUrls("http://a.test,nope,http://c.test"));
  EXPECT_TRUE(OrvexEndpoints::SetProbeUrls("http://one.test"));  // one serves all three
  EXPECT_EQ(OrvexEndpoints::ProbeUrlFor("fa"), "http://one.test");
  EXPECT_EQ(OrvexEndpoints::ProbeUrlFor("en"), "http://one.test");
  EXPECT_TRUE(OrvexEndpoints::SetProbeUrls("http://a.test,,http://c.test"));  // no probe for "zh"
  EXPECT_EQ(OrvexEndpoints::ProbeUrlFor("zh"), "");
}

TEST_F(OrvexEndpointsTest, CredentialsAreRemovedWithAWarningThatNamesTheSettingButNotThePassword) {
  const std::pair<const char*, const char*> cases[] = {
      {"http://user:secret@w.test", "http://w.test"},
      {"https://user:secret@w.test:81/base/", "https://w.test:81/base"},
      {"http://us@er:secret@w.test", "http://w.test"},  // the authority ends at its last "@"
      {"http://user@w.test", "http://w.test"},
      {"http://w.test/a@b", "http://w.test/a@b"},  // in the path it is no credential
  };
  for (const auto& [given, kept] : cases) {
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(OrvexEndpoints::SetWarehouseUrl(given)) << given;
    const std::string warning = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(OrvexEndpoints::WarehouseUrl(), kept);
    const bool hadCredentials = std::string(given) != kept;
    EXPECT_EQ(warning.find("--warehouse-url") != std::string::npos, hadCredentials) << warning;
    EXPECT_EQ(warning.find("secret"), std::string::npos) << warning;
  }
  EXPECT_FALSE(OrvexEndpoints::SetAbUrl("http://user:secret@"));  // nothing left of the host

  clearEnv();
  setenv("PLONKO_AB_URL", "http://user:secret@ab.test", 1);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(OrvexEndpoints::AbUrl(), "http://ab.test");
  const std::string warning = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(warning.find("PLONKO_AB_URL"), std::string::npos);
  EXPECT_EQ(warning.find("secret"), std::string::npos);
  EXPECT_TRUE(OrvexEndpoints::SetProbeUrls("http://a:secret@fa.test,http://zh.test,http://x.test"));
  EXPECT_EQ(OrvexEndpoints::ProbeUrlFor("fa"), "http://fa.test");
}

TEST(UiCultureName, FromTheLocaleVariablesInTheirOrder) {
  const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  std::vector<std::optional<std::string>> saved;
  for (const char* n : names) saved.push_back(std::getenv(n) ? std::optional<std::string>(std::getenv(n)) : std::nullopt);

  struct Case {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    const char* culture;
  };
  const Case cases[] = {
      {nullptr, nullptr, "zh_CN.UTF-8", "zh-CN"}, {nullptr, nullptr, "fa_IR", "fa-IR"},
      {nullptr, "de_DE@euro", "fa_IR", "de-DE"},   {"en_GB.UTF-8", "de_DE", "fa_IR", "en-GB"},
      {"", nullptr, "zh_TW", "zh-TW"},             {nullptr, nullptr, "C", ""},
      {nullptr, nullptr, "POSIX", ""},             {nullptr, nullptr, nullptr, ""},
  };
  for (const auto& c : cases) {
    const char* values[] = {c.lcAll, c.lcMessages, c.lang};
    for (int i = 0; i < 3; ++i) values[i] ? setenv(names[i], values[i], 1) : unsetenv(names[i]);
    EXPECT_EQ(orvex::OrvexNetUtils::UiCultureName(), c.culture) << (c.lang ? c.lang : "(none)");
  }
  for (int i = 0; i < 3; ++i) saved[i] ? setenv(names[i], saved[i]->c_str(), 1) : unsetenv(names[i]);
}
