#pragma once
// A development service on a loopback port chosen at run time, started for each test, and the
// quit switch of the SDK's HTTP calls put back afterwards.
#include <gtest/gtest.h>

#include <string>

#include "analytics/messages/OrvexNetUtils.h"
#include "devserver/DevServer.h"

class DevServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    orvex::OrvexNetUtils::Reset();
    server.start();
  }
  void TearDown() override {
    orvex::OrvexNetUtils::Reset();
    server.stop();
  }
  std::string url(const std::string& path) const { return server.baseUrl() + path; }

  // A port nothing listens on: one the service had and gave up.
  static int closedPort() {
    devserver::DevServer s;
    int p = s.start();
    s.stop();
    return p;
  }

  devserver::DevServer server;
};
