// The facade's posts through the recording transport, in virtual time: what each post carries, a
// post that hangs until its timeout, and a quit that abandons hanging posts. No socket, no sleep.
#include <nlohmann/json.hpp>

#include "MessageFixture.h"
#include "analytics/messages/DataWrapper.h"
#include "analytics/messages/OrvexRecordingTransport.h"
#include "analytics/messages/OrvexTypes.h"

using namespace orvex;
using Level = engine::LogLevel;
using Json = nlohmann::ordered_json;

namespace {

constexpr const char* kBase = "http://warehouse.test";

class RecordedDeliveryTest : public MessageTest {
 protected:
  RecordedDeliveryTest() {
    SetTransport(&transport);
    OrvexEndpoints::SetWarehouseUrl(kBase);
  }
  ~RecordedDeliveryTest() override {
    orvex::Shutdown(std::chrono::milliseconds(3000));  // no SDK thread sends any more
    SetTransport(nullptr);
  }
  std::vector<std::string> adWheres() const {
    std::vector<std::string> out;
    for (const auto& r : transport.Requests("/ads-log"))
      out.push_back(Json::parse(Json::parse(r.body).at("data").get<std::string>()).at("adWhere"));
    return out;
  }
  static std::string Where(int i) { return "w" + std::to_string(i); }

  OrvexRecordingTransport transport;
};

}  // namespace

TEST_F(RecordedDeliveryTest, EachPostIsTheWrapperToTheCurrentAddressWithFiveSeconds) {
  startSdk();
  for (int i = 0; i < 2; ++i) DWHLog::Log().AdsLog(1, AdType::Reward, Where(i));
  ASSERT_TRUE(runUntil([&] { return transport.Requests("/ads-log").size() == 2; }, 5.0));
  for (const NetRequest& r : transport.Requests("/ads-log")) {
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.url, std::string(kBase) + "/ads-log");
    EXPECT_EQ(r.timeout, std::chrono::seconds(DataWrapper::SendTimeoutSeconds));
    const Json wrapper = Json::parse(r.body);
    EXPECT_EQ(wrapper.at("URL"), std::string(kBase) + "/ads-log");
    EXPECT_EQ(wrapper.at("FailCount"), 0);
  }
  EXPECT_EQ(adWheres(), (std::vector<std::string>{"w0", "w1"}));
}

TEST_F(RecordedDeliveryTest, AHangingPostFailsAtItsTimeoutAndIsSentAgain) {
  transport.SetAnswer("/ads-log", OrvexRecordingTransport::Hang());
  startSdk();
  DWHLog::Log().AdsLog(1, AdType::Reward, Where(0));
  ASSERT_TRUE(runUntil([&] { return transport.Hanging() == 1; }, 5.0));
  const double hungAt = sdkSeconds();
  transport.SetAnswer("/ads-log", OrvexRecordingTransport::Reply(200, "OK"));
  ASSERT_TRUE(runUntil([&] { return transport.Requests("/ads-log").size() == 2; }, 10.0));
  EXPECT_GE(sdkSecondsSince(hungAt), DataWrapper::SendTimeoutSeconds);  // not given up before its timeout
  EXPECT_TRUE(logged(Level::Error, Analytics("Sending message to server fail count 1")));
  EXPECT_EQ(Json::parse(transport.Requests("/ads-log")[1].body).at("FailCount"), 1);
}

TEST_F(RecordedDeliveryTest, QuittingWhilePostsHangAbandonsThemAtOnceAndStoresEveryWaitingWrapper) {
  transport.SetAnswer("*", OrvexRecordingTransport::Hang());
  startSdk();
  for (int i = 0; i < 4; ++i) DWHLog::Log().AdsLog(1, AdType::Reward, Where(i));
  ASSERT_TRUE(runUntil([&] { return transport.Hanging() == 1; }, 5.0));  // the first post is in flight
  const double quitAt = sdkSeconds();
  eng().quit();
  ASSERT_TRUE(orvex::Shutdown(std::chrono::milliseconds(3000)));
  EXPECT_LT(sdkSecondsSince(quitAt), DataWrapper::SendTimeoutSeconds);  // the hang did not run out
  EXPECT_EQ(transport.Hanging(), 0);

  EXPECT_EQ(Stored("Request_Queue_size"), "4");
  std::vector<std::string> stored;
  for (int i = 0; i < 4; ++i) {
    const Json w = Json::parse(Stored("Request_Queue_" + std::to_string(i)));
    stored.push_back(Json::parse(w.at("data").get<std::string>()).at("adWhere"));
    EXPECT_EQ(w.at("FailCount"), 0);  // an abandoned post is not a failure
  }
  EXPECT_EQ(stored, (std::vector<std::string>{"w1", "w2", "w3", "w0"}));
  EXPECT_EQ(transport.Requests("/ads-log").size(), 1u);
}
